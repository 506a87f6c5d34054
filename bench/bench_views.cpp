// What the stack view costs a station with 0, 100 000 and 1 000 000 calls of history: the full
// refresh of a change event (calls on screen, open-call count, log, call count and both
// charts), the one-second tick of its 13 blocks (with and without painting them), and, with a
// second process writing to the same database server, the time from that station's commit to
// this view holding the call. Needs the private server (scripts/firebird-server env).
#include "ZRBenchFigures.h"
#include "ZRTestCall.h"
#include "ZRTestWard.h"
#include "common/ZRClock.h"
#include "common/ZRStationFolder.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRAccount.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/sound/ZRRecordingSoundOutput.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestUserConfig.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZRDataModule.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"
#include "ui/ZRFormats.h"
#include "views/Tf_StackCall.h"
#include "views/ZRCallBlock.h"
#include "views/ZRCallLogModel.h"
#include "views/ZRViewStatements.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using ZRBenchFigures::zrReport;
using ZRBenchFigures::zrTimed;

namespace {

const QString cPresser = QStringLiteral("--commit-calls");
constexpr int cPresses = 200;
constexpr qint64 cFirstPressId = 50000000;

qint64 zrWallMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ZRConnectionParams zrServerParams(const QString &aDatabase)
{
    ZRConnectionParams vParams;
    vParams.Server = QStringLiteral("127.0.0.1");
    vParams.Port = qEnvironmentVariableIntValue("STATION_FB_PORT");
    vParams.Password = qEnvironmentVariable("STATION_FB_PASSWORD", QStringLiteral("pelvintox"));
    vParams.Database = aDatabase;
    return vParams;
}

// A busy ward over aHistory completed calls, one a minute back from an hour ago, and the stack
// view on it as the station shows it; the tick writes nothing ("cancel").
class ZRBenchWard
{
public:
    explicit ZRBenchWard(int aHistory)
        : FFolder(QDir(qEnvironmentVariable("STATION_FB_DIR", QDir::tempPath())).filePath("bench-XXXXXX"))
    {
        ZRStationFolder::zrSetPath(FFolder.path());
        ZRStationFolder::zrPrepare();
        FDatabase = QDir(FFolder.path()).absoluteFilePath(QStringLiteral("QUOR_ZAV.FDB"));
        ZRSchema::zrCreateDatabase(zrServerParams(FDatabase));
        FDataModule.zrConnect(zrServerParams(FDatabase));
        FDataModule.zrRegisterEvents();
        const QDateTime vNow = ZRClock::zrNow();
        zrFillBusyWard(FDataModule.fdc_Common(), vNow);
        zrAddHistory(aHistory, vNow);
        zrPlaceWardCalls(aHistory, vNow);
        zrLoadBusyWardSettings(FSettings);
        FEngine = std::make_unique<ZRCallEngine>(FDataModule.fdc_Common(), zrCallSettingsSource(FSettings), FAccount,
                                                 FSounds, FPlayer);
        FView = std::make_unique<Tf_StackCall>(ZRCallViewParts{FDataModule.fdc_Common(), FSettings, *FEngine});
        FEngine->zrSetView(FView.get());
        ZRRefreshHooks vHooks;
        vHooks.RefreshCalls = [this] { FView->zrOnCallsChanged(); };
        FDataModule.zrSetRefreshHooks(vHooks);
        FView->setGeometry(0, 0, 1920, 1080);
        FView->show();
        QApplication::processEvents();
    }
    ~ZRBenchWard()
    {
        FDataModule.zrSetRefreshHooks(ZRRefreshHooks());
        FEngine->zrSetView(nullptr);
        FView.reset();
        FEngine.reset();
        FDataModule.fdc_Common().zrDisconnect();
    }

    const QString &zrDatabase() const { return FDatabase; }

