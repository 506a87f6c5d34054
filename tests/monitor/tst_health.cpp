#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "ZRTestProxy.h"
#include "fixtures/ZRPrometheusText.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"
#include "integration/ZRHttpServer.h"
#include "monitor/ZRStationHealth.h"
#include "store/ZRConnection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTest>

#include <httplib.h>
#include <memory>

namespace {
const QString cKey = QStringLiteral("operators-scrape-key");
const QDateTime cNow(QDate(2026, 12, 31), QTime(12, 0, 0));

// An address of this machine that is not the loopback, to ask as the ward network would.
QString zrWardAddress()
{
    for (const QHostAddress &vAddress : QNetworkInterface::allAddresses())
        if (!vAddress.isLoopback() && vAddress.protocol() == QAbstractSocket::IPv4Protocol)
            return vAddress.toString();
    return {};
}
} // namespace

// /health and /metrics on the station's HTTP server, over a real database reached through a
// relay that the test cuts to lose it.
class tst_health : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRTestClock> FClock;
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    std::unique_ptr<ZRTestProxy> FProxy;
    std::unique_ptr<ZRStationHealth> FHealth;
    std::unique_ptr<ZRHttpServer> FServer;

    httplib::Result get(const std::string &aPath, const QString &aHost = QStringLiteral("127.0.0.1"),
                        const httplib::Headers &aHeaders = {})
    {
        httplib::Client vClient(aHost.toStdString(), FServer->zrPort());
        vClient.set_read_timeout(60, 0);
        return vClient.Get(aPath, aHeaders);
    }

    static QJsonObject json(const httplib::Result &aResult)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(aResult->body)).object();
    }

