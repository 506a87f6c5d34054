#include "ZRPostQueueFixture.h"
#include "fixtures/ZRTestHttpPeer.h"
#include "integration/ZRPostThread.h"
#include "integration/ZRRestPostThread.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {
constexpr int cWait = 30000;
const QString cTime = QStringLiteral("26-12-31 08:15:00");

QString zrCalls(int aId)
{
    return QStringLiteral("[{\"CAL_ZRID\":%1,\"CAL_BELL_CHIP\":\"A1B2C3\",\"CAL_STATUS\":\"0\"}]").arg(aId);
}

// The actions the endpoint received, a retry of the same row counted once.
QStringList zrDeliveredActions(const ZRTestHttpPeer &aPeer)
{
    QStringList vActions;
    for (const ZRPeerRequest &vRequest : aPeer.zrRequests()) {
        const QString vAction = vRequest.zrJson().value(QStringLiteral("Action")).toString();
        if (vActions.isEmpty() || vActions.last() != vAction)
            vActions.append(vAction);
    }
    return vActions;
}
} // namespace

class tst_IntegrationPostQueue : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRPostQueueFixture> F;
    ZRSharedText FURL;

    std::unique_ptr<ZRRestPostThread> zrStartThread()
    {
        auto vThread = ZRRestPostThread::StartRestPostThread(F->FParams, [this] { return FURL.zrGet(); });
        if (!vThread)
            qFatal("the REST post thread did not start on a local connection");
        return vThread;
    }

