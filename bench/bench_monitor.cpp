// Time from a committed call to its arrival on the web monitor's open event streams, with 1 and
// with 100 streams on loopback (median and p99 over 30 calls). Needs the private server of
// scripts/firebird-server.
#include "ZRTestBell.h"
#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "fixtures/ZRTestSettings.h"
#include "fixtures/ZRTestStation.h"
#include "integration/ZRHttpServer.h"
#include "monitor/ZRWebMonitor.h"
#include "store/ZRConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One display: reads its stream and notes when each marker first arrived.
class ZRDisplay
{
public:
    ZRDisplay(int aPort, const std::string &aKey)
        : FThread([this, aPort, aKey] {
            httplib::Client vClient("127.0.0.1", aPort);
            vClient.set_read_timeout(60, 0);
            vClient.Get(("/monitor/events?key=" + aKey).c_str(), [this](const char *aData, size_t aLength) {
                std::lock_guard vLock(FLock);
                FText.append(aData, aLength);
                for (std::size_t i = FArrived.size(); i < FMarkers.size(); ++i) {
                    if (FText.find(FMarkers[i]) == std::string::npos)
                        break;
                    FArrived.push_back(Clock::now());
                }
                return !FStop;
            });
        })
    {
    }
    ~ZRDisplay()
    {
        FStop = true;
        FThread.join();
    }
    void zrExpect(const std::string &aMarker)
    {
        std::lock_guard vLock(FLock);
        FMarkers.push_back(aMarker);
        FText.clear();
    }
    bool zrArrived(std::size_t aCount, Clock::time_point *aAt)
    {
        std::lock_guard vLock(FLock);
        if (FArrived.size() < aCount)
            return false;
        *aAt = FArrived[aCount - 1];
        return true;
    }
    bool zrConnected()
    {
        std::lock_guard vLock(FLock);
        return FText.find("event: calls") != std::string::npos;
    }

private:
    std::mutex FLock;
    std::string FText;
    std::vector<std::string> FMarkers;
    std::vector<Clock::time_point> FArrived;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

void measure(int aStreams)
{
    ZRTestStation vStation;
    ZRTestDatabase vDatabase;
    const ZRConnectionParams vParams = vDatabase.zrCreate();
    ZRConnection vConnection;
    vConnection.zrAttach(vParams);
    zrInsertTestBell(vConnection, ZRTestBellRow{});
    const ZRTestSettings vSettings;
    const QString vKey = QStringLiteral("bench-key");
    ZRWebMonitor vMonitor(vKey, vParams, vSettings.Settings);
    ZRHttpServerConfig vConfig;
    vConfig.BindAddress = QStringLiteral("127.0.0.1");
    vConfig.Port = 0;
    vConfig.Threads = 8 + ZRMonitorBoard::cMaxStreams;
    vConfig.Limits.ConnectionsPerAddress = ZRMonitorBoard::cMaxStreams + 8; // every display on loopback
    vConfig.Connection = vParams;
    vConfig.Routes << vMonitor.zrRoutes();
    ZRHttpServer vServer;
    vServer.StartHttpServer(vConfig);
    vMonitor.zrStart();

    std::vector<std::unique_ptr<ZRDisplay>> vDisplays;
    for (int i = 0; i < aStreams; ++i)
        vDisplays.push_back(std::make_unique<ZRDisplay>(vServer.zrPort(), vKey.toStdString()));
    const auto vUntil = [](const std::function<bool()> &aDone) {
        QElapsedTimer vTimer;
        vTimer.start();
        while (!aDone() && vTimer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    vUntil([&] { return std::all_of(vDisplays.begin(), vDisplays.end(), [](auto &d) { return d->zrConnected(); }); });

    std::vector<double> vMilliseconds;
    for (int vCall = 1; vCall <= 30; ++vCall) {
        const std::string vMarker = "Bench room " + std::to_string(vCall) + "\"";
        for (auto &vDisplay : vDisplays)
            vDisplay->zrExpect(vMarker);
        vConnection.zrStartTransaction();
        zrInsertCall(vConnection, vCall, QStringLiteral("26-12-31 10:00:%1").arg(vCall, 2, 10, QLatin1Char('0')),
                     {{QStringLiteral("CAL_BELL_CHIP"), QStringLiteral("1A2B3C")},
                      {QStringLiteral("CAL_DISPLAY1"), QString::fromStdString(vMarker).chopped(1)}});
        vConnection.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
        const Clock::time_point vCommitted = Clock::now();
        for (auto &vDisplay : vDisplays) {
            Clock::time_point vAt;
            vUntil([&] { return vDisplay->zrArrived(std::size_t(vCall), &vAt); });
            if (vDisplay->zrArrived(std::size_t(vCall), &vAt))
                vMilliseconds.push_back(std::chrono::duration<double, std::milli>(vAt - vCommitted).count());
        }
    }
    vMonitor.zrStop();
    vDisplays.clear();
    vServer.StopHttpServer();

    std::sort(vMilliseconds.begin(), vMilliseconds.end());
    if (vMilliseconds.empty()) {
        std::printf("  %3d stream(s): no event arrived\n", aStreams);
        return;
    }
    const auto vAt = [&](double aShare) {
        return vMilliseconds[std::min(vMilliseconds.size() - 1, std::size_t(aShare * double(vMilliseconds.size())))];
    };
    std::printf("  %3d stream(s): %zu arrivals, median %.1f ms, p99 %.1f ms\n", aStreams, vMilliseconds.size(),
                vAt(0.5), vAt(0.99));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApp(argc, argv);
    QString vReason;
    if (!ZRTestDatabase::zrServerAvailable(&vReason)) {
        std::fprintf(stderr, "bench_monitor: %s\n", qPrintable(vReason));
        return 0;
    }
    std::printf("Committed call to the web monitor's event streams\n");
    for (const int vStreams : {1, 100})
        measure(vStreams);
    return 0;
}
