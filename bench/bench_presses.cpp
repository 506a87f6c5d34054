// Whether a running station keeps up with a burst of distinct bells: the receiver simulator on a
// pseudo-terminal sends 80 presses a second, each of a bell without a call yet, while 1 000 calls
// are open; the receiver link, the call engine, the data module and a view that reads its calls
// once after each commit (as the headless station's does) handle them on the main thread. Prints
// how many were handled at what rate, the time one press took from its frame to its call on
// screen, and how far the station fell behind the simulator.
// Needs the private server (STATION_FB_PORT, STATION_FB_PASSWORD of scripts/firebird-server env).
#include "ZRBenchFigures.h"
#include "ZRSimThread.h"

#include "common/ZRStationFolder.h"
#include "engine/BellKeys.h"
#include "engine/calls/ZRAccount.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/calls/ZRCallScreen.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "engine/sound/ZRRecordingSoundOutput.h"
#include "store/ZRConnection.h"
#include "store/ZRDataModule.h"
#include "store/ZRSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int cOpenCalls = 1000;
constexpr int cRate = 80;   // presses a second
constexpr int cSeconds = 5; // of pressing
constexpr int cPresses = cRate * cSeconds;
constexpr int cDrainMSecs = 20000;

QString zrChip(int aIndex)
{
    return QStringLiteral("%1").arg(0x100000 + aIndex, 6, 16, QLatin1Char('0')).toUpper();
}

class ZRSilentNotification : public ZRCallNotification
{
public:
    void routine_ShowCallNotification(const QString &, const QString &, const QDateTime &) override {}
};

// Hands each press on and notes when it was done, the view's read after the commit included.
class ZRTimedSink : public ZRBellSink
{
public:
    ZRTimedSink(ZRBellSink &aEngine, const QElapsedTimer &aClock)
        : FEngine(aEngine)
        , FClock(aClock)
    {
    }
    void oroutine_DoBell(const ZRBellPress &aPress) override
    {
        const qint64 vStart = FClock.nsecsElapsed();
        FEngine.oroutine_DoBell(aPress);
        const qint64 vEnd = FClock.nsecsElapsed();
        Took << double(vEnd - vStart) / 1e6;
        Done << double(vEnd) / 1e6;
    }
    QList<double> Took;
    QList<double> Done;

private:
    ZRBellSink &FEngine;
    const QElapsedTimer &FClock;
};

// Every bell of the run and the open calls, written plain in one transaction.
void zrFill(ZRConnection &aConnection)
{
    ZRTransaction vTransaction(aConnection);
    for (int i = 0; i < cOpenCalls + cPresses; ++i) {
        aConnection.zrRun(
            QStringLiteral(
                "INSERT INTO T_BELL (BEL_ZRID, BEL_CHIP, BEL_KEY, BEL_KEY16, BEL_GROUP, BEL_TYPE, BEL_PAIRCODE,\n"
                "  BEL_SECTION, BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, BEL_PC_DISPLAY2,\n"
                "  BEL_COLOR, BEL_SOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT, MAP_ZRID, BEL_MANAGER_NAME,\n"
                "  DEVICE_NO_POWER, DEVICE_LOW_BATTERY)\n"
                "VALUES (GEN_ID(GEN_COMMON4, 1), :CHIP, ' 1', '14', :CHIP, '1', ' 1', '', 'O', 'X', '',\n"
                "  :DISPLAY, '', 'clRed', 'call.wav', 0, 0, 0, 0, 0, '', '0', '0')"),
            {{QStringLiteral("CHIP"), zrChip(i)}, {QStringLiteral("DISPLAY"), QStringLiteral("Room %1").arg(i)}});
    }
    for (int i = 0; i < cOpenCalls; ++i) {
        aConnection.zrRun(
            QStringLiteral(
                "INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION,\n"
                "  CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME,\n"
                "  CAL_RECEIVE_TIME, CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME,\n"
                "  CAL_COMPLETE_USER, CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY,\n"
                "  CAL_COMPLETE_BELL_DISPLAY1, CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01,\n"
                "  CAL_CALVETRA_SECTION02, CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05)\n"
                "VALUES (GEN_ID(GEN_COMMON8, 1), :CHIP, '14', '0', '', '26-12-31 08:00:00', '', :DISPLAY, '',\n"
                "  '26-12-31 08:00:00', '', '', '0', '', '', '', '', '', '', '', '', '', '', '', '')"),
            {{QStringLiteral("CHIP"), zrChip(i)}, {QStringLiteral("DISPLAY"), QStringLiteral("Room %1").arg(i)}});
    }
    vTransaction.zrCommit();
}