private slots:
    void init()
    {
        ZR_REQUIRE_SERVER();
        F = std::make_unique<ZRPostQueueFixture>();
        FURL.zrSet(QString());
    }
    void cleanup() { F.reset(); }

    void pollTakesTheWaitingIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("index");
        QTest::newRow("REST") << "T_RESTPOST"
                              << "RTP_ZRID"
                              << "RTP_POSTED"
                              << "RTP_IX_WAITING";
        QTest::newRow("cloud") << "T_CLOUDPOST"
                               << "CDP_ZRID"
                               << "CDP_POSTED"
                               << "CDP_IX_WAITING";
    }
    // Delivered rows are never deleted: the poll must not walk them.
    void pollTakesTheWaitingIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, posted);
        QFETCH(QString, index);
        const QString vPlan = F->FConnection.zrPlan(ZRPostThread::zrWaitingSQL({table, key, posted}));
        QVERIFY2(vPlan.contains(index), qPrintable(vPlan));
        QVERIFY2(!vPlan.contains(QLatin1String("ORDER ")), qPrintable(vPlan));
    }

    void waitsForTheURLThenDeliversInOrder()
    {
        ZRTestHttpPeer vPeer;
        auto vThread = zrStartThread();
        F->zrQueueRest(QStringLiteral("D-NewCall"), zrCalls(1), cTime);
        F->zrQueueRest(QStringLiteral("D-ReCall"), zrCalls(1), cTime);
        F->zrQueueRest(QStringLiteral("D-MouseComplete"), zrCalls(1), cTime);
        QTest::qWait(1500);
        QCOMPARE(vPeer.zrRequestCount(), 0);
        QCOMPARE(F->zrRestPosted(), QStringLiteral("XXX"));

        FURL.zrSet(vPeer.zrURL(QStringLiteral("/events?site=7")));
        QTRY_COMPARE_WITH_TIMEOUT(F->zrRestPosted(), QStringLiteral("OOO"), cWait);
        const QList<ZRPeerRequest> vRequests = vPeer.zrRequests();
        QCOMPARE(vRequests.size(), 3);
        QCOMPARE(zrDeliveredActions(vPeer), QStringList({QStringLiteral("D-NewCall"), QStringLiteral("D-ReCall"),
                                                         QStringLiteral("D-MouseComplete")}));
        // The URL exactly as configured, the pairs in their order, the data as an array.
        QCOMPARE(vRequests.first().Method, QByteArray("POST"));
        QCOMPARE(vRequests.first().Target, QByteArray("/events?site=7"));
        QCOMPARE(
            vRequests.first().Body,
            QByteArray("{\"Branch\":\"Unique\",\"Device\":\"KDE\",\"Action\":\"D-NewCall\",\"DateTime\":\"26-12-31 "
                       "08:15:00\",\"Data\":[{\"CAL_ZRID\":1,\"CAL_BELL_CHIP\":\"A1B2C3\",\"CAL_STATUS\":\"0\"}]}"));
        QVERIFY(F->zrNoticeTitles().isEmpty());
    }

    void failureKeepsTheRowUntilTheEndpointRecovers_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("server error") << QStringLiteral("500");
        QTest::newRow("no answer in time") << QStringLiteral("hang");
        QTest::newRow("endpoint down") << QStringLiteral("down");
    }
    void failureKeepsTheRowUntilTheEndpointRecovers()
    {
        QFETCH(QString, failure);
        ZRTestHttpPeer vPeer;
        if (failure == QLatin1String("500"))
            vPeer.zrAnswer(500, "{\"error\":\"busy\"}");
        else if (failure == QLatin1String("hang"))
            vPeer.zrHang(8000);
        else
            vPeer.zrStop();
        FURL.zrSet(vPeer.zrURL());
        F->zrQueueRest(QStringLiteral("D-NewCall"), zrCalls(1), cTime);
        F->zrQueueRest(QStringLiteral("D-PairComplete"), zrCalls(1), cTime);
        auto vThread = zrStartThread();

        // Two failed attempts: each notified, nothing marked.
        QTRY_VERIFY_WITH_TIMEOUT(F->zrNoticeTitles().size() >= 2, cWait);
        QCOMPARE(F->zrRestPosted(), QStringLiteral("XX"));
        for (const QString &vTitle : F->zrNoticeTitles())
            QVERIFY2(vTitle.startsWith(QLatin1String("Exception On REST API(")), qPrintable(vTitle));

        if (failure == QLatin1String("down"))
            vPeer.zrStart();
        else
            vPeer.zrAnswer(200);
        QTRY_COMPARE_WITH_TIMEOUT(F->zrRestPosted(), QStringLiteral("OO"), cWait);
        QCOMPARE(zrDeliveredActions(vPeer),
                 QStringList({QStringLiteral("D-NewCall"), QStringLiteral("D-PairComplete")}));
    }

    void retriedRowKeepsItsIdempotencyKey()
    {
        // The first answer comes after the client gave up: the endpoint gets the row twice.
        ZRTestHttpPeer vPeer;
        std::atomic_int vSeen{0};
        vPeer.zrSetRule(
            [&vSeen](const ZRPeerRequest &) { return ++vSeen == 1 ? ZRPeerAnswer::zrHang(4000) : ZRPeerAnswer{}; });
        FURL.zrSet(vPeer.zrURL());
        const qint64 vFirst = F->zrQueueRest(QStringLiteral("D-NewCall"), zrCalls(1), cTime);
        const qint64 vSecond = F->zrQueueRest(QStringLiteral("D-ReCall"), zrCalls(1), cTime);
        auto vThread = zrStartThread();

        QTRY_COMPARE_WITH_TIMEOUT(F->zrRestPosted(), QStringLiteral("OO"), cWait);
        const QList<ZRPeerRequest> vRequests = vPeer.zrRequests();
        QCOMPARE(vRequests.size(), 3);
        // The installation's id sets the key apart from another installation's row of that number.
        const QByteArray vInstallation = ZRSchema::zrInstallationId(F->FConnection).toLatin1();
        QCOMPARE(vInstallation.size(), 36);
        const QByteArray vKey = "Unique-" + vInstallation + "-" + QByteArray::number(vFirst);
        QCOMPARE(vRequests.at(0).zrHeader("Idempotency-Key"), vKey);
        QCOMPARE(vRequests.at(1).zrHeader("Idempotency-Key"), vKey);
        QCOMPARE(vRequests.at(1).Body, vRequests.at(0).Body);
        QCOMPARE(vRequests.at(2).zrHeader("Idempotency-Key"),
                 "Unique-" + vInstallation + "-" + QByteArray::number(vSecond));
    }

    void refusedRowIsNotifiedAndMarked_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("400") << 400;
    }
    void refusedRowIsNotifiedAndMarked()
    {
        QFETCH(int, status);
        ZRTestHttpPeer vPeer;
        vPeer.zrAnswer(status, "{\"error\":\"no such route\"}");
        FURL.zrSet(vPeer.zrURL());
        F->zrQueueRest(QStringLiteral("D-NewCall"), zrCalls(1), cTime);
        F->zrQueueRest(QStringLiteral("D-GroupComplete"), zrCalls(2), cTime);
        auto vThread = zrStartThread();

        QTRY_COMPARE_WITH_TIMEOUT(F->zrRestPosted(), QStringLiteral("OO"), cWait);
        QTRY_COMPARE_WITH_TIMEOUT(F->FNotifier.zrNotifications().size(), 2, cWait);
        const ZRNotification vNotice = F->FNotifier.zrNotifications().first();
        QCOMPARE(vNotice.Title, QStringLiteral("Wrong Response Status Code On REST API"));
        QCOMPARE(vNotice.Content,
                 QStringLiteral("Status Code: %1\rResponse Content: {\"error\":\"no such route\"}").arg(status));
        // Not sent again.
        QTest::qWait(1500);
        QCOMPARE(vPeer.zrRequestCount(), 2);
    }

    void twoSendersPostEachRowOnce()
    {
        // Each answer takes a moment, so that both senders find the same oldest row.
        ZRTestHttpPeer vPeer;
        vPeer.zrAnswer(ZRPeerAnswer::zrHang(20));
        FURL.zrSet(vPeer.zrURL());
        constexpr int cRows = 30;
        QList<QByteArray> vExpected;
        for (int vIndex = 0; vIndex < cRows; ++vIndex)
            vExpected << QByteArray::number(F->zrQueueRest(QStringLiteral("D-NewCall"), zrCalls(vIndex), cTime));
        auto vFirst = zrStartThread();
        auto vSecond = zrStartThread();
        QTRY_COMPARE_WITH_TIMEOUT(F->zrRestPosted(), QString(cRows, QLatin1Char('O')), 4 * cWait);
        vFirst.reset();
        vSecond.reset();

        QList<QByteArray> vPosted;
        for (const ZRPeerRequest &vRequest : vPeer.zrRequests())
            vPosted << vRequest.zrHeader("Idempotency-Key").split('-').last();
        // Once each, and in the order of the queue.
        QCOMPARE(vPosted, vExpected);
        QCOMPARE(F->FConnection.zrRun(QStringLiteral("SELECT COUNT(*) FROM ZR_POSTCLAIM")).Rows.at(0).at(0).toInt(), 0);
    }

    void claimOfAVanishedSenderRunsOut()
    {
        ZRTestHttpPeer vPeer;
        FURL.zrSet(vPeer.zrURL());
        const qint64 vRow = F->zrQueueRest(QStringLiteral("D-NewCall"), zrCalls(1), cTime);
        F->FConnection.zrRun(QStringLiteral("INSERT INTO ZR_POSTCLAIM (PCL_TABLE, PCL_ZRID, PCL_SENDER, PCL_UNTIL) "
                                            "VALUES ('T_RESTPOST', :ZRID, 'vanished', "
                                            "DATEADD(-1 SECOND TO CURRENT_TIMESTAMP))"),
                             {{QStringLiteral("ZRID"), vRow}});
        auto vThread = zrStartThread();
        QTRY_COMPARE_WITH_TIMEOUT(F->zrRestPosted(), QStringLiteral("O"), cWait);
        QCOMPARE(vPeer.zrRequestCount(), 1);
    }

    void onlyTheHostingStationDelivers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("started");
        QTest::newRow("127.0.0.1") << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("localhost") << QStringLiteral("localhost") << true;
        QTest::newRow("another loopback address") << QStringLiteral("127.0.0.2") << false;
        QTest::newRow("remote server") << QStringLiteral("192.0.2.10") << false;
    }
    void onlyTheHostingStationDelivers()
    {
        QFETCH(QString, server);
        QFETCH(bool, started);
        ZRTestHttpPeer vPeer;
        FURL.zrSet(vPeer.zrURL());
        ZRConnectionParams vCommon = F->FParams;
        vCommon.Server = server;
        auto vThread = ZRRestPostThread::StartRestPostThread(vCommon, [this] { return FURL.zrGet(); });
        QCOMPARE(vThread != nullptr, started);
        if (!started) {
            F->zrQueueRest(QStringLiteral("D-NewCall"), zrCalls(1), cTime);
            QTest::qWait(1500);
            QCOMPARE(F->zrRestPosted(), QStringLiteral("X"));
            QCOMPARE(vPeer.zrRequestCount(), 0);
        }
    }

    void lostDatabaseIsAttachedAgain()
    {
        ZRTestHttpPeer vPeer;
        FURL.zrSet(vPeer.zrURL());
        // A database that is not there yet: every pass fails to attach, once logged.
        ZRConnectionParams vLater = F->FDatabase.zrParams(QStringLiteral("LATER.FDB"));
        ZRRestPostThread vThread(vLater, [this] { return FURL.zrGet(); });
        vThread.zrStart();
        QTRY_VERIFY_WITH_TIMEOUT(
            F->FStation.zrReadText(QStringLiteral("data/LOG.txt")).contains(QLatin1String("REST post: ")), cWait);
        QTest::qWait(1500);
        QCOMPARE(F->FStation.zrReadText(QStringLiteral("data/LOG.txt")).count(QLatin1String("REST post: ")), 1);

        F->FDatabase.zrCreate(QStringLiteral("LATER.FDB"));
        ZRConnection vCommon;
        ZRSchema::zrConnected(vCommon, vLater);
        auto vQuery = vCommon.NewQuery();
        vQuery->setSQL(QStringLiteral("INSERT INTO T_RESTPOST (RTP_ZRID, RTP_BRANCH, RTP_DEVICE, RTP_ACTION, "
                                      "RTP_DATETIME, RTP_DATA, RTP_POSTED) VALUES (1, 'Unique', 'KDV', 'D-NewCall', "
                                      ":RTP_DATETIME, '[]', 'X')"));
        vQuery->setParam(QStringLiteral("RTP_DATETIME"), cTime);
        vQuery->zrExecSQL();
        QTRY_COMPARE_WITH_TIMEOUT(vPeer.zrRequestCount(), 1, cWait);
        QCOMPARE(vPeer.zrLastRequest().zrJson().value(QStringLiteral("Device")).toString(), QStringLiteral("KDV"));
        QTRY_VERIFY_WITH_TIMEOUT(
            F->FStation.zrReadText(QStringLiteral("data/LOG.txt")).contains(QLatin1String("REST post: running again")),
            cWait);
    }
};

QTEST_GUILESS_MAIN(tst_IntegrationPostQueue)
#include "tst_integration_postqueue.moc"