    ZRTestUserConfig FUserConfig;
    QTemporaryDir FFolder;
    QString FDatabase;
    ZRDataModule FDataModule;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRAccount FAccount;
    ZRSoundList FSounds;
    ZRRecordingSoundOutput FOutput;
    ZRSoundPlayer FPlayer{FOutput};
    std::unique_ptr<ZRCallEngine> FEngine;
    std::unique_ptr<Tf_StackCall> FView;

private:
    // The history's ids: a station draws them as the calls come, so an older call has a lower
    // id. A minute of history has ten ids, the first for its call, the others for the ward's own
    // calls of that minute.
    static constexpr qint64 cHistoryBase = 1000;
    static constexpr qint64 cIdsAMinute = 10;

    // One call a minute back from an hour before aNow, in blocks the server runs on its own:
    // "yy-mm-dd hh:mm:ss" from the timestamp's text.
    void zrAddHistory(int aHistory, const QDateTime &aNow)
    {
        constexpr int cBlock = 100000;
        for (int vDone = 0; vDone < aHistory; vDone += cBlock) {
            const int vCount = std::min(cBlock, aHistory - vDone);
            FDataModule.fdc_Common().zrRun(
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T VARCHAR(17); BEGIN\n"
                    "  WHILE (I < %1) DO BEGIN\n"
                    "    T = SUBSTRING(CAST(DATEADD(-(60 + %2 + :I) MINUTE TO CAST('%4' AS TIMESTAMP)) AS "
                    "VARCHAR(24))\n"
                    "      FROM 3 FOR 17);\n"
                    "    INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION,\n"
                    "      CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME,\n"
                    "      CAL_RECEIVE_TIME, CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME,\n"
                    "      CAL_COMPLETE_USER, CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY,\n"
                    "      CAL_COMPLETE_BELL_DISPLAY1, CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01,\n"
                    "      CAL_CALVETRA_SECTION02, CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04,\n"
                    "      CAL_CALVETRA_SECTION05)\n"
                    "    VALUES (%3 - %5 * (%2 + :I), 'B00002', '14', '2', '', :T, '', 'Room 402', ' bed 3', :T, '', "
                    "'', '0',\n"
                    "      :T, '', '', 'B00002', '2', '', '', '', '', '', '', '');\n"
                    "    I = I + 1;\n"
                    "  END\n"
                    "END")
                    .arg(vCount)
                    .arg(vDone)
                    .arg(zrHistoryId(aHistory, 0))
                    .arg(aNow.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                    .arg(cIdsAMinute),
                QVariantMap(), false);
        }
    }
    // The id of the history's call aMinutesBack minutes before its newest one.
    static qint64 zrHistoryId(int aHistory, qint64 aMinutesBack)
    {
        return cHistoryBase + cIdsAMinute * (aHistory - aMinutesBack);
    }
    // The ward's own calls (ids below the history's) get ids among the history's by their call
    // time; those newer than all of it go above, and the generator after the newest.
    void zrPlaceWardCalls(int aHistory, const QDateTime &aNow)
    {
        ZRConnection &vConnection = FDataModule.fdc_Common();
        const ZRResultSet vCalls =
            vConnection.zrRun(QStringLiteral("SELECT CAL_ZRID, CAL_CALL_TIME FROM T_DATE_LIST WHERE CAL_ZRID < :BASE "
                                             "ORDER BY CAL_CALL_TIME, CAL_ZRID"),
                              {{QStringLiteral("BASE"), cHistoryBase}});
        std::map<qint64, int> vTaken; // ids a minute's slot has given
        qint64 vNewest = zrHistoryId(aHistory, 0);
        ZRTransaction vTransaction(vConnection);
        for (const ZRRecord &vCall : vCalls.Rows) {
            const qint64 vAge = ZRTimeText::zrToDateTime(vCall.at(1).toString()).secsTo(aNow);
            // The history's newest call at or before this one.
            const qint64 vBack = std::max<qint64>(0, (vAge + 59) / 60 - 60);
            qint64 vId = 0;
            if (vAge < 3600 || aHistory == 0) {
                vId = ++vNewest;
            } else {
                const qint64 vSlot = zrHistoryId(aHistory, std::min<qint64>(vBack, aHistory));
                const int vIndex = ++vTaken[vSlot];
                if (vIndex >= cIdsAMinute)
                    continue; // more calls in one minute than it has ids: left where they are
                vId = vSlot + vIndex;
            }
            vConnection.zrRun(QStringLiteral("UPDATE T_DATE_LIST SET CAL_ZRID=:NEW WHERE CAL_ZRID=:OLD"),
                              {{QStringLiteral("NEW"), vId}, {QStringLiteral("OLD"), vCall.at(0)}});
        }
        vTransaction.zrCommit();
        vConnection.zrRun(QStringLiteral("ALTER SEQUENCE GEN_COMMON8 RESTART WITH %1").arg(vNewest + 1));
        std::printf("ward of %d calls of history: %lld calls with a lower id than an older one\n", aHistory,
                    vConnection
                        .zrRun(QStringLiteral("SELECT COUNT(*) FROM (SELECT CAL_CALL_TIME, LAG(CAL_CALL_TIME) OVER "
                                              "(ORDER BY CAL_ZRID) AS BEFORE_TIME FROM T_DATE_LIST) "
                                              "WHERE BEFORE_TIME > CAL_CALL_TIME"))
                        .Rows.first()
                        .first()
                        .toLongLong());
    }
};

// One ward at a time (a process has one data module); the benchmarks run history by history,
// so each is made once. Released before the application object goes.
std::pair<int, std::unique_ptr<ZRBenchWard>> gWard;

ZRBenchWard &zrWard(int aHistory)
{
    if (!gWard.second || gWard.first != aHistory) {
        gWard.second.reset();
        gWard = {aHistory, std::make_unique<ZRBenchWard>(aHistory)};
    }
    return *gWard.second;
}

void BM_RefreshAfterChange(benchmark::State &aState)
{
    ZRBenchWard &vWard = zrWard(int(aState.range(0)));
    std::vector<double> vMSecs;
    for (auto _ : aState)
        vMSecs.push_back(
            zrTimed(aState, [&] { vWard.FDataModule.FDEventAlerterAlert(QStringLiteral("ZRFB_T_DATE_LIST_AIUD")); }));
    zrReport(aState, "BM_RefreshAfterChange", vMSecs);
}

// The same with a thousand calls on screen: the history's newest thousand opened again, the last
// of the ward's measures (the others want its 13). The first refresh reads them all; the whole
// list is read again once a minute, which the iterations, shorter than that, leave out.
void BM_RefreshAfterChange1000(benchmark::State &aState)
{
    ZRBenchWard &vWard = zrWard(int(aState.range(0)));
    vWard.FDataModule.fdc_Common().zrRun(
        QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='0' WHERE CAL_STATUS='2' AND CAL_ZRID < :FIRST "
                       "ORDER BY CAL_ZRID DESC ROWS 1000"),
        {{QStringLiteral("FIRST"), cFirstPressId}});
    vWard.FDataModule.FDEventAlerterAlert(QStringLiteral("ZRFB_T_DATE_LIST_AIUD"));
    std::vector<double> vMSecs;
    for (auto _ : aState)
        vMSecs.push_back(
            zrTimed(aState, [&] { vWard.FDataModule.FDEventAlerterAlert(QStringLiteral("ZRFB_T_DATE_LIST_AIUD")); }));
    aState.counters["calls"] = double(vWard.FView->zrCallsOnScreen().zrCount());
    zrReport(aState, "BM_RefreshAfterChange1000", vMSecs);
}

