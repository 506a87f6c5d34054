// What a key press costs the station: from the press to its committed call row and event, with
// an empty and a long call history, a total cancel of 50 open calls, the read of the calls on
// screen, and next to them the bare insert-and-commit round trip of the same database.
// Needs the private server (STATION_FB_PORT, STATION_FB_PASSWORD of scripts/firebird-server env).
#include "ZRTestBell.h"
#include "common/ZRStationFolder.h"
#include "engine/calls/ZRAccount.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/calls/ZRCallScreen.h"
#include "engine/sound/ZRRecordingSoundOutput.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int cOpenCalls = 50;
const QString cChip = QStringLiteral("BE0000");

class ZRSilentNotification : public ZRCallNotification
{
public:
    void routine_ShowCallNotification(const QString &, const QString &, const QDateTime &) override {}
};

// One database with aHistory final calls and 50 call keys, and the engine on it.
class ZRBenchStation
{
public:
    explicit ZRBenchStation(int aHistory)
        : FFolder(QDir(qEnvironmentVariable("STATION_FB_DIR", QDir::tempPath())).filePath("bench-XXXXXX"))
    {
        ZRStationFolder::zrSetPath(FFolder.path());
        ZRConnectionParams vParams;
        vParams.Port = qEnvironmentVariableIntValue("STATION_FB_PORT");
        vParams.Password = qEnvironmentVariable("STATION_FB_PASSWORD", QStringLiteral("pelvintox"));
        vParams.Database = QDir(FFolder.path()).absoluteFilePath(QStringLiteral("QUOR_ZAV.FDB"));
        ZRSchema::zrCreateDatabase(vParams);
        ZRSchema::zrConnected(FConnection, vParams);
        zrAddBells();
        zrAddHistory(aHistory);
        FHistoryEnd = FConnection.NextId(QStringLiteral("GEN_COMMON8"));
        FSettings.GB_CallCancelSound = true;
        FEngine = std::make_unique<ZRCallEngine>(
            FConnection, [this] { return FSettings; }, FAccount, FSounds, FPlayer);
        FEngine->zrSetView(&FView);
        FEngine->zrSetNotification(&FNotification);
    }
    ~ZRBenchStation()
    {
        FEngine.reset();
        FConnection.zrDisconnect();
    }

    static QString zrKey16(int aIndex)
    {
        return QStringLiteral("%1").arg(0x14 + 4 * (aIndex % 2), 2, 16, QLatin1Char('0')).toUpper();
    }
    static QString zrChip(int aIndex) { return QStringLiteral("BE%1").arg(aIndex / 2, 4, 10, QLatin1Char('0')); }

    void zrPress(const QString &aChip, const QString &aKey16)
    {
        FEngine->zrLifeCycle().oroutine_DoBell(ZRBellPress{aChip, aKey16, aKey16, "0", "0"});
    }
    // Out of the timing: every call final, so the next press opens a new one.
    // Only the calls made after the history, found by key.
    void zrFinishCalls(bool aRefreshView)
    {
        FConnection.zrRun(
            QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='2' WHERE CAL_ZRID>:FIRST AND CAL_STATUS<>'2'"),
            {{QStringLiteral("FIRST"), FHistoryEnd}});
        FSounds.zrClear();
        if (aRefreshView)
            FView.zrRefresh();
    }

