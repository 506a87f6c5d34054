// How fast the REST post thread drains a backlog against an endpoint that answers at once:
// after an outage the queue must empty faster than a busy ward fills it.
#include "ZRTestDatabase.h"
#include "common/ZRNotifier.h"
#include "fixtures/ZRTestHttpPeer.h"
#include "fixtures/ZRTestStation.h"
#include "integration/ZRRestPostThread.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace {
qint64 zrWaiting(ZRConnection &aConnection)
{
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("SELECT COUNT(*) AS WAITING FROM T_RESTPOST WHERE RTP_POSTED = 'X'"));
    vQuery->open();
    return vQuery->fieldByName(QStringLiteral("WAITING")).toLongLong();
}

void zrQueue(ZRConnection &aConnection, int aRows)
{
    aConnection.zrStartTransaction();
    for (int i = 0; i < aRows; ++i) {
        auto vQuery = aConnection.NewQuery();
        vQuery->setSQL(QStringLiteral(
            "INSERT INTO T_RESTPOST (RTP_ZRID, RTP_BRANCH, RTP_DEVICE, RTP_ACTION, RTP_DATETIME, RTP_DATA, "
            "RTP_POSTED) VALUES (:RTP_ZRID, 'Unique', 'KDE', 'D-NewCall', '26-12-31 08:15:00', :RTP_DATA, 'X')"));
        vQuery->setParam(QStringLiteral("RTP_ZRID"), aConnection.NextId(QStringLiteral("GEN_COMMON8")));
        vQuery->setParam(
            QStringLiteral("RTP_DATA"),
            QStringLiteral("[{\"CAL_ZRID\":%1,\"CAL_BELL_CHIP\":\"A1B2C3\",\"CAL_STATUS\":\"0\"}]").arg(i));
        vQuery->execSQL();
    }
    aConnection.zrCommit();
}
} // namespace

static void BM_RestQueueDrain(benchmark::State &aState)
{
    const int vRows = int(aState.range(0));
    ZRTestStation vStation;
    ZRHeadlessNotifier vNotifier;
    ZRNotifier::zrSetInstance(&vNotifier);
    ZRTestHttpPeer vPeer;
    ZRTestDatabase vDatabase;
    const ZRConnectionParams vParams = vDatabase.zrCreate();
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vParams);
    const QString vURL = vPeer.zrURL();
    double vSeconds = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        zrQueue(vConnection, vRows);
        aState.ResumeTiming();
        QElapsedTimer vTimer;
        vTimer.start();
        {
            auto vThread = ZRRestPostThread::StartRestPostThread(vParams, [vURL] { return vURL; });
            while (zrWaiting(vConnection) > 0)
                QThread::msleep(5);
        }
        vSeconds += vTimer.nsecsElapsed() / 1e9;
    }
    aState.counters["rows_per_second"] = benchmark::Counter(double(vRows) * double(aState.iterations()) / vSeconds);
    ZRNotifier::zrSetInstance(nullptr);
}
BENCHMARK(BM_RestQueueDrain)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The HTTP part alone: one row's POST to the same endpoint, connection kept.
static void BM_RestPostRequest(benchmark::State &aState)
{
    ZRTestStation vStation;
    ZRTestHttpPeer vPeer;
    ZRRESTClient vClient(vPeer.zrURL());
    for (auto _ : aState) {
        vClient.zrApiURL(QString())
            .zrRequestMethod(ZRRequestMethod::Post)
            .zrAddBodyPair(QStringLiteral("Action"), QStringLiteral("D-NewCall"))
            .zrAddBodyJson(QStringLiteral("Data"), "[{\"CAL_ZRID\":1}]");
        benchmark::DoNotOptimize(vClient.zrExecute(true, QString(), 200));
    }
}
BENCHMARK(BM_RestPostRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication vApp(argc, argv);
    QString vReason;
    if (!ZRTestDatabase::zrServerAvailable(&vReason)) {
        std::printf("bench_restqueue: skipped, %s\n", qPrintable(vReason));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
