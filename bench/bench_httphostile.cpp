// A field device pressing its bell over HTTP while hostile clients hold the station's server:
// cross-site presses, slow and chunked bodies, 640 idle connections from 20 addresses, smuggled
// requests, stalled event-stream readers. Prints the device's median, 99th percentile and
// slowest press for each kind (200 presses on one kept connection, loopback, the call engine a
// counting sink on the main thread). Needs no database.
#include "ZRHttpFixture.h"
#include "fixtures/ZRTestStation.h"
#include "integration/ZRHttpServer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <future>

namespace {

constexpr int cPresses = 200;

void measure(const ZRHostileKind *aKind)
{
    ZRTestStation vStation;
    ZRTestBellSink vSink;
    ZRTestStream vStream;
    ZRHttpServer vServer;
    vServer.StartHttpServer(zrHostileConfig(vSink, vStream));

    std::unique_ptr<ZRHostileClients> vHostile;
    if (aKind) {
        vHostile = std::make_unique<ZRHostileClients>(*aKind, vServer.zrPort());
        for (int i = 0; aKind->Stalls && vStream.zrOpen() < aKind->Connections && i < 2000; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    auto vDevice = std::async(std::launch::async,
                              [&] { return zrPressFromDevice(vServer.zrPort(), QStringLiteral("1A2B3C"), cPresses); });
    while (vDevice.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    ZRDevicePresses vPresses = vDevice.get();
    vHostile.reset();
    vServer.StopHttpServer();

    std::sort(vPresses.Ms.begin(), vPresses.Ms.end());
    const auto vAt = [&](double aShare) {
        return vPresses.Ms[std::min(vPresses.Ms.size() - 1, std::size_t(aShare * double(vPresses.Ms.size())))];
    };
    const auto vRefused =
        std::count_if(vPresses.Statuses.begin(), vPresses.Statuses.end(), [](int s) { return s != 200; });
    std::printf("  %-42s median %6.2f ms, p99 %6.2f ms, slowest %7.2f ms, %lld of %d not taken\n",
                aKind ? aKind->Name : "no hostile clients", vAt(0.5), vAt(0.99), vPresses.Ms.back(),
                static_cast<long long>(vRefused), cPresses);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApp(argc, argv);
    zrRaiseFileLimit();
    std::printf("A device's bell presses over HTTP while hostile clients hold the server\n");
    measure(nullptr);
    const QList<ZRHostileKind> vKinds = zrHostileKinds();
    for (const ZRHostileKind &vKind : vKinds)
        measure(&vKind);
    return 0;
}
