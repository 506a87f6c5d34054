// What a key press costs the station: from the press to its committed call row and event, with
// an empty and a long call history, the same with the one read of the calls on screen that
// follows it in a running station, a total cancel of 50 open calls, the read of the calls on
// screen of both views, and next to them the bare insert-and-commit round trip of the same
// database. Prints the press against the bare round trip (median, p99), what one press asks of
// the server (statements, prepares, transactions, round trips) and the pages the server writes
// for a press and for the bare round trip. A bare round trip also follows each press, so that
// the ratio holds even when the disk's speed drifts between benchmarks.
// Needs the private server (STATION_FB_PORT, STATION_FB_PASSWORD of scripts/firebird-server env).
#include "ZRBenchFigures.h"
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
#include <QJsonObject>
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
    // As the running station does: the view reads its calls once, right after the press's commit.
    void zrSetRefreshOnCommit(bool aRefresh)
    {
        if (!aRefresh) {
            FConnection.zrSetCommittedEvents({});
            return;
        }
        // The calls the commit changed, as the data module hands them to the view.
        FConnection.zrSetCommittedEvents([this](const QStringList &aNames, const QJsonArray &aChanges) {
            if (!aNames.contains(QLatin1String("T_DATE_LIST_AIUD")))
                return;
            QList<qint64> vIds;
            for (const QJsonValue &vEntry : aChanges) {
                const QStringList vKey = vEntry.toObject().keys().value(0).split(QLatin1Char('$'));
                if (vKey.value(1) == QLatin1String("T_DATE_LIST"))
                    vIds << vKey.value(2).toLongLong();
            }
            FView.zrRefreshCalls(vIds);
        });
    }
    void zrSetMapView(bool aMap) { FSettings.GS_UseMapView = aMap ? QStringLiteral("1") : QStringLiteral("0"); }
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

using ZRBenchFigures::zrReport;
using ZRBenchFigures::zrTimed;

// What one press asked of the server, by history.
struct ZRPerPress
{
    double Executed = 0;
    double Prepared = 0;
    double Transactions = 0;
};
std::map<int, ZRPerPress> gPerPress;

// The pages the server wrote for one press and for one bare insert and commit, by history. With
// forced writes each is a synchronous write, most of them at the commit.
struct ZRPageWrites
{
    double Press = 0;
    double Bare = 0;
};
std::map<int, ZRPageWrites> gPageWrites;
constexpr int cPageWriteRuns = 20;

qint64 zrDatabasePageWrites(ZRConnection &aConnection)
{
    return aConnection.zrRun(QStringLiteral("SELECT MON$PAGE_WRITES FROM MON$IO_STATS WHERE MON$STAT_GROUP=0"))
        .Rows.at(0)
        .at(0)
        .toLongLong();
}

// The database's page writes of aWork on average, less what the read after it writes itself (its
// own transaction), which two reads with nothing between them show. aAfter runs between the runs.
template <typename W, typename A> double zrPageWritesOf(ZRConnection &aConnection, W aWork, A aAfter)
{
    qint64 vWrites = 0;
    for (int i = 0; i < cPageWriteRuns; ++i) {
        const qint64 vIdle = zrDatabasePageWrites(aConnection);
        const qint64 vBefore = zrDatabasePageWrites(aConnection);
        aWork();
        const qint64 vAfter = zrDatabasePageWrites(aConnection);
        vWrites += (vAfter - vBefore) - (vBefore - vIdle);
        aAfter();
    }
    return double(vWrites) / cPageWriteRuns;
}

// An insert of one queue row and the commit with its event: the least a committed change costs.
void zrBareInsertCommit(ZRConnection &aConnection)
{
    aConnection.zrStartTransaction();
    aConnection.zrRun(QStringLiteral("INSERT INTO T_RESTPOST (RTP_ZRID, RTP_BRANCH, RTP_DEVICE, RTP_ACTION,\n"
                                     "  RTP_DATETIME, RTP_DATA, RTP_POSTED)\n"
                                     "VALUES (GEN_ID(GEN_COMMON8, 1), '', 'KDE', 'bench', '', '[]', 'O')"));
    aConnection.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
}

// The bare round trip's milliseconds, out of the benchmark's own time.
double zrBareMSecs(ZRConnection &aConnection)
{
    const auto vStart = std::chrono::steady_clock::now();
    zrBareInsertCommit(aConnection);
    const std::chrono::duration<double, std::milli> vTook = std::chrono::steady_clock::now() - vStart;
    return vTook.count();
}

// The figures of the bare round trips taken one after each press of aName: on a shared machine
// the disk's speed drifts between benchmarks, so the ratio is taken from the same minutes.
std::string zrBesideName(const std::string &aName)
{
    return aName + ".bare";
}