private slots:
    void init()
    {
        ZR_REQUIRE_SERVER();
        FClock = std::make_unique<ZRTestClock>(cNow);
        FStation = std::make_unique<ZRTestStation>();
        FDatabase = std::make_unique<ZRTestDatabase>();
        ZRConnectionParams vParams = FDatabase->zrCreate();
        {
            ZRConnection vConnection;
            vConnection.zrAttach(vParams);
            zrInsertCall(vConnection, 1, QStringLiteral("26-12-31 11:50:00"));
            zrInsertCall(vConnection, 2, QStringLiteral("26-12-31 11:55:00"));
            zrInsertCall(vConnection, 3, QStringLiteral("26-12-31 11:00:00"), {{QStringLiteral("CAL_STATUS"), "2"}});
        }
        FProxy =
            std::make_unique<ZRTestProxy>(QHostAddress(QStringLiteral("127.0.0.2")), quint16(ZRTestDatabase::zrPort()));
        if (!FProxy->zrStart())
            QSKIP("127.0.0.2 cannot be bound here");
        vParams.Server = QStringLiteral("127.0.0.2");
        vParams.Port = FProxy->zrPort();
        FHealth = std::make_unique<ZRStationHealth>(cKey, vParams);
        ZRHttpServerConfig vConfig;
        vConfig.BindAddress = QStringLiteral("0.0.0.0");
        vConfig.Port = 0;
        vConfig.Threads = 4;
        vConfig.Connection = vParams;
        vConfig.Routes << FHealth->zrRoutes();
        FServer = std::make_unique<ZRHttpServer>();
        FServer->StartHttpServer(vConfig);
    }

    void cleanup()
    {
        if (FServer)
            FServer->StopHttpServer();
        FServer.reset();
        FHealth.reset();
        FProxy.reset();
        FDatabase.reset();
        FStation.reset();
        FClock.reset();
    }

    void healthFollowsTheDatabase()
    {
        FHealth->zrReceiverAnswered(QStringLiteral("/dev/ttyUSB0"));
        FClock->zrAdvanceSeconds(4);
        const httplib::Result vFit = get("/health");
        QVERIFY(vFit);
        QVERIFY2(vFit->status == 200, vFit->body.c_str());
        QCOMPARE(vFit->get_header_value("Content-Type"), std::string("application/json"));
        const QJsonObject vBody = json(vFit);
        QCOMPARE(vBody.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
        QCOMPARE(vBody.value(QStringLiteral("database")).toObject().value(QStringLiteral("ok")).toBool(), true);
        const QJsonObject vReceiver = vBody.value(QStringLiteral("receiver")).toObject();
        QCOMPARE(vReceiver.value(QStringLiteral("port")).toString(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(vReceiver.value(QStringLiteral("seconds_since_last_frame")).toInt(), 4);
        QCOMPARE(vBody.value(QStringLiteral("open_calls")).toInt(), 2);
        QCOMPARE(vBody.value(QStringLiteral("oldest_open_call_seconds")).toInt(), 604);
        QCOMPARE(vBody.value(QStringLiteral("rest_queue")).toInt(), 0);
        QCOMPARE(vBody.value(QStringLiteral("cloud_queue")).toInt(), 0);
        QVERIFY(vBody.contains(QStringLiteral("last_backup")));

        FProxy->zrCut();
        const httplib::Result vLost = get("/health");
        QVERIFY(vLost);
        QCOMPARE(vLost->status, 503);
        const QJsonObject vLostBody = json(vLost);
        QCOMPARE(vLostBody.value(QStringLiteral("status")).toString(), QStringLiteral("failing"));
        QCOMPARE(vLostBody.value(QStringLiteral("database")).toObject().value(QStringLiteral("ok")).toBool(), false);
        QCOMPARE(vLostBody.keys(), vBody.keys());
    }

    void silentReceiverFails()
    {
        FHealth->zrReceiverAnswered(QStringLiteral("/dev/ttyUSB0"));
        FClock->zrAdvanceSeconds(ZRStationHealth::cReceiverSilentSeconds);
        QCOMPARE(get("/health")->status, 200);
        FClock->zrAdvanceSeconds(1);
        const httplib::Result vSilent = get("/health");
        QCOMPARE(vSilent->status, 503);
        QCOMPARE(json(vSilent).value(QStringLiteral("receiver")).toObject().value(QStringLiteral("ok")).toBool(),
                 false);
        FHealth->zrReceiverAnswered(QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(get("/health")->status, 200);
    }

    void metricsParse()
    {
        FHealth->zrReceiverAnswered(QStringLiteral("/dev/ttyUSB0"));
        FHealth->zrReceiverAnswered(QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(get("/health")->status, 200);
        QCOMPARE(get("/health")->status, 200);
        const httplib::Result vAnswer = get("/metrics");
        QVERIFY(vAnswer);
        QCOMPARE(vAnswer->status, 200);
        QVERIFY(QByteArray::fromStdString(vAnswer->get_header_value("Content-Type")).startsWith("text/plain"));
        const QMap<QString, double> vMetrics = zrParseMetrics(QByteArray::fromStdString(vAnswer->body));
        QVERIFY2(!vMetrics.isEmpty(), vAnswer->body.c_str());
        QCOMPARE(vMetrics.value(QStringLiteral("station_up")), 1.0);
        QCOMPARE(vMetrics.value(QStringLiteral("station_open_calls")), 2.0);
        QCOMPARE(vMetrics.value(QStringLiteral("station_oldest_open_call_seconds")), 600.0);
        QCOMPARE(vMetrics.value(QStringLiteral("station_receiver_answers_total")), 2.0);
        QVERIFY(vMetrics.contains(QStringLiteral("station_rest_queue")));
        QVERIFY(vMetrics.contains(QStringLiteral("station_last_backup_timestamp_seconds")));
        // Counted once answered: the two health checks at least (a request is counted after its
        // answer went out, so a scrape may come before the count).
        const auto vAnswered = [this] {
            static const QRegularExpression cOk(
                QStringLiteral("\nstation_http_requests_total\\{status=\"200\"\\} (\\d+)\n"));
            return cOk.match(QString::fromStdString(get("/metrics")->body)).captured(1).toInt();
        };
        QTRY_VERIFY(vAnswered() >= 2);
    }

    void wardNetworkNeedsTheKey_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<int>("status");
        QTest::newRow("nothing") << QByteArray() << QByteArray() << 403;
        QTest::newRow("bearer key") << ("Bearer " + cKey.toUtf8()) << QByteArray() << 200;
        QTest::newRow("key parameter") << QByteArray() << ("?key=" + cKey.toUtf8()) << 200;
        QTest::newRow("wrong key") << QByteArray("Bearer guess") << QByteArray("?key=guess") << 403;
    }

    void wardNetworkNeedsTheKey()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, query);
        QFETCH(int, status);
        const QString vWard = zrWardAddress();
        if (vWard.isEmpty())
            QSKIP("this machine has no address beside the loopback");
        FHealth->zrReceiverAnswered(QStringLiteral("/dev/ttyUSB0"));
        httplib::Headers vHeaders;
        if (!authorization.isEmpty())
            vHeaders.emplace("Authorization", authorization.toStdString());
        for (const std::string vPath : {"/health", "/metrics"}) {
            const httplib::Result vAnswer = get(vPath + query.toStdString(), vWard, vHeaders);
            QVERIFY(vAnswer);
            QCOMPARE(vAnswer->status, status);
            if (status == 403)
                QVERIFY(vAnswer->body.find("open_calls") == std::string::npos);
        }
    }
};

QTEST_GUILESS_MAIN(tst_health)
#include "tst_health.moc"
