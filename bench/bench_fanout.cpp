// One hosting station and ten client stations (the station programs themselves, headless) on
// one private server: each press on the hosting station's receiver makes a call there, and each
// client's view reads it on that commit's event. A client station prints what its view holds
// whenever that changes ("Calls on screen: ..."); the time a client said it holds the call is
// the time its view held it. Prints, over all clients, the time from the press's frame and from
// its commit's event (as an attachment of this program sees it) to each client's view holding
// the call: median and p99, the slowest client's median, and the presses some client never
// showed within 5 s.
// Usage: bench_fanout [--clients N] [--presses N] [--history N]   (default 10, 100, 100 000)
// Needs the private server (STATION_FB_PORT, STATION_FB_PASSWORD of scripts/firebird-server env).
#include "ZRBenchFigures.h"
#include "ZRBenchStations.h"

#include "store/ZREventListener.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace ZRBenchStations;

namespace {

// The loopback under a second name: the station takes 127.0.0.1 and localhost for its own
// machine, and a client station must see the database as another machine's.
const QString cClientServer = QStringLiteral("127.1");
constexpr int cSeenWithinMSecs = 5000;

// One client station and when its view first held each press's call.
struct ZRClient
{
    std::unique_ptr<ZRBenchHome> Home;
    std::unique_ptr<ZRBenchProcess> Station;
    std::map<int, qint64> Seen; // press -> nanoseconds of the run's clock
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApplication(argc, argv);
    if (!ZRBenchFigures::zrServerAnswers()) {
        zrPrint(QStringLiteral("bench_fanout: no private Firebird server (STATION_FB_PORT); start "
                               "scripts/firebird-server and export the lines of its env command. Nothing measured."));
        return 0;
    }
    const QStringList vArguments = QCoreApplication::arguments();
    const int vClientCount = zrArgument(vArguments, QStringLiteral("--clients"), 10);
    const int vPresses = zrArgument(vArguments, QStringLiteral("--presses"), 100);
    const int vHistory = zrArgument(vArguments, QStringLiteral("--history"), 100000);

    QTemporaryDir vRoot(QDir(qEnvironmentVariable("STATION_FB_DIR", QDir::tempPath())).filePath("fanout-XXXXXX"));
    const QString vReceiver = vRoot.filePath(QStringLiteral("receiver"));
    const QString vHostRoot = vRoot.filePath(QStringLiteral("host"));
    const QString vDatabase =
        QDir(QDir(vHostRoot).filePath(QStringLiteral("home"))).absoluteFilePath("data/QUOR_ZAV.FDB");
    const ZRBenchHome vHostHome(vHostRoot, QString(), vDatabase, vReceiver);
    QElapsedTimer vSetup;
    vSetup.start();
    ZRBenchWard vWard(zrServerParams(vDatabase), cFewOpen + vPresses, vHistory);
    zrPrint(QStringLiteral("ward: %1 bells, %2 calls of history, %3 open, made in %4 s")
                .arg(cFewOpen + vPresses)
                .arg(vHistory)
                .arg(cFewOpen)
                .arg(double(vSetup.elapsed()) / 1000.0, 0, 'f', 1));

    ZRBenchHosting vHosting(vHostHome, vReceiver, false);
    if (!vHosting.zrRunning())
        return 0;