double zrAt(std::vector<double> aValues, double aQuantile)
{
    if (aValues.empty())
        return 0;
    std::sort(aValues.begin(), aValues.end());
    return aValues.at(std::min(aValues.size() - 1, size_t(double(aValues.size()) * aQuantile)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApplication(argc, argv);
    if (!ZRBenchFigures::zrServerAnswers()) {
        std::printf("bench_presses: no private Firebird server (STATION_FB_PORT); start scripts/firebird-server and "
                    "export the lines of its env command. Nothing measured.\n");
        return 0;
    }
    QTemporaryDir vFolder(QDir(qEnvironmentVariable("STATION_FB_DIR", QDir::tempPath())).filePath("presses-XXXXXX"));
    ZRStationFolder::zrSetPath(vFolder.path());
    ZRConnectionParams vParams;
    vParams.Port = qEnvironmentVariableIntValue("STATION_FB_PORT");
    vParams.Password = qEnvironmentVariable("STATION_FB_PASSWORD", QStringLiteral("pelvintox"));
    vParams.Database = QDir(vFolder.path()).absoluteFilePath(QStringLiteral("QUOR_ZAV.FDB"));
    ZRSchema::zrCreateDatabase(vParams);

    ZRDataModule vModule;
    vModule.zrConnect(vParams);
    ZRConnection &vConnection = vModule.fdc_Common();
    zrFill(vConnection);

    ZRCallSettings vSettings;
    ZRAccount vAccount;
    ZRSoundList vSounds;
    ZRRecordingSoundOutput vOutput;
    ZRSoundPlayer vPlayer(vOutput);
    ZRSilentNotification vNotification;
    ZRQueryCallView vView(vConnection, [&vSettings] { return vSettings; });
    ZRCallEngine vEngine(
        vConnection, [&vSettings] { return vSettings; }, vAccount, vSounds, vPlayer);
    vEngine.zrSetView(&vView);
    vEngine.zrSetNotification(&vNotification);
    ZRRefreshHooks vHooks;
    vHooks.RefreshCalls = [&vView] { vView.zrRefresh(); };
    vHooks.RefreshChangedCalls = [&vView](const QList<qint64> &aCAL_ZRIDs) { vView.zrRefreshCalls(aCAL_ZRIDs); };
    vModule.zrSetRefreshHooks(vHooks);
    vModule.zrRegisterEvents();
    std::vector<double> vReads;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer vRead;
        vRead.start();
        vView.zrRefresh();
        vReads.push_back(double(vRead.nsecsElapsed()) / 1e6);
    }

    QElapsedTimer vClock;
    vClock.start();
    ZRTimedSink vSink(vEngine.zrLifeCycle(), vClock);
    ZRSimThread vSim;
    const QString vPath = vSim.zrPath();
    ZRReceiverLink vLink({[] { return QStringLiteral("1"); }, [] { return 0; }, [vPath] { return vPath; }});
    vLink.zrSetAnswerWaitMSecs(2000);
    vLink.zrSetKeyList(zrBuildKeyList());
    vLink.zrSetBellSink(&vSink);
    vLink.OpenReceiverPort();
    if (!vLink.zrIsConnected()) {
        std::printf("bench_presses: the receiver link did not open the simulator's line\n");
        return 1;
    }

    // The simulator presses on a steady beat, whatever the station does.
    std::vector<double> vSent;
    QTimer vBeat;
    vBeat.setTimerType(Qt::PreciseTimer);
    vBeat.setInterval(1);
    int vNext = 0;
    const double vStart = double(vClock.nsecsElapsed()) / 1e6;
    QObject::connect(&vBeat, &QTimer::timeout, [&] {
        const double vNow = double(vClock.nsecsElapsed()) / 1e6;
        // Every press that is due by now, each at its own time of the beat.
        while (vNext < cPresses && vStart + vNext * 1000.0 / cRate <= vNow) {
            vSent.push_back(vStart + vNext * 1000.0 / cRate);
            vSim.zrCommandLater(QStringLiteral("press %1 14").arg(zrChip(cOpenCalls + vNext)));
            ++vNext;
        }
        if (vNext >= cPresses)
            vBeat.stop();
    });
    vBeat.start();
    QElapsedTimer vWait;
    vWait.start();
    while (vSink.Done.size() < cPresses && vWait.elapsed() < cSeconds * 1000 + cDrainMSecs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    vLink.zrStop();

    const int vHandled = int(vSink.Done.size());
    std::vector<double> vTook(vSink.Took.begin(), vSink.Took.end());
    std::vector<double> vLag;
    for (int i = 0; i < vHandled && i < int(vSent.size()); ++i)
        vLag.push_back(vSink.Done.at(i) - vSent.at(size_t(i)));
    const double vSpan = vHandled > 0 ? (vSink.Done.last() - vStart) / 1000.0 : 0;
    const int vOnScreen = vView.zrCallsOnScreen().zrCount();
    std::printf("bench_presses: %d distinct presses a second for %d s over %d open calls\n", cRate, cSeconds,
                cOpenCalls);
    std::printf("  handled %d of %d presses in %.2f s (%.1f a second); %d calls on screen at the end\n", vHandled,
                cPresses, vSpan, vSpan > 0 ? vHandled / vSpan : 0.0, vOnScreen);
    std::printf("  the whole list of %d open calls read once: median %.2f ms\n", cOpenCalls, zrAt(vReads, 0.5));
    std::printf("  one press, frame to its call on screen: median %.2f ms, p99 %.2f ms\n", zrAt(vTook, 0.5),
                zrAt(vTook, 0.99));
    std::printf("  behind the simulator: median %.2f ms, p99 %.2f ms, last %.2f ms\n", zrAt(vLag, 0.5),
                zrAt(vLag, 0.99), vLag.empty() ? 0.0 : vLag.back());
    std::printf("  keeps up with %d a second: %s\n", cRate,
                vHandled == cPresses && zrAt(vLag, 0.99) < 1000.0 / cRate * 10 ? "yes" : "no");
    return 0;
}
