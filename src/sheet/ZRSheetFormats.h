#pragma once

#include "sheet/ZRSheetReader.h"

#include <QByteArray>

class ZRZipArchive;

// The readers behind zrReadSheet; each raises ZRError with the cause alone.
namespace ZRSheetFormats {

ZRSheet zrReadXls(const QString &aFileName, const ZRSheetProgress &aProgress);
ZRSheet zrReadXlsx(const ZRZipArchive &aArchive, const ZRSheetProgress &aProgress);
ZRSheet zrReadOds(const ZRZipArchive &aArchive, const ZRSheetProgress &aProgress);
ZRSheet zrReadCsv(const QString &aText, const ZRSheetProgress &aProgress);

// The number format code of each cell style (index = the cell's "s"), empty where none applies.
QStringList zrXlsxCellFormats(const ZRZipArchive &aArchive);

// Calls aProgress only when the percentage moved, so readers may report often.
class ZRProgressGate
{
public:
    explicit ZRProgressGate(const ZRSheetProgress &aProgress)
        : FProgress(aProgress)
    {
    }
    void zrReport(qint64 aDone, qint64 aTotal);

private:
    const ZRSheetProgress &FProgress;
    int FLast = -1;
};

} // namespace ZRSheetFormats
