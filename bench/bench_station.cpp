// What the station people run does with a ward's traffic: the station program itself (headless,
// or the desktop station on an offscreen display), its database on the private server with
// 1 000 000 calls of history, the receiver simulator on a pseudo-terminal, the web monitor on with
// one display reading its event stream. Prints, for each mode:
//   - the press latency (frame written to the receiver until its commit's event reaches another
//     attachment) with 10 open calls and with 1 000, and their ratio;
//   - the sustained presses a second at rising offered rates;
//   - the HTTP press latency (request until answer) with 1 000 open calls, with the display and
//     with no display connected.
// Usage: bench_station [--desktop|--headless] [--history N]   (default: both modes, 1 000 000)
// Needs the private server (STATION_FB_PORT, STATION_FB_PASSWORD of scripts/firebird-server env).
#include "ZRBenchFigures.h"

#include "store/ZRConnection.h"
#include "store/ZREventListener.h"
#include "store/ZRSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int cOpenCalls = 1000;
constexpr int cFewOpen = 10;
constexpr int cLatencyPresses = 60;
constexpr int cRateSeconds = 5;
constexpr int cHttpPresses = 200;
const int cRates[] = {20, 40, 80, 160};
const QString cMonitorKey = QStringLiteral("bench-monitor-key");

void zrPrint(const QString &aText)
{
    std::fputs((aText + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QString zrChip(int aIndex)
{
    return QStringLiteral("%1").arg(0x200000 + aIndex, 6, 16, QLatin1Char('0')).toUpper();
}

int zrFreePort()
{
    QTcpServer vServer;
    return vServer.listen(QHostAddress::LocalHost) ? vServer.serverPort() : 0;
}

void zrWriteFile(const QString &aPath, const QString &aText)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QFile vFile(aPath);
    if (vFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        vFile.write(aText.toUtf8());
}

// Waits in the event loop until aDone answers true or aMSecs pass; answers aDone().
template <typename F> bool zrWaitFor(F aDone, int aMSecs)
{
    QElapsedTimer vClock;
    vClock.start();
    // Wakes the loop often enough to look, without spinning.
    QTimer vTick;
    vTick.start(1);
    while (!aDone()) {
        if (vClock.elapsed() > aMSecs)
            return aDone();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double zrAt(std::vector<double> aValues, double aQuantile)
{
    if (aValues.empty())
        return 0;
    std::sort(aValues.begin(), aValues.end());
    return aValues.at(std::min(aValues.size() - 1, size_t(double(aValues.size()) * aQuantile)));
}

QString zrFigures(const std::vector<double> &aMSecs)
{
    return QStringLiteral("median %1 ms, p99 %2 ms (%3 presses)")
        .arg(zrAt(aMSecs, 0.5), 0, 'f', 2)
        .arg(zrAt(aMSecs, 0.99), 0, 'f', 2)
        .arg(aMSecs.size());
}

const QString cCallColumns = QStringLiteral(
    "CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION, CAL_CALL_TIME, CAL_RECALL_TIME, "
    "CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME, CAL_RECEIVE_TIME, CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, "
    "CAL_COMPLETE_TIME, CAL_COMPLETE_USER, CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, "
    "CAL_COMPLETE_BELL_DISPLAY1, CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02, "
    "CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05");

// The ward's database: aBells call keys, aHistory completed calls older than today (lower ids,
// as a station gives them), and the first cFewOpen calls open.
class ZRBenchWard
{
public:
    ZRBenchWard(const ZRConnectionParams &aParams, int aBells, int aHistory)
    {
        ZRSchema::zrCreateDatabase(aParams);
        FConnection.zrAttach(aParams);
        {
            ZRTransaction vTransaction(FConnection);
            for (int i = 0; i < aBells; ++i)
                FConnection.zrRun(
                    QStringLiteral(
                        "INSERT INTO T_BELL (BEL_ZRID, BEL_CHIP, BEL_KEY, BEL_KEY16, BEL_GROUP, BEL_TYPE, "
                        "BEL_PAIRCODE, BEL_SECTION, BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, "
                        "BEL_PC_DISPLAY2, BEL_COLOR, BEL_SOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT, MAP_ZRID, "
                        "BEL_MANAGER_NAME, DEVICE_NO_POWER, DEVICE_LOW_BATTERY) VALUES (GEN_ID(GEN_COMMON4, 1), "
                        ":CHIP, '1', '14', :CHIP, '1', '1', '', 'O', 'X', '', :DISPLAY, '', 'clRed', '', 0, 0, 0, "
                        "0, 0, '', '0', '0')"),
                    {{QStringLiteral("CHIP"), zrChip(i)},
                     {QStringLiteral("DISPLAY"), QStringLiteral("Room %1").arg(i)}});
            vTransaction.zrCommit();
        }
        constexpr int cBlock = 100000;
        for (int vDone = 0; vDone < aHistory; vDone += cBlock)
            FConnection.zrRun(
                QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T VARCHAR(17); BEGIN\n"
                               "  WHILE (I < %1) DO BEGIN\n"
                               "    T = SUBSTRING(CAST(DATEADD(-(1440 + %2 + :I) MINUTE TO CAST('NOW' AS TIMESTAMP)) "
                               "AS VARCHAR(24)) FROM 3 FOR 17);\n"
                               "    INSERT INTO T_DATE_LIST (%3) VALUES (%4 - %2 - :I, '%5', '14', '2', '', :T, '', "
                               "'Room 1', '', :T, '', '', '0', :T, '', '', '', '', '', '', '', '', '', '', '');\n"
                               "    I = I + 1;\n"
                               "  END\n"
                               "END")
                    .arg(std::min(cBlock, aHistory - vDone))
                    .arg(vDone)
                    .arg(cCallColumns)
                    .arg(aHistory)
                    .arg(zrChip(0)),
                {}, false);
        FConnection.zrRun(QStringLiteral("ALTER SEQUENCE GEN_COMMON8 RESTART WITH %1").arg(aHistory + 1), {}, false);
        zrOpenCalls(0, cFewOpen, false);
    }

    ZRConnection &zrConnection() { return FConnection; }

    // Opens the calls of bells [aFrom, aTo) as the station would have, and tells the stations.
    void zrOpenCalls(int aFrom, int aTo, bool aAnnounce)
    {
        ZRTransaction vTransaction(FConnection);
        for (int i = aFrom; i < aTo; ++i)
            FConnection.zrRun(QStringLiteral("INSERT INTO T_DATE_LIST (%1) VALUES (GEN_ID(GEN_COMMON8, 1), :CHIP, "
                                             "'14', '0', '', :T, '', :DISPLAY, '', :T, '', '', '0', '', '', '', '', "
                                             "'', '', '', '', '', '', '', '')")
                                  .arg(cCallColumns),
                              {{QStringLiteral("CHIP"), zrChip(i)},
                               {QStringLiteral("DISPLAY"), QStringLiteral("Room %1").arg(i)},
                               {QStringLiteral("T"), QDateTime::currentDateTime().toString("yy-MM-dd hh:mm:ss")}});
        if (aAnnounce)
            FConnection.zrRun(QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'ZRFB_T_DATE_LIST_AIUD'; END"), {},
                              false);
        vTransaction.zrCommit();
    }

    qint64 zrCount(const QString &aWhere)
    {
        return FConnection.zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST WHERE ") + aWhere)
            .Rows.first()
            .value(0)
            .toLongLong();
    }

private:
    ZRConnection FConnection;
};

// A program of the run with its merged output kept.
class ZRBenchProcess
{
public:
    ZRBenchProcess(const QProcessEnvironment &aEnvironment, const QString &aProgram, const QStringList &aArguments)
    {
        FProcess.setProcessEnvironment(aEnvironment);
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(aProgram, aArguments);
    }
    ~ZRBenchProcess()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.terminate();
            if (!FProcess.waitForFinished(120000))
                FProcess.kill();
        }
    }
    QString zrOutput()
    {
        FOutput += QString::fromUtf8(FProcess.readAll());
        return FOutput;
    }
    bool zrWaitForOutput(const QString &aText, int aMSecs = 120000)
    {
        return zrWaitFor([&] { return zrOutput().contains(aText) || FProcess.state() == QProcess::NotRunning; },
                         aMSecs) &&
               zrOutput().contains(aText);
    }
    void zrWrite(const QString &aLine) { FProcess.write((aLine + QLatin1Char('\n')).toUtf8()); }
    qint64 zrPid() const { return FProcess.processId(); }

private:
    QProcess FProcess;
    QString FOutput;
};

// One corridor display reading the monitor's event stream until the run ends.
class ZRMonitorReader
{
public:
    explicit ZRMonitorReader(int aPort)
        : FThread([this, aPort] {
            httplib::Client vClient("127.0.0.1", aPort);
            vClient.set_read_timeout(std::chrono::seconds(30));
            while (!FStop) {
                vClient.Get(("/monitor/events?key=" + cMonitorKey.toStdString()).c_str(),
                            [this](const char *, size_t aLength) {
                                FBytes += qint64(aLength);
                                return !FStop.load();
                            });
            }
        })
    {
    }
    ~ZRMonitorReader()
    {
        FStop = true;
        FThread.join();
    }
    qint64 zrBytes() const { return FBytes; }

private:
    std::atomic<bool> FStop{false};
    std::atomic<qint64> FBytes{0};
    std::thread FThread;
};

struct ZRModeFigures
{
    std::vector<double> FewOpen;
    std::vector<double> ManyOpen;
    std::vector<std::pair<int, double>> Sustained;
    std::vector<double> Http;
    std::vector<double> HttpNoDisplay;
};

// Measures one station program on a ward of its own.
ZRModeFigures zrMeasure(bool aDesktop, int aHistory)
{
    ZRModeFigures vFigures;
    QTemporaryDir vRoot(QDir(qEnvironmentVariable("STATION_FB_DIR", QDir::tempPath())).filePath("station-XXXXXX"));
    const QString vHome = vRoot.filePath(QStringLiteral("home"));
    for (const char *vSub : {"home/data", "tmp", "config/SOFTWARE/Microsoft/Windows", "lock", "user"})
        QDir(vRoot.path()).mkpath(QString::fromLatin1(vSub));
    const int vHttpPort = zrFreePort();
    ZRConnectionParams vParams;
    vParams.Port = qEnvironmentVariableIntValue("STATION_FB_PORT");
    vParams.Password = qEnvironmentVariable("STATION_FB_PASSWORD", QStringLiteral("pelvintox"));
    vParams.Database = QDir(vHome).absoluteFilePath(QStringLiteral("data/QUOR_ZAV.FDB"));
    int vRateBells = 0;
    for (int vRate : cRates)
        vRateBells += vRate * cRateSeconds;
    const int vBells = cOpenCalls + 2 * cLatencyPresses + vRateBells + 2 * cHttpPresses;

    QElapsedTimer vSetup;
    vSetup.start();
    ZRBenchWard vWard(vParams, vBells, aHistory);
    zrPrint(QStringLiteral("  ward: %1 bells, %2 calls of history, made in %3 s")
                .arg(vBells)
                .arg(aHistory)
                .arg(double(vSetup.elapsed()) / 1000.0, 0, 'f', 1));

    const QString vReceiver = vRoot.filePath(QStringLiteral("receiver"));
    zrWriteFile(QDir(vHome).filePath(QStringLiteral("data/CONFIG.ini")),
                QStringLiteral("[Etc]\nDataBaseServerIP=127.0.0.1\nComPortName=%1\n").arg(vReceiver));
    zrWriteFile(QDir(vHome).filePath(QStringLiteral("data/INSTALLATION.ini")),
                QStringLiteral("[Installation]\nDataBasePassword=%1\nDataBaseServerPort=%2\nHttpServerPort=%3\n"
                               "MonitorKey=%4\n")
                    .arg(vParams.Password)
                    .arg(vParams.Port)
                    .arg(vHttpPort)
                    .arg(cMonitorKey));
    // The desktop's first start signs in locally without asking.
    zrWriteFile(vRoot.filePath(QStringLiteral("config/SOFTWARE/Microsoft/Windows/VDN.conf")),
                QStringLiteral("[General]\nlid=quor_local\n"));
    QProcessEnvironment vEnv = QProcessEnvironment::systemEnvironment();
    vEnv.insert(QStringLiteral("TMPDIR"), vRoot.filePath(QStringLiteral("tmp")));
    vEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), vRoot.filePath(QStringLiteral("config")));
    vEnv.insert(QStringLiteral("FIREBIRD_LOCK"), vRoot.filePath(QStringLiteral("lock")));
    vEnv.insert(QStringLiteral("HOME"), vRoot.filePath(QStringLiteral("user")));
    vEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    ZRBenchProcess vSim(vEnv, QStringLiteral(BELLSIM_PATH), {QStringLiteral("--link"), vReceiver});
    if (!vSim.zrWaitForOutput(QStringLiteral("receiver on "))) {
        zrPrint(QStringLiteral("  the receiver simulator did not start: ") + vSim.zrOutput());
        return vFigures;
    }
    QStringList vArguments{QStringLiteral("--home"), vHome};
    if (!aDesktop)
        vArguments.prepend(QStringLiteral("--headless"));
    ZRBenchProcess vStation(vEnv, QStringLiteral(STATION_PATH), vArguments);
    if (!vStation.zrWaitForOutput(QStringLiteral("Receiver: ") + vReceiver)) {
        zrPrint(QStringLiteral("  the station did not start:\n") + vStation.zrOutput());
        return vFigures;
    }
    auto vDisplay = std::make_unique<ZRMonitorReader>(vHttpPort);

    ZRConnection vWatcher;
    vWatcher.zrAttach(vParams);
    ZREventListener vEvents;
    int vAlerts = 0;
    QObject::connect(&vEvents, &ZREventListener::zrAlert, [&vAlerts](const QString &) { ++vAlerts; });
    vEvents.zrStart(vWatcher, {QStringLiteral("ZRFB_T_DATE_LIST_AIUD")});
    zrWaitFor([&] { return vEvents.zrIsReady(); }, 10000);

    int vNextBell = cOpenCalls;
    // One press at a time: frame written until its commit's event arrived here.
    const auto vLatency = [&](std::vector<double> &aInto) {
        for (int i = 0; i < cLatencyPresses; ++i) {
            const int vBefore = vAlerts;
            QElapsedTimer vClock;
            vClock.start();
            vSim.zrWrite(QStringLiteral("press %1 14").arg(zrChip(vNextBell++)));
            if (!zrWaitFor([&] { return vAlerts > vBefore; }, 10000)) {
                zrPrint(QStringLiteral("  a press made no call within 10 s; the station said:\n") +
                        vStation.zrOutput().right(2000));
                return;
            }
            aInto.push_back(double(vClock.nsecsElapsed()) / 1e6);
            zrWaitFor([] { return false; }, 20);
        }
    };
    vLatency(vFigures.FewOpen);
    vWard.zrOpenCalls(cFewOpen, cOpenCalls, true);
    zrWaitFor([] { return false; }, 2000);
    vLatency(vFigures.ManyOpen);

    // Offered rates: presses of new bells, spaced evenly; sustained = handled / time to the last.
    for (int vRate : cRates) {
        const qint64 vFirst = vWard.zrCount(QStringLiteral("CAL_STATUS = '0'"));
        const int vPresses = vRate * cRateSeconds;
        QElapsedTimer vClock;
        vClock.start();
        for (int i = 0; i < vPresses; ++i) {
            const qint64 vDue = qint64(i) * 1000 / vRate;
            zrWaitFor([&] { return vClock.elapsed() >= vDue; }, 2000);
            vSim.zrWrite(QStringLiteral("press %1 14").arg(zrChip(vNextBell++)));
        }
        zrWaitFor([&] { return vWard.zrCount(QStringLiteral("CAL_STATUS = '0'")) >= vFirst + vPresses; }, 60000);
        const qint64 vHandled = vWard.zrCount(QStringLiteral("CAL_STATUS = '0'")) - vFirst;
        vFigures.Sustained.emplace_back(vRate,
                                        double(vHandled) * 1000.0 / double(std::max<qint64>(1, vClock.elapsed())));
    }

    // HTTP presses as a field device sends them, one after another.
    httplib::Client vDevice("127.0.0.1", vHttpPort);
    vDevice.set_keep_alive(true);
    vDevice.set_read_timeout(std::chrono::seconds(30));
    const auto vHttp = [&](std::vector<double> &aInto) {
        for (int i = 0; i < cHttpPresses; ++i) {
            const std::string vBody = QStringLiteral("{\"values\":{\"Keycode\":\"1\",\"Bell chip ID\":\"%1\"}}")
                                          .arg(zrChip(vNextBell++))
                                          .toStdString();
            QElapsedTimer vClock;
            vClock.start();
            const httplib::Result vAnswer = vDevice.Post("/", vBody, "application/json");
            if (vAnswer && vAnswer->status == 200)
                aInto.push_back(double(vClock.nsecsElapsed()) / 1e6);
        }
    };
    vHttp(vFigures.Http);
    zrPrint(QStringLiteral("  the display read %1 bytes of its event stream").arg(vDisplay->zrBytes()));
    // The same presses with the monitor on and nobody watching it.
    vDisplay.reset();
    // The station notices a gone display at its next ping, within 5 s.
    zrWaitFor([] { return false; }, 6000);
    vHttp(vFigures.HttpNoDisplay);
    vEvents.zrStop();
    return vFigures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApplication(argc, argv);
    if (!ZRBenchFigures::zrServerAnswers()) {
        zrPrint(QStringLiteral("bench_station: no private Firebird server (STATION_FB_PORT); start "
                               "scripts/firebird-server and export the lines of its env command. Nothing measured."));
        return 0;
    }
    const QStringList vArguments = QCoreApplication::arguments();
    int vHistory = 1000000;
    if (const qsizetype vAt = vArguments.indexOf(QStringLiteral("--history")); vAt > 0 && vAt + 1 < vArguments.size())
        vHistory = vArguments.at(vAt + 1).toInt();
    QList<bool> vModes{false, true};
    if (vArguments.contains(QStringLiteral("--headless")))
        vModes = {false};
    else if (vArguments.contains(QStringLiteral("--desktop")))
        vModes = {true};

    for (const bool vDesktop : vModes) {
        zrPrint(vDesktop ? QStringLiteral("desktop station (offscreen):") : QStringLiteral("headless station:"));
        const ZRModeFigures vFigures = zrMeasure(vDesktop, vHistory);
        zrPrint(QStringLiteral("  press, %1 open calls: %2").arg(cFewOpen).arg(zrFigures(vFigures.FewOpen)));
        zrPrint(QStringLiteral("  press, %1 open calls: %2").arg(cOpenCalls).arg(zrFigures(vFigures.ManyOpen)));
        const double vFew = zrAt(vFigures.FewOpen, 0.5);
        if (vFew > 0)
            zrPrint(QStringLiteral("  latency ratio %1 / %2 open calls: %3 (goal <= 1.5)")
                        .arg(cOpenCalls)
                        .arg(cFewOpen)
                        .arg(zrAt(vFigures.ManyOpen, 0.5) / vFew, 0, 'f', 2));
        for (const auto &[vRate, vSustained] : vFigures.Sustained)
            zrPrint(
                QStringLiteral("  offered %1 presses/s: sustained %2 presses/s").arg(vRate).arg(vSustained, 0, 'f', 1));
        zrPrint(QStringLiteral("  HTTP press, %1 open calls: %2 (goal p99 <= 50 ms)")
                    .arg(cOpenCalls)
                    .arg(zrFigures(vFigures.Http)));
        zrPrint(QStringLiteral("  HTTP press, %1 open calls, no monitor display: %2")
                    .arg(cOpenCalls)
                    .arg(zrFigures(vFigures.HttpNoDisplay)));
    }
    return 0;
}