void zrNewCallPresses(benchmark::State &aState, const std::string &aName, bool aOnScreen)
{
    ZRBenchStation &vStation = zrStation(int(aState.range(0)));
    vStation.zrFinishCalls(true);
    vStation.zrSetRefreshOnCommit(aOnScreen);
    // Warm: the statements of a press are prepared once per connection.
    vStation.zrPress(ZRBenchStation::zrChip(0), ZRBenchStation::zrKey16(0));
    vStation.zrFinishCalls(true);
    std::vector<double> vMSecs;
    std::vector<double> vBare;
    const ZRConnection::ZRStatistics vBefore = vStation.FConnection.zrStatistics();
    qint64 vOutside = 0; // the statements of zrFinishCalls and the bare round trips, not the press's
    qint64 vOutsideTransactions = 0;
    int i = 0;
    for (auto _ : aState) {
        vMSecs.push_back(zrTimed(aState, [&] {
            vStation.zrPress(ZRBenchStation::zrChip(i % cOpenCalls), ZRBenchStation::zrKey16(i % cOpenCalls));
        }));
        ++i;
        aState.PauseTiming();
        const ZRConnection::ZRStatistics vMark = vStation.FConnection.zrStatistics();
        vStation.zrFinishCalls(false);
        if (!aOnScreen)
            vBare.push_back(zrBareMSecs(vStation.FConnection));
        vOutside += vStation.FConnection.zrStatistics().Executed - vMark.Executed;
        vOutsideTransactions += vStation.FConnection.zrStatistics().Transactions - vMark.Transactions;
        aState.ResumeTiming();
    }
    vStation.zrSetRefreshOnCommit(false);
    const ZRConnection::ZRStatistics vAfter = vStation.FConnection.zrStatistics();
    if (!aOnScreen && i > 0) {
        ZRPerPress &vPer = gPerPress[int(aState.range(0))];
        vPer.Executed = double(vAfter.Executed - vBefore.Executed - vOutside) / i;
        vPer.Prepared = double(vAfter.Prepared - vBefore.Prepared) / i;
        vPer.Transactions = double(vAfter.Transactions - vBefore.Transactions - vOutsideTransactions) / i;
        zrReport(aState, zrBesideName(aName), vBare);
        int j = 0;
        gPageWrites[int(aState.range(0))].Press = zrPageWritesOf(
            vStation.FConnection,
            [&] {
                vStation.zrPress(ZRBenchStation::zrChip(j % cOpenCalls), ZRBenchStation::zrKey16(j % cOpenCalls));
                ++j;
            },
            [&] { vStation.zrFinishCalls(false); });
    }
    zrReport(aState, aName, vMSecs);
}

void BM_NewCallPress(benchmark::State &aState)
{
    zrNewCallPresses(aState, "BM_NewCallPress", false);
}

void BM_NewCallPressOnScreen(benchmark::State &aState)
{
    zrNewCallPresses(aState, "BM_NewCallPressOnScreen", true);
}