// The log's statement alone over the last three days: every row of it, and the first page the
// view reads (newest first through the descending id index).
void BM_LogStatement(benchmark::State &aState)
{
    ZRBenchWard &vWard = zrWard(int(aState.range(0)));
    ZRConnection &vConnection = vWard.FDataModule.fdc_Common();
    const bool vPage = aState.range(1) != 0;
    const QDate vToday = ZRClock::zrNow().date();
    const ZRViewStatements::ZRDayRange vRange = ZRViewStatements::ZRDayRange::zrOf(vToday.addDays(-3), vToday);
    std::vector<double> vMSecs;
    for (auto _ : aState) {
        vMSecs.push_back(zrTimed(aState, [&] {
            auto vQuery = vConnection.NewQuery();
            vQuery->setSQL(ZRViewStatements::zrLogSQL(QString(), vPage ? ZRCallLogModel::zrPageRows : 0));
            vQuery->setParam(QStringLiteral("FROM_TIME"), vRange.FROM_TIME);
            vQuery->setParam(QStringLiteral("TO_TIME"), vRange.TO_TIME);
            vQuery->open();
            benchmark::DoNotOptimize(vQuery->recordCount());
        }));
    }
    zrReport(aState, vPage ? "BM_LogPage" : "BM_LogStatement", vMSecs);
}

