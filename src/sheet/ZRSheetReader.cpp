#include "sheet/ZRSheetReader.h"

#include "common/ZRException.h"
#include "sheet/ZRGsf.h"
#include "sheet/ZRSheetFormats.h"
#include "sheet/ZRXlsProcess.h"
#include "sheet/ZRZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <new>

namespace {

const QByteArray vOle2Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

ZRSheet zrReadZip(const QString &aFileName, const ZRSheetProgress &aProgress)
{
    const ZRZipArchive vArchive(aFileName);
    if (vArchive.zrHas(QStringLiteral("xl/workbook.xml")))
        return ZRSheetFormats::zrReadXlsx(vArchive, aProgress);
    if (vArchive.zrHas(QStringLiteral("content.xml")))
        return ZRSheetFormats::zrReadOds(vArchive, aProgress);
    throw ZRError(QStringLiteral("a zip archive that holds no workbook"));
}

ZRSheet zrReadOle2(const QString &aFileName, const ZRSheetProgress &aProgress)
{
    const QStringList vStreams = ZRGsf::zrOle2Streams(aFileName);
    // An encrypted .xlsx travels in an OLE2 container as well.
    if (vStreams.contains(QStringLiteral("EncryptedPackage")))
        throw ZRError(QStringLiteral("the workbook is password-protected"));
    if (!vStreams.contains(QStringLiteral("Workbook")) && !vStreams.contains(QStringLiteral("Book")))
        throw ZRError(QStringLiteral("an OLE2 document that holds no workbook"));
    return ZRXlsProcess::zrRead(aFileName, aProgress);
}

ZRSheet zrReadText(const QString &aFileName, const ZRSheetProgress &aProgress)
{
    QFile vFile(aFileName);
    if (vFile.size() > ZRSheetLimits::zrMaxPartBytes)
        throw ZRError(
            QStringLiteral("the text file is larger than %1 MiB").arg(ZRSheetLimits::zrMaxPartBytes / (1024 * 1024)));
    if (!vFile.open(QIODevice::ReadOnly))
        throw ZRError(vFile.errorString());
    const QByteArray vBytes = vFile.readAll();
    if (vBytes.contains('\0'))
        throw ZRError(QStringLiteral("not a spreadsheet file"));
    QStringDecoder vDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString vText = vDecoder.decode(vBytes);
    if (vDecoder.hasError())
        throw ZRError(QStringLiteral("a text file that is not UTF-8"));
    return ZRSheetFormats::zrReadCsv(vText, aProgress);
}

} // namespace

QString zrSheetFileError(const QString &aVerb, const QString &aFileName, const QString &aCause)
{
    return QStringLiteral("Cannot %1 the spreadsheet \"%2\": %3").arg(aVerb, aFileName, aCause);
}

ZRSheet zrReadSheet(const QString &aFileName, const ZRSheetProgress &aProgress)
{
    try {
        QFile vFile(aFileName);
        if (!vFile.open(QIODevice::ReadOnly))
            throw ZRError(QFileInfo::exists(aFileName) ? vFile.errorString()
                                                       : QStringLiteral("the file does not exist"));
        const QByteArray vHead = vFile.read(8);
        vFile.close();
        if (vHead.isEmpty())
            throw ZRError(QStringLiteral("the file is empty"));
        if (vHead == vOle2Magic)
            return zrReadOle2(aFileName, aProgress);
        if (vHead.startsWith("PK\x03\x04") || vHead.startsWith("PK\x05\x06"))
            return zrReadZip(aFileName, aProgress);
        return zrReadText(aFileName, aProgress);
    } catch (const ZRError &vError) {
        throw ZRError(zrSheetFileError(QStringLiteral("read"), aFileName, vError.message()));
    } catch (const std::bad_alloc &) {
        // The limits leave room for a large sheet; on a machine short of memory even that fails.
        throw ZRError(zrSheetFileError(QStringLiteral("read"), aFileName, QStringLiteral("not enough memory")));
    }
}

void ZRSheetFormats::ZRProgressGate::zrReport(qint64 aDone, qint64 aTotal)
{
    if (!FProgress || aTotal <= 0)
        return;
    const int vPercent = int(qBound(qint64(0), aDone * 100 / aTotal, qint64(100)));
    if (vPercent == FLast)
        return;
    FLast = vPercent;
    FProgress(vPercent);
}