    ZRConnection FConnection;
    ZRQueryCallView FView{FConnection, [this] { return FSettings; }};

private:
    void zrAddBells()
    {
        for (int i = 0; i < cOpenCalls; ++i) {
            ZRTestBellRow vRow;
            vRow.BEL_CHIP = zrChip(i);
            vRow.BEL_KEY16 = zrKey16(i);
            vRow.BEL_RECEIVE = QStringLiteral("O");
            vRow.BEL_PC_DISPLAY1 = QStringLiteral("Room %1").arg(i);
            vRow.BEL_SOUND = QStringLiteral("call.wav");
            zrInsertTestBell(FConnection, vRow);
        }
    }
    // Final calls of a chip the bells do not have, in blocks the server runs on its own.
    void zrAddHistory(int aHistory)
    {
        constexpr int cBlock = 100000;
        for (int vDone = 0; vDone < aHistory; vDone += cBlock) {
            const int vCount = std::min(cBlock, aHistory - vDone);
            FConnection.zrRun(
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                    "  WHILE (I < %1) DO BEGIN\n"
                    "    INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION,\n"
                    "      CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME,\n"
                    "      CAL_RECEIVE_TIME, CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME,\n"
                    "      CAL_COMPLETE_USER, CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY,\n"
                    "      CAL_COMPLETE_BELL_DISPLAY1, CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01,\n"
                    "      CAL_CALVETRA_SECTION02, CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04,\n"
                    "      CAL_CALVETRA_SECTION05)\n"
                    "    VALUES (GEN_ID(GEN_COMMON8, 1), 'HH0000', '14', '2', '', '20-01-01 08:00:00', '',\n"
                    "      'History', '', '20-01-01 08:05:00', '', '', '0', '20-01-01 08:05:00', '', '',\n"
                    "      'HH0000', '2', '', '', '', '', '', '', '');\n"
                    "    I = I + 1;\n"
                    "  END\n"
                    "END")
                    .arg(vCount),
                QVariantMap(), false);
        }
    }

    QTemporaryDir FFolder;
    qint64 FHistoryEnd = 0;
    ZRCallSettings FSettings;
    ZRAccount FAccount;
    ZRSoundList FSounds;
    ZRRecordingSoundOutput FOutput;
    ZRSoundPlayer FPlayer{FOutput};
    ZRSilentNotification FNotification;
    std::unique_ptr<ZRCallEngine> FEngine;
};

ZRBenchStation &zrStation(int aHistory)
{
    static std::map<int, std::unique_ptr<ZRBenchStation>> vStations;
    auto &vStation = vStations[aHistory];
    if (!vStation)
        vStation = std::make_unique<ZRBenchStation>(aHistory);
    return *vStation;
}

// Median and 99th percentile in milliseconds, kept for the closing summary.
std::map<std::pair<std::string, int>, std::pair<double, double>> gFigures;

void zrReport(benchmark::State &aState, const std::string &aName, std::vector<double> aMSecs)
{
    if (aMSecs.empty())
        return;
    std::sort(aMSecs.begin(), aMSecs.end());
    const double vMedian = aMSecs.at(aMSecs.size() / 2);
    const double vP99 = aMSecs.at(std::min(aMSecs.size() - 1, size_t(double(aMSecs.size()) * 0.99)));
    aState.counters["median_ms"] = vMedian;
    aState.counters["p99_ms"] = vP99;
    gFigures[{aName, int(aState.range(0))}] = {vMedian, vP99};
}

template <typename F> double zrTimed(benchmark::State &aState, F aWork)
{
    const auto vStart = std::chrono::steady_clock::now();
    aWork();
    const std::chrono::duration<double> vTook = std::chrono::steady_clock::now() - vStart;
    aState.SetIterationTime(vTook.count());
    return vTook.count() * 1000.0;
}

void BM_NewCallPress(benchmark::State &aState)
{
    ZRBenchStation &vStation = zrStation(int(aState.range(0)));
    vStation.zrFinishCalls(true);
    std::vector<double> vMSecs;
    int i = 0;
    for (auto _ : aState) {
        vMSecs.push_back(zrTimed(aState, [&] {
            vStation.zrPress(ZRBenchStation::zrChip(i % cOpenCalls), ZRBenchStation::zrKey16(i % cOpenCalls));
        }));
        ++i;
        aState.PauseTiming();
        vStation.zrFinishCalls(false);
        aState.ResumeTiming();
    }
    zrReport(aState, "BM_NewCallPress", vMSecs);
}

