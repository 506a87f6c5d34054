#include "ZRHttpFixture.h"
#include "fixtures/ZRTestStation.h"

#include "integration/ZRHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <future>

namespace {

const QString cDeviceChip = QStringLiteral("1A2B3C");

// Runs aWork on another thread while this one keeps handling events, as the main thread does.
template <typename F> auto aside(F aWork)
{
    auto vResult = std::async(std::launch::async, std::move(aWork));
    QDeadlineTimer vDeadline(120000);
    while (vResult.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !vDeadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return vResult.get();
}

} // namespace

class tst_IntegrationHttpHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hostileClientsLeaveTheDeviceAlone_data();
    void hostileClientsLeaveTheDeviceAlone();
    void requestsFromOtherSites_data();
    void requestsFromOtherSites();
    void bodyFollowsTheGatesContinue();
    void refusalEndsTheConnection();

private:
    QString zrTrace() const { return FStation->zrReadText(QStringLiteral("data/LOG.txt")); }

    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestBellSink> FSink;
    ZRTestStream FStream;
    std::unique_ptr<ZRHttpServer> FServer;
};

void tst_IntegrationHttpHostile::initTestCase()
{
    zrRaiseFileLimit();
}

void tst_IntegrationHttpHostile::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FSink = std::make_unique<ZRTestBellSink>();
    FStream = ZRTestStream();
    FServer = std::make_unique<ZRHttpServer>();
    FServer->StartHttpServer(zrHostileConfig(*FSink, FStream));
}

void tst_IntegrationHttpHostile::cleanup()
{
    FServer.reset();
    FSink.reset();
    FStation.reset();
}

void tst_IntegrationHttpHostile::hostileClientsLeaveTheDeviceAlone_data()
{
    QTest::addColumn<int>("kind");
    const QList<ZRHostileKind> vKinds = zrHostileKinds();
    for (int i = 0; i < vKinds.size(); ++i)
        QTest::newRow(vKinds.at(i).Name) << i;
}

void tst_IntegrationHttpHostile::hostileClientsLeaveTheDeviceAlone()
{
    QFETCH(int, kind);
    const ZRHostileKind vKind = zrHostileKinds().at(kind);
    ZRHostileClients vHostile(vKind, FServer->zrPort());
    for (const auto &vClient : vHostile.zrClients())
        QVERIFY(vClient->zrIsConnected());
    if (vKind.Stalls)
        QTRY_COMPARE(FStream.zrOpen(), vKind.Connections);

    // While they hold on, a device presses its bell.
    constexpr int cPresses = 20;
    const ZRDevicePresses vDevice =
        aside([this] { return zrPressFromDevice(FServer->zrPort(), cDeviceChip, cPresses); });
    QCOMPARE(vDevice.Statuses, QList<int>(cPresses, 200));
    const QList<ZRBellPress> vPresses = FSink->zrPresses();
    QCOMPARE(vPresses.size(), cPresses);
    for (const ZRBellPress &vPress : vPresses)
        QCOMPARE(vPress.BellChip, cDeviceChip);

    if (vKind.Stalls) {
        // Dropped once their small buffers are full and the write deadline passed.
        QTRY_COMPARE_WITH_TIMEOUT(FStream.zrOpen(), 0, 20000);
        QVERIFY2(FStream.zrMostWritten() < 1024 * 1024, qPrintable(QString::number(FStream.zrMostWritten())));
    }
    int vAnswered = 0;
    for (const auto &vClient : vHostile.zrClients()) {
        const QByteArray vAnswer = vKind.Answer.isEmpty() ? QByteArray() : vClient->zrAnswer(10000);
        if (!vKind.Answer.isEmpty() && vAnswer.startsWith(vKind.Answer))
            ++vAnswered;
        // Every one of them ends, and nothing it hid behind its first request was served.
        QVERIFY(vClient->zrClosedWithin(10000));
    }
    QCOMPARE(vAnswered, vKind.Answer.isEmpty() ? 0 : vKind.Answered < 0 ? vKind.Connections : vKind.Answered);
    QCOMPARE(FSink->zrPresses().size(), cPresses);
}

