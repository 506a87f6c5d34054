// How long a long bell sheet takes: reading 100 000 rows from .csv and .xlsx, writing the
// largest .xls (65 535 rows), and the import of 100 000 rows into the bells data set (on an
// embedded database, ids counted locally: the screen draws them from GEN_COMMON4 in blocks),
// and the same through the device screen.
#include "sheet/ZRExcel.h"
#include "sheet/ZRSheetReader.h"
#include "sheet/ZRXlsWriter.h"
#include "sheet/ZRXlsxWriter.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"
#ifdef STATION_BENCH_IMPORT
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "devices/Tf_Bell.h"
#include "devices/ZRBellColumns.h"
#include "devices/ZRBellImport.h"
#include "devices/ZRBellTab.h"
#include "engine/BellKeys.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"

#include <QApplication>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int cRows = 100000;

const QStringList &zrCaptions()
{
    static const QStringList vCaptions{"CHIP ID",
                                       "KEY CODE",
                                       "GROUP",
                                       "RECEIVE",
                                       "RECEIVER DISPLAY",
                                       "PC DISPLAY(LocationNo.)",
                                       "PC DISPLAY(CodeNo.)",
                                       "COLOR",
                                       "SOUND",
                                       "MANAGER SEND"};
    return vCaptions;
}

QList<QVariantList> zrRows(int aCount)
{
    QList<QVariantList> vRows;
    for (int i = 0; i < aCount; ++i) {
        const QString vChip = QStringLiteral("%1").arg(i / 2 + 0x100000, 6, 16).toUpper();
        vRows.append({vChip, i % 2 ? 2 : 1, vChip, QStringLiteral("O"), QStringLiteral("R%1").arg(i / 2),
                      QStringLiteral("Room %1").arg(i / 2), QString::number(i % 2 + 1), QStringLiteral("clRed"),
                      QStringLiteral("call.wav"), QStringLiteral("X")});
    }
    return vRows;
}

struct ZRFiles
{
    ZRFiles()
    {
        const QList<QVariantList> vRows = zrRows(cRows);
        QFile vCsv(FDir.filePath(QStringLiteral("bells.csv")));
        vCsv.open(QIODevice::WriteOnly);
        vCsv.write(zrCaptions().join(QLatin1Char(',')).toUtf8() + '\n');
        for (const QVariantList &vRow : vRows) {
            QStringList vCells;
            for (const QVariant &vValue : vRow)
                vCells << vValue.toString();
            vCsv.write(vCells.join(QLatin1Char(',')).toUtf8() + '\n');
        }
        vCsv.close();
        ZRXlsxWriter::zrWriteXlsxTable(FDir.filePath(QStringLiteral("bells.xlsx")), zrCaptions(), vRows);
    }
    static ZRFiles &zrGet()
    {
        static ZRFiles vFiles;
        return vFiles;
    }
    QTemporaryDir FDir;
};