void BM_TotalCancel50(benchmark::State &aState)
{
    ZRBenchStation &vStation = zrStation(int(aState.range(0)));
    std::vector<double> vMSecs;
    for (auto _ : aState) {
        aState.PauseTiming();
        vStation.zrFinishCalls(true);
        for (int i = 0; i < cOpenCalls; ++i)
            vStation.zrPress(ZRBenchStation::zrChip(i), ZRBenchStation::zrKey16(i));
        vStation.FView.zrRefresh();
        aState.ResumeTiming();
        vMSecs.push_back(zrTimed(aState, [&] { vStation.zrPress(cChip, QStringLiteral("F4")); }));
    }
    zrReport(aState, "BM_TotalCancel50", vMSecs);
}

void BM_ReadCallsOnScreen(benchmark::State &aState)
{
    ZRBenchStation &vStation = zrStation(int(aState.range(0)));
    vStation.zrFinishCalls(false);
    std::vector<double> vMSecs;
    for (auto _ : aState)
        vMSecs.push_back(zrTimed(aState, [&] { vStation.FView.zrRefresh(); }));
    zrReport(aState, "BM_ReadCallsOnScreen", vMSecs);
}

void BM_BareInsertCommit(benchmark::State &aState)
{
    ZRBenchStation &vStation = zrStation(int(aState.range(0)));
    ZRConnection &vConnection = vStation.FConnection;
    std::vector<double> vMSecs;
    for (auto _ : aState) {
        vMSecs.push_back(zrTimed(aState, [&] {
            vConnection.zrStartTransaction();
            vConnection.zrRun(QStringLiteral("INSERT INTO T_RESTPOST (RTP_ZRID, RTP_BRANCH, RTP_DEVICE, RTP_ACTION,\n"
                                             "  RTP_DATETIME, RTP_DATA, RTP_POSTED)\n"
                                             "VALUES (GEN_ID(GEN_COMMON8, 1), '', 'KDE', 'bench', '', '[]', 'O')"));
            vConnection.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
        }));
    }
    zrReport(aState, "BM_BareInsertCommit", vMSecs);
}

void zrHistories(benchmark::internal::Benchmark *aBenchmark)
{
    for (const int vHistory : {0, 100000, 1000000})
        aBenchmark->Arg(vHistory);
    aBenchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareInsertCommit)->Apply(zrHistories)->Iterations(300);
BENCHMARK(BM_NewCallPress)->Apply(zrHistories)->Iterations(300);
BENCHMARK(BM_TotalCancel50)->Apply(zrHistories)->Iterations(20);
BENCHMARK(BM_ReadCallsOnScreen)->Apply(zrHistories)->Iterations(20);

bool zrServerAnswers()
{
    const int vPort = qEnvironmentVariableIntValue("STATION_FB_PORT");
    if (vPort <= 0)
        return false;
    QTcpSocket vSocket;
    vSocket.connectToHost(QStringLiteral("127.0.0.1"), quint16(vPort));
    return vSocket.waitForConnected(3000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApplication(argc, argv);
    if (!zrServerAnswers()) {
        std::printf("bench_calls: no private Firebird server (STATION_FB_PORT); start scripts/firebird-server and "
                    "export the lines of its env command. Nothing measured.\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nPress to committed row and event, against the bare insert-and-commit round trip (median):\n");
    for (const int vHistory : {0, 100000, 1000000}) {
        const auto zrMedian = [&](const std::string &aName) {
            const auto vAt = gFigures.find({aName, vHistory});
            return vAt == gFigures.end() ? 0.0 : vAt->second.first;
        };
        const double vBare = zrMedian("BM_BareInsertCommit");
        const double vPress = zrMedian("BM_NewCallPress");
        const double vCancel = zrMedian("BM_TotalCancel50");
        if (vBare <= 0)
            continue;
        std::printf("  history %7d: bare %.2f ms, new call %.2f ms (x%.1f), total cancel of 50 %.2f ms (x%.1f)\n",
                    vHistory, vBare, vPress, vPress / vBare, vCancel, vCancel / vBare);
    }
    return 0;
}
