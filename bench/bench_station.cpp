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
#include "ZRBenchStations.h"

#include "store/ZRConnection.h"
#include "store/ZREventListener.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace ZRBenchStations;

namespace {

constexpr int cOpenCalls = 1000;
constexpr int cLatencyPresses = 60;
constexpr int cRateSeconds = 5;
constexpr int cHttpPresses = 200;
const int cRates[] = {20, 40, 80, 160};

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
    const QString vReceiver = vRoot.filePath(QStringLiteral("receiver"));
    const QString vDatabase = QDir(vRoot.filePath(QStringLiteral("home"))).absoluteFilePath("data/QUOR_ZAV.FDB");
    const ZRBenchHome vHome(vRoot.path(), QString(), vDatabase, vReceiver);
    const int vHttpPort = vHome.zrHttpPort();
    const ZRConnectionParams vParams = zrServerParams(vDatabase);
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

    ZRBenchHosting vHosting(vHome, vReceiver, aDesktop);
    if (!vHosting.zrRunning())
        return vFigures;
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
            vHosting.zrPress(zrChip(vNextBell++));
            if (!zrWaitFor([&] { return vAlerts > vBefore; }, 10000)) {
                zrPrint(QStringLiteral("  a press made no call within 10 s; the station said:\n") +
                        vHosting.zrStation().zrOutput().right(2000));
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
            vHosting.zrPress(zrChip(vNextBell++));
        }
        zrWaitFor([&] { return vWard.zrCount(QStringLiteral("CAL_STATUS = '0'")) >= vFirst + vPresses; }, 60000);
        const qint64 vHandled = vWard.zrCount(QStringLiteral("CAL_STATUS = '0'")) - vFirst;
        vFigures.Sustained.emplace_back(vRate,
                                        double(vHandled) * 1000.0 / double(std::max<qint64>(1, vClock.elapsed())));
    }

    // HTTP presses as a field device sends them, one after another.
    httplib::Client vDevice("127.0.0.1", vHttpPort);
    vDevice.set_keep_alive(true);
    // As curl and the phones' HTTP stacks send: without it the request's body waits for the
    // server's delayed acknowledgement of its headers (40 ms on Linux).
    vDevice.set_tcp_nodelay(true);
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
    const int vHistory = zrArgument(vArguments, QStringLiteral("--history"), 1000000);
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