void BM_Tick13Blocks(benchmark::State &aState)
{
    ZRBenchWard &vWard = zrWard(int(aState.range(0)));
    std::vector<double> vMSecs;
    for (auto _ : aState)
        vMSecs.push_back(zrTimed(aState, [&] { vWard.FView->oroutine_FlashViewData(); }));
    zrReport(aState, "BM_Tick13Blocks", vMSecs);
}

void BM_Tick13BlocksPainted(benchmark::State &aState)
{
    ZRBenchWard &vWard = zrWard(int(aState.range(0)));
    // Each pass is one second of the running station: its clock moves on and the view's timer
    // fires, so every block shows a new pass time and the flash changes phase.
    ZRTestClock vClock(ZRClock::zrNow());
    auto *vTimer = vWard.FView->findChild<QTimer *>(QStringLiteral("Timer_UpdateViewData"));
    std::vector<double> vMSecs;
    for (auto _ : aState) {
        vClock.zrAdvanceSeconds(1);
        // The paint the event loop makes of what the tick changed: one pass over the window's
        // dirty region.
        vMSecs.push_back(zrTimed(aState, [&] {
            QMetaObject::invokeMethod(vTimer, "timeout");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }));
    }
    zrReport(aState, "BM_Tick13BlocksPainted", vMSecs);
}

// The other station: a process of its own that opens calls one after another on the same
// server, printing when each commit returned; this view notes when it holds each one.
void BM_OtherStationToView(benchmark::State &aState)
{
    ZRBenchWard &vWard = zrWard(int(aState.range(0)));
    for (auto _ : aState) {
        QProcess vPresser;
        vPresser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        std::map<qint64, qint64> vCommitted;
        std::map<qint64, qint64> vSeen;
        QObject::connect(&vPresser, &QProcess::readyReadStandardOutput, [&] {
            while (vPresser.canReadLine()) {
                const QList<QByteArray> vParts = vPresser.readLine().trimmed().split(' ');
                if (vParts.size() == 2)
                    vCommitted[vParts.at(0).toLongLong()] = vParts.at(1).toLongLong();
            }
        });
        vPresser.start(QCoreApplication::applicationFilePath(), {cPresser, vWard.zrDatabase()});
        QElapsedTimer vRunning;
        vRunning.start();
        while (vPresser.state() != QProcess::NotRunning || vPresser.bytesAvailable() > 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            const qint64 vNow = zrWallMicros();
            for (const ZRCallRow &vCall : vWard.FView->zrCallsOnScreen())
                if (vCall.CAL_ZRID >= cFirstPressId && !vSeen.count(vCall.CAL_ZRID))
                    vSeen[vCall.CAL_ZRID] = vNow;
            if (vRunning.elapsed() > 120000)
                break;
        }
        vPresser.waitForFinished(5000);
        std::vector<double> vMSecs;
        for (const auto &[vId, vAt] : vCommitted) {
            const auto vShown = vSeen.find(vId);
            if (vShown != vSeen.end())
                vMSecs.push_back(double(std::max<qint64>(0, vShown->second - vAt)) / 1000.0);
        }
        aState.SetIterationTime(1);
        aState.counters["calls"] = double(vMSecs.size());
        zrReport(aState, "BM_OtherStationToView", vMSecs);
    }
}

