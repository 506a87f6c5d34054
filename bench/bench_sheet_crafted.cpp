// What the crafted spreadsheets of the tests cost until they are refused: the time of each read
// and the peak memory of the process that reads it (a forked child per read, so that each peak
// is its own; an .xls adds the reader's own child, counted apart as xls_child_MB).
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
    double PeakMB = 0;
    double ChildPeakMB = 0;
};

ZRReadCost zrCost(const QString &aFileName)
{
    QElapsedTimer vClock;
    vClock.start();
    const pid_t vPid = fork();
    if (vPid == 0) {
        try {
            zrReadSheet(aFileName);
        } catch (const ZRError &) {
        }
        rusage vChildren{};
        getrusage(RUSAGE_CHILDREN, &vChildren);
        // The .xls reader's child, in steps of 8 MB through the exit status.
        _exit(int(std::min<long>(vChildren.ru_maxrss / 8192, 255)));
    }
    int vStatus = 0;
    rusage vUsage{};
    wait4(vPid, &vStatus, 0, &vUsage);
    return {double(vClock.nsecsElapsed()) / 1e6, double(vUsage.ru_maxrss) / 1024.0,
            WIFEXITED(vStatus) ? WEXITSTATUS(vStatus) * 8.0 : -1.0};
}

void BM_CraftedSheet(benchmark::State &aState, int aIndex)
{
    const QTemporaryDir vDir;
    const ZRCraftedFile vCrafted = zrCraftedFiles(ZRGsf::zrWriteOle2).at(aIndex);
    const QString vFile = vDir.filePath(vCrafted.Name);
    vCrafted.Write(vFile);
    ZRReadCost vCost;
    for (auto _ : aState) {
        vCost = zrCost(vFile);
        aState.SetIterationTime(vCost.MSecs / 1e3);
    }
    aState.counters["file_KB"] = double(QFile(vFile).size()) / 1024.0;
    aState.counters["peak_MB"] = vCost.PeakMB;
    if (vCrafted.Name.endsWith(QLatin1String(".xls")))
        aState.counters["xls_child_MB"] = vCost.ChildPeakMB;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApp(argc, argv);
    const QList<ZRCraftedFile> vFiles = zrCraftedFiles(ZRGsf::zrWriteOle2);
    for (int i = 0; i < vFiles.size(); ++i)
        benchmark::RegisterBenchmark(("BM_CraftedSheet/" + vFiles.at(i).Name.toStdString()).c_str(),
                                     [i](benchmark::State &aState) { BM_CraftedSheet(aState, i); })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