void tst_IntegrationHttpHostile::requestsFromOtherSites_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("result"); // of the JSON answer, '' for none
    const QByteArray vJson = "Content-Type: application/json\r\n";
    const QString vOtherSite = QStringLiteral("ZRException\rRequest from another site refused");
    const QString vNotJson = QStringLiteral("ZRException\rContent-Type must be application/json");
    QTest::newRow("device") << QByteArray("POST") << vJson << 200 << QString();
    QTest::newRow("JSON with charset") << QByteArray("POST")
                                       << QByteArray("Content-Type: Application/JSON; charset=utf-8\r\n") << 200
                                       << QString();
    QTest::newRow("page of a device address")
        << QByteArray("POST") << "Origin: http://127.0.0.1:3000\r\nSec-Fetch-Site: cross-site\r\n" + vJson << 200
        << QString();
    QTest::newRow("same-origin fetch") << QByteArray("POST") << "Sec-Fetch-Site: same-origin\r\n" + vJson << 200
                                       << QString();
    QTest::newRow("page of another address")
        << QByteArray("POST") << "Origin: http://10.9.8.7\r\n" + vJson << 403 << vOtherSite;
    QTest::newRow("page named like the station")
        << QByteArray("POST") << "Origin: http://localhost:8080\r\n" + vJson << 403 << vOtherSite;
    QTest::newRow("sandboxed page") << QByteArray("POST") << "Origin: null\r\n" + vJson << 403 << vOtherSite;
    QTest::newRow("page of another scheme")
        << QByteArray("POST") << "Origin: file://127.0.0.1\r\n" + vJson << 403 << vOtherSite;
    QTest::newRow("no Content-Type") << QByteArray("POST") << QByteArray() << 415 << vNotJson;
    QTest::newRow("form") << QByteArray("POST") << QByteArray("Content-Type: application/x-www-form-urlencoded\r\n")
                          << 415 << vNotJson;
    QTest::newRow("JSON-like type") << QByteArray("POST") << QByteArray("Content-Type: application/jsonx\r\n") << 415
                                    << vNotJson;
    QTest::newRow("call action from another site")
        << QByteArray("PATCH") << "Origin: http://pages.example\r\n" + vJson << 403 << vOtherSite;
    // Reading changes nothing: the test page is there for anyone.
    QTest::newRow("read from another site")
        << QByteArray("GET") << QByteArray("Origin: http://pages.example\r\n") << 200 << QString();
}

void tst_IntegrationHttpHostile::requestsFromOtherSites()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, headers);
    QFETCH(int, status);
    QFETCH(QString, result);
    const QByteArray vBody = method == "GET" ? QByteArray() : zrPressBody(cDeviceChip);
    const QByteArray vPath = method == "PATCH" ? "/complete" : "/";
    const QByteArray vAnswer = aside([&] {
        ZRRawClient vClient("127.0.0.1", FServer->zrPort());
        vClient.zrSend(method + " " + vPath + " HTTP/1.1\r\nHost: station\r\n" + headers +
                       "Content-Length: " + QByteArray::number(vBody.size()) + "\r\n\r\n" + vBody);
        return vClient.zrAnswer();
    });
    QVERIFY2(vAnswer.startsWith("HTTP/1.1 " + QByteArray::number(status)), vAnswer.constData());
    if (!result.isEmpty())
        QCOMPARE(
            QJsonDocument::fromJson(vAnswer.mid(vAnswer.indexOf("\r\n\r\n") + 4)).object().value("result").toString(),
            result);
    QCOMPARE(FSink->zrPresses().size(), method == "POST" && status == 200 ? 1 : 0);
    if (status >= 400)
        QVERIFY(zrTrace().contains(result.section(QLatin1Char('\r'), -1) + QStringLiteral(" from 127.0.0.1")));
}

void tst_IntegrationHttpHostile::bodyFollowsTheGatesContinue()
{
    const QByteArray vBody = zrPressBody(cDeviceChip);
    const auto [vFirst, vSecond] = aside([&] {
        ZRRawClient vClient("127.0.0.1", FServer->zrPort());
        vClient.zrSend("POST / HTTP/1.1\r\nHost: station\r\nContent-Type: application/json\r\nExpect: 100-continue\r\n"
                       "Content-Length: " +
                       QByteArray::number(vBody.size()) + "\r\n\r\n");
        const QByteArray vContinue = vClient.zrAnswer();
        vClient.zrSend(vBody);
        return std::make_pair(vContinue, vClient.zrAnswer());
    });
    QCOMPARE(vFirst, QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    // One interim answer only, then the press's own.
    QVERIFY2(vSecond.startsWith("HTTP/1.1 200"), vSecond.constData());
    QCOMPARE(FSink->zrPresses().size(), 1);
}

void tst_IntegrationHttpHostile::refusalEndsTheConnection()
{
    // A press that cannot be read, and a good one behind it on the same connection.
    const QByteArray vBroken("{\"values\":");
    const QByteArray vGood = zrPressBody(cDeviceChip);
    const QByteArray vHead = "POST / HTTP/1.1\r\nHost: station\r\nContent-Type: application/json\r\nContent-Length: ";
    const auto [vAnswer, vClosed] = aside([&] {
        ZRRawClient vClient("127.0.0.1", FServer->zrPort());
        vClient.zrSend(vHead + QByteArray::number(vBroken.size()) + "\r\n\r\n" + vBroken + vHead +
                       QByteArray::number(vGood.size()) + "\r\n\r\n" + vGood);
        const QByteArray vFirst = vClient.zrAnswer();
        return std::make_pair(vFirst, vClient.zrClosedWithin(10000));
    });
    QVERIFY2(vAnswer.startsWith("HTTP/1.1 400"), vAnswer.constData());
    QVERIFY(vAnswer.contains("Connection: close"));
    QVERIFY(!vAnswer.contains("Keep-Alive"));
    QVERIFY(vClosed);
    QCOMPARE(FSink->zrPresses().size(), 0);
}

QTEST_GUILESS_MAIN(tst_IntegrationHttpHostile)
#include "tst_integration_httphostile.moc"