    QElapsedTimer vClock;
    vClock.start();
    int vPending = -1; // the press whose call the clients are waiting for
    const QString vShown = QStringLiteral("Calls on screen: ");
    std::vector<ZRClient> vClients(size_t(std::max(0, vClientCount)));
    for (size_t i = 0; i < vClients.size(); ++i) {
        ZRClient &vClient = vClients[i];
        vClient.Home = std::make_unique<ZRBenchHome>(vRoot.filePath(QStringLiteral("client%1").arg(i)), cClientServer,
                                                     vDatabase, QString());
        vClient.Station = std::make_unique<ZRBenchProcess>(
            vClient.Home->zrEnvironment(), QStringLiteral(STATION_PATH),
            QStringList{QStringLiteral("--headless"), QStringLiteral("--home"), vClient.Home->zrHome()});
        vClient.Station->zrSetLineHook([&vClient, &vPending, &vClock, &vShown](const QString &aLine) {
            const qsizetype vAt = aLine.indexOf(vShown);
            if (vPending < 0 || vAt < 0 || vClient.Seen.count(vPending))
                return;
            if (aLine.indexOf(QStringLiteral("Room %1 (").arg(cFewOpen + vPending), vAt) >= 0)
                vClient.Seen[vPending] = vClock.nsecsElapsed();
        });
    }
    for (size_t i = 0; i < vClients.size(); ++i) {
        // Its view's first read says what it shows.
        if (!vClients[i].Station->zrWaitForOutput(vShown)) {
            zrPrint(QStringLiteral("client station %1 did not start:\n").arg(i) + vClients[i].Station->zrOutput());
            return 0;
        }
        vClients[i].Station->zrForgetOutput();
    }
    zrPrint(QStringLiteral("1 hosting station and %1 client stations running").arg(vClients.size()));

    ZRConnection vWatcher;
    vWatcher.zrAttach(zrServerParams(vDatabase));
    ZREventListener vEvents;
    qint64 vEventAt = 0;
    QObject::connect(&vEvents, &ZREventListener::zrAlert,
                     [&vEventAt, &vClock](const QString &) { vEventAt = vClock.nsecsElapsed(); });
    vEvents.zrStart(vWatcher, {QStringLiteral("ZRFB_T_DATE_LIST_AIUD")});
    zrWaitFor([&] { return vEvents.zrIsReady(); }, 10000);

    std::vector<double> vFromPress;
    std::vector<double> vFromCommit;
    std::vector<std::vector<double>> vByClient(vClients.size());
    int vUnseen = 0;
    for (int vPress = 0; vPress < vPresses; ++vPress) {
        vEventAt = 0;
        const qint64 vSent = vClock.nsecsElapsed();
        vPending = vPress;
        vHosting.zrPress(zrChip(cFewOpen + vPress));
        const auto vAllSeen = [&] {
            return std::all_of(vClients.begin(), vClients.end(),
                               [vPress](const ZRClient &aClient) { return aClient.Seen.count(vPress) > 0; });
        };
        if (!zrWaitFor(vAllSeen, cSeenWithinMSecs))
            ++vUnseen;
        zrWaitFor([&] { return vEventAt > 0; }, 1000);
        for (size_t i = 0; i < vClients.size(); ++i) {
            const auto vSeen = vClients[i].Seen.find(vPress);
            if (vSeen == vClients[i].Seen.end())
                continue;
            const double vMSecs = double(vSeen->second - vSent) / 1e6;
            vFromPress.push_back(vMSecs);
            vByClient[i].push_back(vMSecs);
            if (vEventAt > 0)
                vFromCommit.push_back(double(vSeen->second - vEventAt) / 1e6);
        }
        // The next press once this one has settled everywhere.
        zrWaitFor([] { return false; }, 50);
    }
    vPending = -1;
    vEvents.zrStop();

    double vSlowest = 0;
    for (const std::vector<double> &vClient : vByClient)
        vSlowest = std::max(vSlowest, zrAt(vClient, 0.5));
    zrPrint(QStringLiteral("press on the hosting station to each client's view holding the call (%1 clients, "
                           "goal p99 <= 100 ms):")
                .arg(vClients.size()));
    zrPrint(QStringLiteral("  from the press's frame: ") + zrFigures(vFromPress, QStringLiteral("views")));
    zrPrint(QStringLiteral("  from its commit's event: ") + zrFigures(vFromCommit, QStringLiteral("views")));
    zrPrint(QStringLiteral("  slowest client's median from the frame: %1 ms; presses not shown by every client "
                           "within %2 s: %3 of %4")
                .arg(vSlowest, 0, 'f', 2)
                .arg(cSeenWithinMSecs / 1000)
                .arg(vUnseen)
                .arg(vPresses));
    return 0;
}