void BM_ReadSheet(benchmark::State &aState, const char *aName)
{
    const QString vFile = ZRFiles::zrGet().FDir.filePath(QLatin1String(aName));
    for (auto _ : aState)
        benchmark::DoNotOptimize(zrReadSheet(vFile).zrCellCount());
    aState.SetItemsProcessed(aState.iterations() * cRows);
}
BENCHMARK_CAPTURE(BM_ReadSheet, csv, "bells.csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSheet, xlsx, "bells.xlsx")->Unit(benchmark::kMillisecond);

void BM_WriteXls(benchmark::State &aState)
{
    const QList<QVariantList> vRows = zrRows(65535);
    const QString vFile = ZRFiles::zrGet().FDir.filePath(QStringLiteral("bells.xls"));
    for (auto _ : aState)
        ZRXlsWriter::zrWriteXlsTable(vFile, zrCaptions(), vRows);
    aState.SetItemsProcessed(aState.iterations() * vRows.size());
}
BENCHMARK(BM_WriteXls)->Unit(benchmark::kMillisecond);

#ifdef STATION_BENCH_IMPORT
// A new database in aDir through the embedded engine, aConnection attached to it.
void zrEmbeddedDatabase(const QTemporaryDir &aDir, ZRConnection &aConnection)
{
    ZRConnectionParams vParams;
    vParams.Database = QDir(aDir.path()).absoluteFilePath(QStringLiteral("QUOR_ZAV.FDB"));
    vParams.Server.clear();
    ZRSchema::zrCreateDatabase(vParams);
    ZRSchema::zrConnected(aConnection, vParams);
}

void BM_ImportBells(benchmark::State &aState)
{
    QTemporaryDir vDir;
    ZRConnection vConnection;
    zrEmbeddedDatabase(vDir, vConnection);
    const QString vFile = ZRFiles::zrGet().FDir.filePath(QStringLiteral("bells.xlsx"));
    for (auto _ : aState) {
        auto vQuery = vConnection.NewQuery();
        vQuery->setSQL(ZRBellColumns::zrBellSQL());
        ZRDataSet vBells(*vQuery);
        vBells.open();
        ZRExcel vExcel(1, 2);
        vExcel.xlsLoadFromFile(vFile);
        qint64 vId = 1000;
        ZRBellImport vImport(
            vBells, zrBuildKeyList(), [&vId] { return vId++; }, false);
        benchmark::DoNotOptimize(vImport.zrRun(vExcel));
    }
    aState.SetItemsProcessed(aState.iterations() * cRows);
}
BENCHMARK(BM_ImportBells)->Unit(benchmark::kMillisecond)->Iterations(1);

// A station folder with its own database, for the device screen.
struct ZRScreenStation
{
    ZRScreenStation()
    {
        ZRStationFolder::zrSetPath(FDir.path());
        zrEmbeddedDatabase(FDir, FConnection);
    }
    QTemporaryDir FDir;
    ZRConnection FConnection;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
};

// The same sheet through the device screen's Import, with its progress window and grid.
void BM_ImportScreen(benchmark::State &aState)
{
    ZRScreenStation vStation;
    const QString vFile = ZRFiles::zrGet().FDir.filePath(QStringLiteral("bells.xlsx"));
    for (auto _ : aState) {
        Tf_Bell vScreen({vStation.FConnection, vStation.FSettings});
        ZRBellTab &vBells = vScreen.zrBellTab();
        vBells.zrSetImportFileChooser([vFile](QWidget *) { return vFile; });
        vScreen.show();
        vBells.SetBellEditMode(Tf_Bell::cEdit);
        vBells.routine_ImportBell();
        if (vBells.zrBells().rowCount() != cRows)
            aState.SkipWithError("the import did not take every row");
        vBells.routine_RefreshBell();
    }
    aState.SetItemsProcessed(aState.iterations() * cRows);
}
BENCHMARK(BM_ImportScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

// Clear on the imported list, from its first row: every row leaves the grid at once.
void BM_ClearScreen(benchmark::State &aState)
{
    ZRScreenStation vStation;
    const QString vFile = ZRFiles::zrGet().FDir.filePath(QStringLiteral("bells.xlsx"));
    for (auto _ : aState) {
        aState.PauseTiming();
        Tf_Bell vScreen({vStation.FConnection, vStation.FSettings});
        ZRBellTab &vBells = vScreen.zrBellTab();
        vBells.zrSetImportFileChooser([vFile](QWidget *) { return vFile; });
        vScreen.show();
        vBells.SetBellEditMode(Tf_Bell::cEdit);
        vBells.routine_ImportBell();
        static_cast<ZRHeadlessNotifier &>(ZRNotifier::zrInstance()).zrQueueAnswer({true, {}});
        aState.ResumeTiming();
        vBells.routine_ClearBell();
        if (vBells.zrBells().rowCount() != 0)
            aState.SkipWithError("the list was not cleared");
        aState.PauseTiming();
        vBells.routine_RefreshBell();
        aState.ResumeTiming();
    }
    aState.SetItemsProcessed(aState.iterations() * cRows);
}
BENCHMARK(BM_ClearScreen)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef STATION_BENCH_IMPORT
    // The screen needs no display: it draws offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication vApp(argc, argv);
#else
    QCoreApplication vApp(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