// The same key again while its call is shown: the call's update instead of an insert.
void BM_RepeatPress(benchmark::State &aState)
{
    ZRBenchStation &vStation = zrStation(int(aState.range(0)));
    vStation.zrFinishCalls(true);
    vStation.zrPress(ZRBenchStation::zrChip(0), ZRBenchStation::zrKey16(0));
    vStation.FView.zrRefresh();
    // Warm: the repeat's statement is prepared once per connection.
    vStation.zrPress(ZRBenchStation::zrChip(0), ZRBenchStation::zrKey16(0));
    std::vector<double> vMSecs;
    std::vector<double> vBare;
    for (auto _ : aState) {
        vMSecs.push_back(
            zrTimed(aState, [&] { vStation.zrPress(ZRBenchStation::zrChip(0), ZRBenchStation::zrKey16(0)); }));
        vBare.push_back(zrBareMSecs(vStation.FConnection));
    }
    zrReport(aState, zrBesideName("BM_RepeatPress"), vBare);
    zrReport(aState, "BM_RepeatPress", vMSecs);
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

void zrReadCalls(benchmark::State &aState, const std::string &aName, bool aMap)
{
    ZRBenchStation &vStation = zrStation(int(aState.range(0)));
    vStation.zrFinishCalls(false);
    vStation.zrSetMapView(aMap);
    std::vector<double> vMSecs;
    for (auto _ : aState)
        vMSecs.push_back(zrTimed(aState, [&] { vStation.FView.zrRefresh(); }));
    vStation.zrSetMapView(false);
    zrReport(aState, aName, vMSecs);
}

void BM_ReadCallsOnScreen(benchmark::State &aState)
{
    zrReadCalls(aState, "BM_ReadCallsOnScreen", false);
}

void BM_ReadMapCallsOnScreen(benchmark::State &aState)
{
    zrReadCalls(aState, "BM_ReadMapCallsOnScreen", true);
}

void BM_BareInsertCommit(benchmark::State &aState)
{
    ZRBenchStation &vStation = zrStation(int(aState.range(0)));
    ZRConnection &vConnection = vStation.FConnection;
    const auto zrBare = [&] { zrBareInsertCommit(vConnection); };
    std::vector<double> vMSecs;
    for (auto _ : aState)
        vMSecs.push_back(zrTimed(aState, zrBare));
    gPageWrites[int(aState.range(0))].Bare = zrPageWritesOf(vConnection, zrBare, [] {});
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
BENCHMARK(BM_NewCallPressOnScreen)->Apply(zrHistories)->Iterations(300);
BENCHMARK(BM_RepeatPress)->Apply(zrHistories)->Iterations(300);
BENCHMARK(BM_TotalCancel50)->Apply(zrHistories)->Iterations(20);
BENCHMARK(BM_ReadCallsOnScreen)->Apply(zrHistories)->Iterations(20);
BENCHMARK(BM_ReadMapCallsOnScreen)->Apply(zrHistories)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApplication(argc, argv);
    if (!ZRBenchFigures::zrServerAnswers()) {
        std::printf("bench_calls: no private Firebird server (STATION_FB_PORT); start scripts/firebird-server and "
                    "export the lines of its env command. Nothing measured.\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nPress to committed call row and event, against the bare insert-and-commit round trip\n"
                "(median / p99, ms; xN = press / bare):\n");
    for (const int vHistory : {0, 100000, 1000000}) {
        const auto zrFigure = [&](const std::string &aName) { return ZRBenchFigures::zrFigure(aName, vHistory); };
        const auto vBare = zrFigure("BM_BareInsertCommit");
        if (vBare.first <= 0)
            continue;
        const auto vPress = zrFigure("BM_NewCallPress");
        const auto vScreen = zrFigure("BM_NewCallPressOnScreen");
        const auto vRepeat = zrFigure("BM_RepeatPress");
        const auto vCancel = zrFigure("BM_TotalCancel50");
        std::printf("  history %7d: bare %.2f / %.2f; press %.2f / %.2f (x%.1f / x%.1f, goal x2 median); repeat "
                    "%.2f / %.2f (x%.1f / x%.1f); with its on-screen read %.2f / %.2f (x%.1f / x%.1f); total cancel "
                    "of 50 %.2f / %.2f (x%.1f / x%.1f)\n",
                    vHistory, vBare.first, vBare.second, vPress.first, vPress.second, vPress.first / vBare.first,
                    vPress.second / vBare.second, vRepeat.first, vRepeat.second, vRepeat.first / vBare.first,
                    vRepeat.second / vBare.second, vScreen.first, vScreen.second, vScreen.first / vBare.first,
                    vScreen.second / vBare.second, vCancel.first, vCancel.second, vCancel.first / vBare.first,
                    vCancel.second / vBare.second);
        // Against the bare round trips taken between the presses, in the same minutes.
        const auto zrBeside = [&](const std::string &aName) {
            const auto vPressed = zrFigure(aName);
            const auto vBeside = zrFigure(zrBesideName(aName));
            return vBeside.first > 0 ? vPressed.first / vBeside.first : 0.0;
        };
        std::printf("                   against the bare round trips between the presses (median): press x%.1f "
                    "(bare %.2f ms), repeat x%.1f (bare %.2f ms)\n",
                    zrBeside("BM_NewCallPress"), zrFigure(zrBesideName("BM_NewCallPress")).first,
                    zrBeside("BM_RepeatPress"), zrFigure(zrBesideName("BM_RepeatPress")).first);
        const auto vPer = gPerPress.find(vHistory);
        // A transaction is two round trips (its start, its commit); a statement one, the fetch of
        // its first rows included.
        if (vPer != gPerPress.end())
            std::printf("                   one press: %.1f statements, %.1f prepares, %.1f transactions, %.1f round "
                        "trips (the bare round trip: 2 statements, 1 transaction, 4 round trips)\n",
                        vPer->second.Executed, vPer->second.Prepared, vPer->second.Transactions,
                        vPer->second.Executed + 2 * vPer->second.Transactions);
        const auto vWrites = gPageWrites.find(vHistory);
        if (vWrites != gPageWrites.end() && vWrites->second.Press > 0)
            std::printf("                   page writes: press %.1f, bare %.1f (x%.1f)\n", vWrites->second.Press,
                        vWrites->second.Bare,
                        vWrites->second.Bare > 0 ? vWrites->second.Press / vWrites->second.Bare : 0);
        std::printf("                   calls on screen read: stack %.2f ms, map %.2f ms (median)\n",
                    zrFigure("BM_ReadCallsOnScreen").first, zrFigure("BM_ReadMapCallsOnScreen").first);
    }
    return 0;
}
