// libFuzzer target of one sheet reader, chosen when it is built (STATION_FUZZ_READER: 1 .csv,
// 2 .xlsx, 3 .ods, 4 .xls through its child, 5 .xls in-process): any bytes give a sheet within
// the limits or the reader's error, never a crash, a hang or memory beyond the limits. Run by
// bench/fuzz-sheets; the in-process .xls target shows what FreeXL does to the child.
#include "common/ZRException.h"
#include "sheet/ZRSheetFormats.h"
#include "sheet/ZRXlsProcess.h"
#include "sheet/ZRZipArchive.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

#if STATION_FUZZ_READER != 1
// The zipped and OLE2 readers take a file: one per fuzzing process, written again per input.
QString zrInputFile(const QByteArray &aBytes)
{
    static const QString vPath = QDir::temp().filePath(QStringLiteral("fuzz-sheet-%1").arg(getpid()));
    QFile vFile(vPath);
    if (!vFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || vFile.write(aBytes) != aBytes.size())
        std::abort();
    return vPath;
}
#endif

ZRSheet zrRead(const QByteArray &aBytes)
{
#if STATION_FUZZ_READER == 1
    return ZRSheetFormats::zrReadCsv(QString::fromUtf8(aBytes), {});
#elif STATION_FUZZ_READER == 2
    const ZRZipArchive vArchive(zrInputFile(aBytes));
    return ZRSheetFormats::zrReadXlsx(vArchive, {});
#elif STATION_FUZZ_READER == 3
    const ZRZipArchive vArchive(zrInputFile(aBytes));
    return ZRSheetFormats::zrReadOds(vArchive, {});
#elif STATION_FUZZ_READER == 4
    // As the station reads it, through the child: FreeXL's own faults end the child, and must
    // come back as the reader's error.
    return ZRXlsProcess::zrRead(zrInputFile(aBytes), {});
#elif STATION_FUZZ_READER == 5
    return ZRSheetFormats::zrReadXls(zrInputFile(aBytes), {});
#else
#error "STATION_FUZZ_READER names no reader"
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
    try {
        const ZRSheet vSheet = zrRead(QByteArray(reinterpret_cast<const char *>(aData), qsizetype(aSize)));
        if (vSheet.zrCellCount() > ZRSheetLimits::zrMaxCells || vSheet.zrTextChars() > ZRSheetLimits::zrMaxTextChars)
            std::abort();
    } catch (const ZRError &) {
    }
    return 0;
}
