// How late a page reaches the paging line: from the moment its rung is reached to the block
// arriving at the paging system, with 1 000 calls open, on a pseudo-terminal, the station
// polling. The goal is a p99 of at most 1 s.
#include "ZRBenchFigures.h"
#include "ZRPagerSimulator.h"
#include "ZRSimLine.h"
#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "common/ZRTimeText.h"
#include "paging/ZRPagingQueue.h"
#include "paging/ZRPagingService.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>

#include <cstdio>

namespace {
// Calls opened over 20 s before the run; the first rung falls due 5 s after the start at the
// earliest, when the service runs.
constexpr int cSpread = 20;
constexpr int cFirstRung = 25;
constexpr int cSecondRung = 45;
} // namespace

static void BM_PagingStepToLine(benchmark::State &aState)
{
    const int vCalls = int(aState.range(0));
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vDatabase.zrCreate());
    // Whole seconds, as the call times are: each call's rungs fall due during the run, fifty in
    // every second.
    const QDateTime vStart = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    QHash<qint64, QDateTime> vOpened;
    vConnection.zrStartTransaction();
    for (int i = 1; i <= vCalls; ++i) {
        const QDateTime vAt = vStart.addSecs(-(i % cSpread));
        vOpened.insert(i, vAt);
        zrInsertCall(vConnection, i, ZRTimeText::zrFromDateTime(vAt), {{"CAL_DISPLAY1", QStringLiteral("B%1").arg(i)}});
    }
    vConnection.zrCommit();

    ZRSimPty vLine;
    vLine.zrPlug();
    ZRPagerSimulator vSim(&vLine, false);
    std::vector<double> vLateMSecs;
    QObject::connect(&vSim, &ZRPagerSimulator::zrPage, [&](const QString &) {
        const QDateTime vArrived = QDateTime::currentDateTime();
        const ZRPagingFrame::ZRBlock &vBlock = vSim.FAccepted.back();
        const qint64 vCall = vBlock.FRecords.at(1).FData.split(' ').front().mid(1).toLongLong();
        const int vRung = vBlock.FRecords.at(0).FData == "101" ? cFirstRung : cSecondRung;
        vLateMSecs.push_back(double(vOpened.value(vCall).addSecs(vRung).msecsTo(vArrived)));
    });

    ZRPagingSettings vSettings;
    vSettings.FPortName = vLine.zrPath();
    vSettings.FControlStation = true;
    vSettings.FEscalation = ZRPagingSettings::zrParseEscalation(
        "PagingEscalation", QStringLiteral("%1:101,%2:102").arg(cFirstRung).arg(cSecondRung));
    ZRPagingQueue vQueue(vConnection);
    for (auto _ : aState) {
        ZRBenchFigures::zrTimed(aState, [&] {
            ZRPagingService vService(vSettings, &vQueue, [](const QString &) {});
            vService.zrStart();
            vService.zrFeedEverySecond([&vQueue] { return vQueue.zrOpenCalls(); });
            QElapsedTimer vWait;
            vWait.start();
            while (vLateMSecs.size() < size_t(2 * vCalls) && vWait.elapsed() < 120000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
    }
    aState.counters["pages"] = double(vLateMSecs.size());
    ZRBenchFigures::zrReport(aState, "BM_PagingStepToLine", vLateMSecs);
}
BENCHMARK(BM_PagingStepToLine)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication vApp(argc, argv);
    QString vReason;
    if (!ZRTestDatabase::zrServerAvailable(&vReason)) {
        std::printf("bench_paging: skipped, %s\n", qPrintable(vReason));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto [vMedian, vP99] = ZRBenchFigures::zrFigure("BM_PagingStepToLine", 1000);
    std::printf("Step to line with 1000 open calls: median %.0f ms, p99 %.0f ms (goal: p99 <= 1000 ms)\n", vMedian,
                vP99);
    return 0;
}