// The other station's part: cPresses calls of the ward's first bell, each committed with the
// call event and completed (final) before the next, 50 ms apart.
int zrCommitCalls(const QString &aDatabase)
{
    ZRConnection vConnection;
    vConnection.zrAttach(zrServerParams(aDatabase));
    for (int i = 0; i < cPresses; ++i) {
        const qint64 vId = cFirstPressId + i;
        const QString vTime = ZRClock::zrNow().toString(QStringLiteral("yy-MM-dd hh:mm:ss"));
        vConnection.zrStartTransaction();
        vConnection.zrRun(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='2' WHERE CAL_ZRID=:ID"),
                          {{QStringLiteral("ID"), vId - 1}});
        zrInsertCall(vConnection, vId, vTime,
                     {{"CAL_BELL_CHIP", "B00014"}, {"CAL_DISPLAY1", "Room 414"}, {"CAL_DISPLAY2", " bed 3"}});
        vConnection.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
        std::printf("%lld %lld\n", static_cast<long long>(vId), static_cast<long long>(zrWallMicros()));
        std::fflush(stdout);
        QThread::msleep(50);
    }
    vConnection.zrDisconnect();
    return 0;
}

// History by history, every measure of one ward before the next ward is made.
void zrRegister()
{
    for (const int vHistory : {0, 100000, 1000000}) {
        const auto vAdd = [vHistory](const char *aName, void (*aFunction)(benchmark::State &), int aIterations) {
            return benchmark::RegisterBenchmark(aName, aFunction)
                ->Arg(vHistory)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(aIterations);
        };
        vAdd("BM_RefreshAfterChange", BM_RefreshAfterChange, 30);
        for (const int vPage : {0, 1})
            benchmark::RegisterBenchmark("BM_LogStatement", BM_LogStatement)
                ->Args({vHistory, vPage})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
        vAdd("BM_Tick13Blocks", BM_Tick13Blocks, 100);
        vAdd("BM_Tick13BlocksPainted", BM_Tick13BlocksPainted, 1000);
        vAdd("BM_OtherStationToView", BM_OtherStationToView, 1);
        if (vHistory == 1000000)
            vAdd("BM_RefreshAfterChange1000", BM_RefreshAfterChange1000, 30);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == cPresser) {
        QCoreApplication vApplication(argc, argv);
        return zrCommitCalls(QString::fromLocal8Bit(argv[2]));
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication vApplication(argc, argv);
    ZRFormats::zrInstall();
    if (!ZRBenchFigures::zrServerAnswers()) {
        std::printf("bench_views: no private Firebird server (STATION_FB_PORT); start scripts/firebird-server and "
                    "export the lines of its env command. Nothing measured.\n");
        return 0;
    }
    zrRegister();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWard.second.reset();

    std::printf("\nStack view (median / p99 in ms; goals: refresh <= 10, tick <= 5, other station <= 100 p99):\n");
    for (const int vHistory : {0, 100000, 1000000}) {
        const auto zrFigure = [vHistory](const std::string &aName) {
            return ZRBenchFigures::zrFigure(aName, vHistory);
        };
        const auto vRefresh = zrFigure("BM_RefreshAfterChange");
        const auto vTick = zrFigure("BM_Tick13Blocks");
        const auto vPainted = zrFigure("BM_Tick13BlocksPainted");
        const auto vOther = zrFigure("BM_OtherStationToView");
        const auto vLog = zrFigure("BM_LogStatement");
        const auto vLogPage = zrFigure("BM_LogPage");
        std::printf("  history %7d: refresh %.2f / %.2f, tick %.2f / %.2f, tick painted %.2f / %.2f, "
                    "other station to view %.2f / %.2f; log alone %.2f, its first page %.2f\n",
                    vHistory, vRefresh.first, vRefresh.second, vTick.first, vTick.second, vPainted.first,
                    vPainted.second, vOther.first, vOther.second, vLog.first, vLogPage.first);
    }
    const auto vThousand = ZRBenchFigures::zrFigure("BM_RefreshAfterChange1000", 1000000);
    std::printf("  history 1000000, 1 000 calls on screen: refresh %.2f / %.2f\n", vThousand.first, vThousand.second);
    return 0;
}
