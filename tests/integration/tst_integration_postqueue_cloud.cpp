#include "ZRPostQueueFixture.h"
#include "fixtures/ZRTestCloudPeer.h"
#include "integration/ZRCloudPostThread.h"
#include "store/ZRSchema.h"

#include <QAtomicInt>
#include <QtTest>

#include <memory>

namespace {
constexpr int cWait = 30000;
const QString cTime = QStringLiteral("26-12-31 08:15:00");

ZRAccount::ZRValues zrSignedIn()
{
    ZRAccount::ZRValues vAccount;
    vAccount.ADMIN_USRIDX = 11;
    vAccount.OWNER_USRIDX = 12;
    vAccount.CUS_IDX = 13;
    vAccount.APP_IDX = 14;
    vAccount.Token = QStringLiteral("test-auth-token");
    vAccount.EMail = QStringLiteral("ward@example.org");
    vAccount.LocalMode = false;
    vAccount.SignedIn = true;
    return vAccount;
}

const QString cCallRow = QStringLiteral(
    "{\"CAL_ZRID\":10000001,\"CAL_BELL_CHIP\":\"A1B2C3\",\"CAL_BELL_KEY16\":\"14\",\"CAL_ACTION_TIME\":\"26-12-31 "
    "08:15:00\",\"CAL_CALL_TIME\":\"26-12-31 08:14:00\",\"CAL_RECALL_TIME\":\"\",\"CAL_DISPLAY1\":\" Room 12 \","
    "\"CAL_DISPLAY2\":\"\",\"CAL_RECEIVE_TIME\":\"\",\"CAL_RECEIVE_USER\":\"\",\"CAL_COMPLETE_TIME\":\"\","
    "\"CAL_COMPLETE_USER\":\"\",\"CAL_COMPLETE_MEMO\":\"\",\"CAL_STATUS\":\"0\",\"CAL_STATE_BEFORERECEIVE\":\"\","
    "\"CAL_SECTION\":\"Ward A\",\"CAL_CALVETRA_SECTION01\":\"\",\"CAL_CALVETRA_SECTION02\":\"\","
    "\"CAL_CALVETRA_SECTION03\":\"\",\"CAL_CALVETRA_SECTION04\":\"\",\"CAL_CALVETRA_SECTION05\":\"\"}");

QString zrCall(int aId)
{
    return QStringLiteral("{\"CAL_ZRID\":%1,\"CAL_BELL_CHIP\":\"A1B2C3\",\"CAL_BELL_KEY16\":\"14\"}").arg(aId);
}

QList<qint64> zrUploadedCalls(const ZRTestCloudPeer &aCloud)
{
    QList<qint64> vCalls;
    for (const QJsonObject &vUpload : aCloud.zrUploads())
        vCalls.append(vUpload.value(QStringLiteral("CAL_IDX")).toInteger());
    return vCalls;
}
} // namespace

class tst_IntegrationPostQueueCloud : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRPostQueueFixture> F;

