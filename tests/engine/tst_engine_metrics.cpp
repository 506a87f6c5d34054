// The operators' counters on /metrics after presses from a simulated receiver on a
// pseudo-terminal and from a field device over HTTP, through a real call engine and database.
#include "ZRTestReceiver.h"

#include "engine/BellKeys.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "fixtures/ZRPrometheusText.h"
#include "integration/ZRHttpServer.h"
#include "monitor/ZRStationHealth.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <future>
#include <httplib.h>

namespace {

// Upper limit in milliseconds for each wait; the QTRY macros go on as soon as their condition
// holds, so only a failing run spends the full time.
constexpr int cWait = 30000;
const QString cReceiverChip = QStringLiteral("1A2B3C");
const QString cDeviceChip = QStringLiteral("4D5E6F");

// These strings are looked up as keys of the parsed metrics map, so name, label and quotes must
// match the served text exactly.
const QString cReceiverPresses = QStringLiteral("station_presses_total{source=\"receiver\"}");
const QString cHttpPresses = QStringLiteral("station_presses_total{source=\"http\"}");
const QString cOpened = QStringLiteral("station_calls_opened_total");
const QString cCompleted = QStringLiteral("station_calls_completed_total");
const QString cDropped = QStringLiteral("station_frames_dropped_total");

} // namespace

class tst_engine_metrics : public QObject
{
    Q_OBJECT

private:
    // Reads the page afresh with its own client. A refused connection or a status other than 200
    // gives an empty map, in which value() answers 0 for each name.
    static QMap<QString, double> metrics(int aPort)
    {
        httplib::Client vClient("127.0.0.1", aPort);
        const httplib::Result vAnswer = vClient.Get("/metrics");
        return vAnswer && vAnswer->status == 200 ? zrParseMetrics(QByteArray::fromStdString(vAnswer->body))
                                                 : QMap<QString, double>();
    }

private slots:
    void init() { ZR_REQUIRE_SERVER(); }

    void pressesAndCallsAreCounted()
    {
        ZRCallFixture vF;
        for (const QString &vChip : {cReceiverChip, cDeviceChip}) {
            ZRTestBell vBell;
            vBell.BEL_CHIP = vChip;
            vF.zrAddBell(vBell);
        }
        ZRTestReceiver vReceiver(vF);
        ZRSimThread &vSim = vReceiver.Sim;
        ZRReceiverLink &vLink = vReceiver.Link;
        vLink.OpenReceiverPort();
        QVERIFY(vLink.zrIsConnected());

        ZRStationHealth vHealth(QString(), vF.FDatabase.zrParams());
        ZRHttpServerConfig vConfig;
        vConfig.BindAddress = QStringLiteral("127.0.0.1");
        // Port 0 lets the system pick a free port, so the real number can only be read after the
        // start.
        vConfig.Port = 0;
        vConfig.DeviceAddresses = QStringLiteral("127.0.0.1");
        vConfig.Threads = 4;
        vConfig.Connection = vF.FDatabase.zrParams();
        vConfig.KeyList = zrBuildKeyList();
        // HTTP presses go to the same engine that the fixture gives the receiver, so both sources
        // end in one T_DATE_LIST.
        vConfig.BellSink = &vF.FEngine->zrLifeCycle();
        vConfig.Routes << vHealth.zrRoutes();
        ZRHttpServer vServer;
        vServer.StartHttpServer(vConfig);
        const int vPort = vServer.zrPort();

        // The counts are the process's: the test looks at what it adds.
        const QMap<QString, double> vBefore = metrics(vPort);
        // Without this check a failed first read would pass as counts of 0 and the differences
        // below would mean nothing.
        QVERIFY(vBefore.contains(cReceiverPresses));
        // Each use fetches the page again, which lets the QTRY macros below poll a counter until
        // it has moved.
        const auto vAdded = [&](const QString &aName) { return metrics(vPort).value(aName) - vBefore.value(aName); };

        vSim.zrCommand(QStringLiteral("press 1a2b3c 14"));
        QTRY_COMPARE_WITH_TIMEOUT(vF.zrCount(QStringLiteral("T_DATE_LIST")), 1, cWait);

        // The press waits on its request thread for this thread to hand it to the engine.
        const QByteArray vBody =
            QJsonDocument(
                QJsonObject{
                    {"asset_code", "A-17"},
                    {"device", "gateway"},
                    {"version", "2.1"},
                    {"name", "Ward 3"},
                    {"values", QJsonObject{{"Keycode", "1"}, {"Bell chip ID", cDeviceChip}, {"Display ID", "301"}}}})
                .toJson(QJsonDocument::Compact);
        // The post blocks until it is answered, so it runs on a thread of its own while this one
        // keeps handling events. A status of 0 stands for no answer.
        std::future<int> vPosted = std::async(std::launch::async, [vPort, vBody] {
            httplib::Client vClient("127.0.0.1", vPort);
            const httplib::Result vAnswer = vClient.Post("/", vBody.toStdString(), "application/json");
            return vAnswer ? vAnswer->status : 0;
        });
        // A wait of zero seconds only asks whether the answer is there; between two polls the
        // macro runs the event loop, which the press needs to get through.
        QTRY_VERIFY_WITH_TIMEOUT(vPosted.wait_for(std::chrono::seconds(0)) == std::future_status::ready, cWait);
        QCOMPARE(vPosted.get(), 200);
        QCOMPARE(vF.zrCount(QStringLiteral("T_DATE_LIST")), 2);
        vF.zrRefresh();

        // The total cancel key completes both calls on screen.
        vSim.zrCommand(QStringLiteral("press 1a2b3c F4"));
        QTRY_COMPARE_WITH_TIMEOUT(vAdded(cCompleted), 2.0, cWait);

        // A frame whose chip is no hex number fails its checks.
        QByteArray vBad = ZRReceiverSimulator::zrEventFrame(cReceiverChip, QStringLiteral("14"), false, false);
        // Both texts have six characters, so the frame keeps its length and only the chip's digits
        // are spoiled.
        vBad.replace(cReceiverChip.toLatin1(), "ZZZZZZ");
        vSim.zrSend(vBad);
        QTRY_COMPARE_WITH_TIMEOUT(vAdded(cDropped), 1.0, cWait);

        // Receiver presses are the 14 and the F4, and the spoiled frame adds none. The F4 opens no
        // call, so two calls opened: one from the receiver, one over HTTP.
        QCOMPARE(vAdded(cReceiverPresses), 2.0);
        QCOMPARE(vAdded(cHttpPresses), 1.0);
        QCOMPARE(vAdded(cOpened), 2.0);
        QCOMPARE(vAdded(cCompleted), 2.0);
        vServer.StopHttpServer();
        vLink.zrStop();
    }
};

QTEST_GUILESS_MAIN(tst_engine_metrics)
#include "tst_engine_metrics.moc"
