// What the crafted spreadsheets of the tests cost until they are refused: the time of each read
// and the memory it takes, read in a forked child per file so that each peak is its own:
// start_MB before the read, peak_MB after it. An .xls adds the reader's own child, xls_child_MB
// (its peak includes what it held before its exec, a copy of the reading process).
#include "ZRSheetFixtures.h"

#include "common/ZRException.h"
#include "sheet/ZRGsf.h"
#include "sheet/ZRSheetReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ZRSheetFixtures;

struct ZRReadCost
{
    double MSecs = 0;
    double StartMB = 0;
    double PeakMB = 0;
    double ChildPeakMB = 0;
};

double zrPeakMB(int aWho)
{
    rusage vUsage{};
    getrusage(aWho, &vUsage);
    return double(vUsage.ru_maxrss) / 1024.0;
}

ZRReadCost zrCost(const QString &aFileName)
{
    int vPipe[2];
    if (pipe(vPipe) != 0)
        return {};
    QElapsedTimer vClock;
    vClock.start();
    const pid_t vPid = fork();
    if (vPid == 0) {
        close(vPipe[0]);
        ZRReadCost vCost;
        vCost.StartMB = zrPeakMB(RUSAGE_SELF);
        try {
            zrReadSheet(aFileName);
        } catch (const ZRError &) {
        }
        vCost.PeakMB = zrPeakMB(RUSAGE_SELF);
        vCost.ChildPeakMB = zrPeakMB(RUSAGE_CHILDREN);
        (void)!write(vPipe[1], &vCost, sizeof vCost);
        _exit(0);
    }
    close(vPipe[1]);
    ZRReadCost vCost;
    if (read(vPipe[0], &vCost, sizeof vCost) != sizeof vCost)
        vCost = {};
    close(vPipe[0]);
    waitpid(vPid, nullptr, 0);
    vCost.MSecs = double(vClock.nsecsElapsed()) / 1e6;
    return vCost;
}

void BM_CraftedSheet(benchmark::State &aState, const QString &aFileName)
{
    ZRReadCost vCost;
    for (auto _ : aState) {
        vCost = zrCost(aFileName);
        aState.SetIterationTime(vCost.MSecs / 1e3);
    }
    aState.counters["file_KB"] = double(QFile(aFileName).size()) / 1024.0;
    aState.counters["start_MB"] = vCost.StartMB;
    aState.counters["peak_MB"] = vCost.PeakMB;
    if (aFileName.endsWith(QLatin1String(".xls")))
        aState.counters["xls_child_MB"] = vCost.ChildPeakMB;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApp(argc, argv);
    const QTemporaryDir vDir;
    QStringList vFiles;
    {
        // Written once and let go of: the fixtures hold their texts until then.
        for (const ZRCraftedFile &vCrafted : zrCraftedFiles(ZRGsf::zrWriteOle2)) {
            vFiles << vDir.filePath(vCrafted.Name);
            vCrafted.Write(vFiles.last());
        }
    }
    for (const QString &vFile : vFiles)
        benchmark::RegisterBenchmark(("BM_CraftedSheet/" + vFile.section(QLatin1Char('/'), -1).toStdString()).c_str(),
                                     [vFile](benchmark::State &aState) { BM_CraftedSheet(aState, vFile); })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