private slots:
    void init()
    {
        ZR_REQUIRE_SERVER();
        F = std::make_unique<ZRPostQueueFixture>();
    }
    void cleanup() { F.reset(); }

    void uploadCarriesTheAccountAndTheCallRowInOrder()
    {
        ZRTestCloudPeer vCloud;
        const qint64 vRow =
            F->zrQueueCloud(QStringLiteral("D-NewCall"), QLatin1Char('[') + cCallRow + QLatin1Char(']'), cTime);
        auto vThread = ZRCloudPostThread::StartCloudPostThread(F->FParams, vCloud.zrRootURL(), zrSignedIn());
        QVERIFY(vThread);
        QTRY_COMPARE_WITH_TIMEOUT(F->zrCloudPosted(), QStringLiteral("O"), cWait);

        const QList<ZRPeerRequest> vRequests = vCloud.zrPeer().zrRequests();
        QCOMPARE(vRequests.size(), 1);
        // Application, installation, queue row and call: the same on every retry of this call row.
        QCOMPARE(vRequests.first().zrHeader("Idempotency-Key"),
                 "14-" + ZRSchema::zrInstallationId(F->FConnection).toLatin1() + "-" + QByteArray::number(vRow) +
                     "-10000001");
        QCOMPARE(vRequests.first().Method, QByteArray("POST"));
        QCOMPARE(vRequests.first().Path, QByteArray(ZRTestCloudPeer::cUploadPath));
        // Texts trimmed, an empty one as one blank.
        QCOMPARE(vRequests.first().Body,
                 QByteArray("{\"RequestData\":{\"ADMIN_USRIDX\":11,\"OWNER_USRIDX\":12,\"CUS_IDX\":13,\"APP_IDX\":14,"
                            "\"CAL_IDX\":10000001,\"CAL_BELL_CHIP\":\"A1B2C3\",\"CAL_BELL_KEY16\":\"14\","
                            "\"CAL_ACTION\":\"D-NewCall\",\"CAL_ACTION_TIME\":\"26-12-31 08:15:00\","
                            "\"CAL_CALL_TIME\":\"26-12-31 08:14:00\",\"CAL_RECALL_TIME\":\" \","
                            "\"CAL_DISPLAY1\":\"Room 12\",\"CAL_DISPLAY2\":\" \",\"CAL_RECEIVE_TIME\":\" \","
                            "\"CAL_RECEIVE_USER\":\" \",\"CAL_COMPLETE_TIME\":\" \",\"CAL_COMPLETE_USER\":\" \","
                            "\"CAL_COMPLETE_MEMO\":\" \",\"CAL_STATUS\":\"0\",\"CAL_STATE_BEFORERECEIVE\":\" \","
                            "\"CAL_SECTION\":\"Ward A\",\"CAL_CALVETRA_SECTION01\":\" \","
                            "\"CAL_CALVETRA_SECTION02\":\" \",\"CAL_CALVETRA_SECTION03\":\" \","
                            "\"CAL_CALVETRA_SECTION04\":\" \",\"CAL_CALVETRA_SECTION05\":\" \"}}"));
    }

    void rowIsMarkedOnlyWhenEveryCallWasAccepted()
    {
        // The second call of the row is refused until the service recovers.
        ZRTestHttpPeer vCloud;
        QAtomicInt vRefuse(1);
        vCloud.zrSetRule([&vRefuse](const ZRPeerRequest &aRequest) {
            const qint64 vCall =
                aRequest.zrJson()[QStringLiteral("RequestData")][QStringLiteral("CAL_IDX")].toInteger();
            if (vCall == 2 && vRefuse.loadRelaxed())
                return ZRPeerAnswer::zrJson(400, {{QStringLiteral("ResponseData"), QStringLiteral("refused")}});
            return ZRPeerAnswer::zrJson(200, {{QStringLiteral("ResponseData"), QStringLiteral("OK")}});
        });
        F->zrQueueCloud(QStringLiteral("D-GroupComplete"),
                        QLatin1Char('[') + zrCall(1) + QLatin1Char(',') + zrCall(2) + QLatin1Char(']'), cTime);
        F->zrQueueCloud(QStringLiteral("D-NewCall"), QLatin1Char('[') + zrCall(3) + QLatin1Char(']'), cTime);
        auto vThread = ZRCloudPostThread::StartCloudPostThread(F->FParams, vCloud.zrURL(), zrSignedIn());

        QTRY_VERIFY_WITH_TIMEOUT(vCloud.zrRequestCount() >= 4, cWait);
        QCOMPARE(F->zrCloudPosted(), QStringLiteral("XX"));

        vRefuse.storeRelaxed(0);
        QTRY_COMPARE_WITH_TIMEOUT(F->zrCloudPosted(), QStringLiteral("OO"), cWait);
        QList<qint64> vCalls;
        for (const ZRPeerRequest &vRequest : vCloud.zrRequests())
            vCalls.append(vRequest.zrJson()[QStringLiteral("RequestData")][QStringLiteral("CAL_IDX")].toInteger());
        // Call 3 only after both calls of the first row went through, in order, each pass.
        QCOMPARE(vCalls.mid(vCalls.size() - 3), QList<qint64>({1, 2, 3}));
        for (qsizetype i = 0; i + 3 < vCalls.size(); ++i)
            QCOMPARE(vCalls.at(i), qint64(i % 2 == 0 ? 1 : 2));
    }

    void failedUploadIsSentAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("refused") << 403;
    }
    void failedUploadIsSentAgain()
    {
        QFETCH(int, status);
        ZRTestCloudPeer vCloud;
        vCloud.zrSetUploadAnswer(
            ZRPeerAnswer::zrJson(status, {{QStringLiteral("ResponseData"), QStringLiteral("no")}}));
        F->zrQueueCloud(QStringLiteral("D-NewCall"), QLatin1Char('[') + zrCall(7) + QLatin1Char(']'), cTime);
        auto vThread = ZRCloudPostThread::StartCloudPostThread(F->FParams, vCloud.zrRootURL(), zrSignedIn());
        QTRY_VERIFY_WITH_TIMEOUT(vCloud.zrUploads().size() >= 2, cWait);
        QCOMPARE(F->zrCloudPosted(), QStringLiteral("X"));
        QVERIFY(F->FNotifier.zrNotifications().isEmpty());

        vCloud.zrSetUploadAnswer(ZRPeerAnswer::zrJson(200, {{QStringLiteral("ResponseData"), QStringLiteral("OK")}}));
        QTRY_COMPARE_WITH_TIMEOUT(F->zrCloudPosted(), QStringLiteral("O"), cWait);
        QVERIFY(zrUploadedCalls(vCloud).endsWith(7));
    }

    void uploadsOnlyWhenSignedInOnTheHostingStation_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("localMode");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("rooted");
        QTest::addColumn<bool>("started");
        const QString vLocal = QStringLiteral("127.0.0.1");
        QTest::newRow("signed in, hosting") << true << false << vLocal << true << true;
        QTest::newRow("local mode") << true << true << vLocal << true << false;
        QTest::newRow("not signed in") << false << false << vLocal << true << false;
        QTest::newRow("remote database") << true << false << QStringLiteral("192.0.2.10") << true << false;
        QTest::newRow("no cloud root") << true << false << vLocal << false << false;
    }
    void uploadsOnlyWhenSignedInOnTheHostingStation()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, localMode);
        QFETCH(QString, server);
        QFETCH(bool, rooted);
        QFETCH(bool, started);
        ZRTestCloudPeer vCloud;
        F->zrQueueCloud(QStringLiteral("D-NewCall"), QLatin1Char('[') + zrCall(5) + QLatin1Char(']'), cTime);
        ZRAccount::ZRValues vAccount = zrSignedIn();
        vAccount.SignedIn = signedIn;
        vAccount.LocalMode = localMode;
        ZRConnectionParams vCommon = F->FParams;
        vCommon.Server = server;
        auto vThread = ZRCloudPostThread::StartCloudPostThread(
            vCommon, rooted ? vCloud.zrRootURL() : QStringLiteral(" "), vAccount);
        QCOMPARE(vThread != nullptr, started);
        if (started) {
            QTRY_COMPARE_WITH_TIMEOUT(F->zrCloudPosted(), QStringLiteral("O"), cWait);
        } else {
            QTest::qWait(1500);
            QCOMPARE(F->zrCloudPosted(), QStringLiteral("X"));
            QCOMPARE(vCloud.zrPeer().zrRequestCount(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(tst_IntegrationPostQueueCloud)
#include "tst_integration_postqueue_cloud.moc"
