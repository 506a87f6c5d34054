#include "ZRHttpFixture.h"
#include "ZRTestDatabase.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestCloudPeer.h"
#include "fixtures/ZRTestStation.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "engine/BellKeys.h"
#include "engine/receiver/ZRBellSink.h"
#include "integration/ZRAddressList.h"
#include "integration/ZRBcrypt.h"
#include "integration/ZRHttpServer.h"
#include "integration/ZRWebModuleCommon.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"
#include "store/ZREventListener.h"
#include "store/ZRQuery.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

namespace {

const QString cAccessKey = QStringLiteral("ward-access-key");
const QByteArray cBadRequest = QByteArrayLiteral("{\"result\":\"ZR _ Bad Request\"}");
const QByteArray cOK = QByteArrayLiteral("{\"result\": \"OK\"}");
const QByteArray cJsonType = QByteArrayLiteral("application/json; charset=utf-8");
const QStringList cReceiveMask{QStringLiteral("CAL_RECEIVE_TIME"), QStringLiteral("CAL_RECEIVE_USER"),
                               QStringLiteral("CAL_USRID"), QStringLiteral("CAL_STATUS")};
const QStringList cCompleteMask{QStringLiteral("CAL_COMPLETE_TIME"), QStringLiteral("CAL_COMPLETE_USER"),
                                QStringLiteral("CAL_USRID"), QStringLiteral("CAL_COMPLETE_MEMO"),
                                QStringLiteral("CAL_STATUS")};

struct ZRAnswer
{
    int Status = 0; // 0: no answer
    QByteArray ContentType;
    QByteArray Body;
};

QByteArray zrCallBody(qint64 aCAL_ID, const QString &aNickname = QStringLiteral("Nurse Kim"),
                      const QString &aMemo = QString())
{
    QJsonObject vBody{{QStringLiteral("CAL_ID"), QString::number(aCAL_ID)},
                      {QStringLiteral("USR_ID"), 42},
                      {QStringLiteral("USR_NICKNAME"), aNickname}};
    if (!aMemo.isNull())
        vBody.insert(QStringLiteral("CAL_COMPLETE_MEMO"), aMemo);
    return QJsonDocument(vBody).toJson(QJsonDocument::Compact);
}

} // namespace

class tst_IntegrationHttpServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void unauthorizedChangesNothing_data();
    void unauthorizedChangesNothing();
    void noAccessKeyRefusesEveryCallAction_data();
    void noAccessKeyRefusesEveryCallAction();
    void receiveThenCancelRestoresTheStatus_data();
    void receiveThenCancelRestoresTheStatus();
    void completeSetsStatusSeven_data();
    void completeSetsStatusSeven();
    void unknownOrClosedCallIsRefused_data();
    void unknownOrClosedCallIsRefused();
    void twoDevicesCompleteOneCall();
    void otherMethodsFail_data();
    void otherMethodsFail();
    void hostileBodiesChangeNothing_data();
    void hostileBodiesChangeNothing();
    void hostileTextIsStoredAsText_data();
    void hostileTextIsStoredAsText();
    void failedMirrorKeepsTheChange_data();
    void failedMirrorKeepsTheChange();
    void withoutDocumentStoreTheMirrorIsSkipped();
    void unreachableDatabaseAnswers400();
    void bodyLimitWithoutSockets_data();
    void bodyLimitWithoutSockets();
    void callActionRaisesTheChangeEvent();
    void pressFromAnotherAddressIsForbidden_data();
    void pressFromAnotherAddressIsForbidden();
    void refusedRequestsKeepTheLogSmall();
    void hashAboveTheCostLimitIsRefused();
    void deviceAddresses_data();
    void deviceAddresses();
    void defaultDeviceAddressesAndErrors();
    void bellPressReachesTheMainThread_data();
    void bellPressReachesTheMainThread();
    void failedBellPressAnswers400_data();
    void failedBellPressAnswers400();
    void stopReleasesAWaitingBellPress();
    void otherRequestsGetTheTestPage_data();
    void otherRequestsGetTheTestPage();
    void slowHeadersHoldNoRequestThread();
    void keptConnectionServesManyRequests();
    void idleConnectionIsClosed();
    void startAndStop();
    void busyPortIsAnError();

private:
    ZRHttpServerConfig zrConfig() const;
    void zrRestart(const ZRHttpServerConfig &aConfig);
    ZRAnswer zrSend(const QByteArray &aMethod, const QString &aPath, const QByteArray &aBody = QByteArray(),
                    const std::optional<QByteArray> &aKey = std::nullopt) const;
    // Sent from another thread while this one keeps handling events, as the main thread does.
    ZRAnswer zrSendAside(const QByteArray &aMethod, const QString &aPath, const QByteArray &aBody);
    qint64 zrInsertCall(const QString &aStatus, const QString &aBeforeReceive = QString());
    QVariantMap zrCall(qint64 aCAL_ID) const;
    qint64 zrCallCount() const;
    QString zrTrace() const;

    ZRTestDatabase FDatabase;
    ZRConnectionParams FParams;
    std::unique_ptr<ZRConnection> FConnection;
    QByteArray FKeyHash;
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestClock> FClock;
    std::unique_ptr<ZRHeadlessNotifier> FNotifier;
    std::unique_ptr<ZRTestCloudPeer> FCloud;
    std::unique_ptr<ZRTestBellSink> FSink;
    bool FViewShown = true;
    std::unique_ptr<ZRHttpServer> FServer;
};

void tst_IntegrationHttpServer::initTestCase()
{
    ZR_REQUIRE_SERVER();
    FParams = FDatabase.zrCreate();
    FConnection = std::make_unique<ZRConnection>();
    FConnection->zrAttach(FParams);
    // The lowest cost keeps the tests quick; the check does not depend on it.
    FKeyHash = ZRBcrypt::zrHash(cAccessKey.toUtf8(), 4);
}

void tst_IntegrationHttpServer::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FClock = std::make_unique<ZRTestClock>();
    FNotifier = std::make_unique<ZRHeadlessNotifier>();
    ZRNotifier::zrSetInstance(FNotifier.get());
    FCloud = std::make_unique<ZRTestCloudPeer>();
    FSink = std::make_unique<ZRTestBellSink>();
    FViewShown = true;
    FServer = std::make_unique<ZRHttpServer>();
    FServer->StartHttpServer(zrConfig());
}

void tst_IntegrationHttpServer::cleanup()
{
    FServer.reset();
    FSink.reset();
    FCloud.reset();
    ZRNotifier::zrSetInstance(nullptr);
    FNotifier.reset();
    FClock.reset();
    FStation.reset();
}

void tst_IntegrationHttpServer::cleanupTestCase()
{
    if (FConnection)
        FConnection->zrDisconnect();
}

ZRHttpServerConfig tst_IntegrationHttpServer::zrConfig() const
{
    ZRHttpServerConfig vConfig = zrLoopbackConfig(*FCloud, FParams, cAccessKey);
    vConfig.BellSink = FSink.get();
    vConfig.ViewShown = [this] { return FViewShown; };
    return vConfig;
}

void tst_IntegrationHttpServer::zrRestart(const ZRHttpServerConfig &aConfig)
{
    FServer->StopHttpServer();
    FServer->StartHttpServer(aConfig);
}

ZRAnswer tst_IntegrationHttpServer::zrSend(const QByteArray &aMethod, const QString &aPath, const QByteArray &aBody,
                                           const std::optional<QByteArray> &aKey) const
{
    httplib::Client vClient("127.0.0.1", FServer->zrPort());
    vClient.set_connection_timeout(std::chrono::seconds(10));
    vClient.set_read_timeout(std::chrono::seconds(60));
    httplib::Request vRequest;
    vRequest.method = aMethod.toStdString();
    vRequest.path = aPath.toStdString();
    if (aKey)
        vRequest.headers.emplace("AuthorizationKey", aKey->toStdString());
    if (!aBody.isNull()) {
        vRequest.headers.emplace("Content-Type", "application/json");
        vRequest.body = aBody.toStdString();
    }
    const httplib::Result vResult = vClient.send(vRequest);
    if (!vResult)
        return {};
    return {vResult->status, QByteArray::fromStdString(vResult->get_header_value("Content-Type")),
            QByteArray::fromStdString(vResult->body)};
}

ZRAnswer tst_IntegrationHttpServer::zrSendAside(const QByteArray &aMethod, const QString &aPath,
                                                const QByteArray &aBody)
{
    std::future<ZRAnswer> vAnswer = std::async(std::launch::async, [&] { return zrSend(aMethod, aPath, aBody); });
    QDeadlineTimer vDeadline(60000);
    while (vAnswer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !vDeadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return vAnswer.get();
}

qint64 tst_IntegrationHttpServer::zrInsertCall(const QString &aStatus, const QString &aBeforeReceive)
{
    const qint64 vId = FConnection->NextId(QStringLiteral("GEN_COMMON8"));
    FConnection->zrRun(
        QStringLiteral("INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION, "
                       "CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME, CAL_RECEIVE_TIME, "
                       "CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME, CAL_COMPLETE_USER, "
                       "CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, CAL_COMPLETE_BELL_DISPLAY1, "
                       "CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02, "
                       "CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05) VALUES (:ID, "
                       "'1A2B3C', '14', :STATUS, 'Ward 3', '24-05-06 06:00:00', '', 'Bed', '3', "
                       "'24-05-06 06:00:00', '', '', :BEFORE, '', '', '', '', '', '', '', '', '', '', '', '')"),
        {{QStringLiteral("ID"), vId},
         {QStringLiteral("STATUS"), aStatus},
         {QStringLiteral("BEFORE"), aBeforeReceive.isNull() ? aStatus : aBeforeReceive}});
    return vId;
}

QVariantMap tst_IntegrationHttpServer::zrCall(qint64 aCAL_ID) const
{
    const ZRResultSet vRows = FConnection->zrRun(QStringLiteral("SELECT * FROM T_DATE_LIST WHERE CAL_ZRID=:ID"),
                                                 {{QStringLiteral("ID"), aCAL_ID}});
    QVariantMap vRow;
    if (vRows.Rows.size() == 1)
        for (int i = 0; i < vRows.Fields.size(); ++i)
            vRow.insert(vRows.Fields.at(i).Name, vRows.Rows.first().at(i));
    return vRow;
}

qint64 tst_IntegrationHttpServer::zrCallCount() const
{
    return FConnection->zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST")).Rows.at(0).at(0).toLongLong();
}

QString tst_IntegrationHttpServer::zrTrace() const
{
    return FStation->zrReadText(QStringLiteral("data/LOG.txt"));
}

void tst_IntegrationHttpServer::unauthorizedChangesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<QByteArray>>("key");
    const QList<std::pair<const char *, std::optional<QByteArray>>> vKeys{
        {"no header", std::nullopt},
        {"empty header", QByteArray()},
        {"hash of another key", ZRBcrypt::zrHash("another-key", 4)},
        {"the key in clear", cAccessKey.toUtf8()},
        {"hash cut short", FKeyHash.left(FKeyHash.size() - 1)},
        {"hash with a changed character", FKeyHash.left(FKeyHash.size() - 1) + (FKeyHash.endsWith('a') ? 'b' : 'a')},
    };
    for (const char *vPath : {"/receive", "/receive_cancel", "/complete"})
        for (const auto &[vName, vKey] : vKeys)
            QTest::addRow("%s %s", vPath, vName) << QString::fromLatin1(vPath) << vKey;
}

void tst_IntegrationHttpServer::unauthorizedChangesNothing()
{
    QFETCH(QString, path);
    QFETCH(std::optional<QByteArray>, key);
    const qint64 vId = zrInsertCall(QStringLiteral("8"), QStringLiteral("0"));
    const QVariantMap vBefore = zrCall(vId);

    const ZRAnswer vAnswer =
        zrSend("PATCH", path, zrCallBody(vId, QStringLiteral("Nurse Kim"), QStringLiteral("m")), key);
    QCOMPARE(vAnswer.Status, 400);
    QCOMPARE(vAnswer.ContentType, cJsonType);
    QCOMPARE(vAnswer.Body, cBadRequest);
    QCOMPARE(zrCall(vId), vBefore);
    QCOMPARE(FCloud->zrDocumentPatches().size(), 0);
}

void tst_IntegrationHttpServer::noAccessKeyRefusesEveryCallAction_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("hash of the empty key") << ZRBcrypt::zrHash("", 4);
    QTest::newRow("hash of a key") << FKeyHash;
}

void tst_IntegrationHttpServer::noAccessKeyRefusesEveryCallAction()
{
    QFETCH(QByteArray, key);
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.HttpAccessKey.clear();
    zrRestart(vConfig);
    const qint64 vId = zrInsertCall(QStringLiteral("0"));
    const QVariantMap vBefore = zrCall(vId);

    for (const char *vPath : {"/receive", "/receive_cancel", "/complete"}) {
        const ZRAnswer vAnswer = zrSend("PATCH", QString::fromLatin1(vPath), zrCallBody(vId, "Kim", "m"), key);
        QCOMPARE(vAnswer.Status, 400);
        QCOMPARE(vAnswer.Body, cBadRequest);
    }
    QCOMPARE(zrCall(vId), vBefore);
    QCOMPARE(FCloud->zrDocumentPatches().size(), 0);
}

void tst_IntegrationHttpServer::receiveThenCancelRestoresTheStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("receipts");
    QTest::newRow("new call") << "0" << 1;
    QTest::newRow("recall") << "1" << 1;
    QTest::newRow("new call received twice") << "0" << 2;
    QTest::newRow("recall received twice") << "1" << 2;
}

void tst_IntegrationHttpServer::receiveThenCancelRestoresTheStatus()
{
    QFETCH(QString, status);
    QFETCH(int, receipts);
    const qint64 vId = zrInsertCall(status);
    const QString vNow = QStringLiteral("24-05-06 07:08:09");

    for (int i = 0; i < receipts; ++i) {
        const ZRAnswer vAnswer = zrSend("PATCH", "/receive", zrCallBody(vId), FKeyHash);
        QCOMPARE(vAnswer.Status, 200);
        QCOMPARE(vAnswer.ContentType, cJsonType);
        QCOMPARE(vAnswer.Body, cOK);
    }
    QVariantMap vRow = zrCall(vId);
    QCOMPARE(vRow.value("CAL_STATUS").toString(), QStringLiteral("8"));
    QCOMPARE(vRow.value("CAL_STATE_BEFORERECEIVE").toString(), status);
    QCOMPARE(vRow.value("CAL_RECEIVE_USER").toString(), QStringLiteral("Nurse Kim"));
    QCOMPARE(vRow.value("CAL_RECEIVE_TIME").toString(), vNow);
    QCOMPARE(vRow.value("CAL_ACTION_TIME").toString(), vNow);

    FClock->zrAdvanceSeconds(5);
    const ZRAnswer vCancel = zrSend("PATCH", "/receive_cancel", zrCallBody(vId), FKeyHash);
    QCOMPARE(vCancel.Status, 200);
    QCOMPARE(vCancel.Body, cOK);
    vRow = zrCall(vId);
    QCOMPARE(vRow.value("CAL_STATUS").toString(), status);
    QCOMPARE(vRow.value("CAL_STATE_BEFORERECEIVE").toString(), QString());
    QCOMPARE(vRow.value("CAL_RECEIVE_USER").toString(), QString());
    QCOMPARE(vRow.value("CAL_RECEIVE_TIME").toString(), QString());
    QCOMPARE(vRow.value("CAL_ACTION_TIME").toString(), vNow);

    const QList<ZRTestCloudPeer::ZRDocumentPatch> vPatches = FCloud->zrDocumentPatches();
    QCOMPARE(vPatches.size(), receipts + 1);
    const QString vDocument = QStringLiteral("/ZAV/COM_ID:-1/T_CALL/CAL_ID:%1").arg(vId);
    for (const ZRTestCloudPeer::ZRDocumentPatch &vPatch : vPatches) {
        QCOMPARE(vPatch.Document, vDocument);
        QCOMPARE(vPatch.Mask, cReceiveMask);
    }
    const QList<ZRPeerRequest> vRequests = FCloud->zrPeer().zrRequests();
    QCOMPARE(vRequests.first().Body,
             QByteArrayLiteral("{\"fields\":{\"CAL_RECEIVE_TIME\":{\"stringValue\":\"24-05-06 07:08:09\"},"
                               "\"CAL_RECEIVE_USER\":{\"stringValue\":\"Nurse Kim \"},"
                               "\"CAL_USRID\":{\"doubleValue\":42},\"CAL_STATUS\":{\"stringValue\":\"8\"}}}"));
    QCOMPARE(vRequests.last().Body,
             QByteArrayLiteral("{\"fields\":{\"CAL_RECEIVE_TIME\":{\"stringValue\":\" \"},"
                               "\"CAL_RECEIVE_USER\":{\"stringValue\":\" \"},"
                               "\"CAL_USRID\":{\"doubleValue\":42},\"CAL_STATUS\":{\"stringValue\":\"0\"}}}"));
}

void tst_IntegrationHttpServer::completeSetsStatusSeven_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("completes");
    QTest::newRow("new call") << "0" << true;
    QTest::newRow("recall") << "1" << true;
    QTest::newRow("received") << "8" << true;
    QTest::newRow("completed by a key, still shown") << "3" << false;
    QTest::newRow("completed on a device, still shown") << "7" << false;
    QTest::newRow("final") << "2" << false;
}

void tst_IntegrationHttpServer::completeSetsStatusSeven()
{
    QFETCH(QString, status);
    QFETCH(bool, completes);
    const qint64 vId = zrInsertCall(status, QStringLiteral("0"));
    const QVariantMap vBefore = zrCall(vId);

    const ZRAnswer vAnswer = zrSend(
        "PATCH", "/complete", zrCallBody(vId, QStringLiteral("Nurse Kim"), QStringLiteral("Water brought")), FKeyHash);
    const QVariantMap vRow = zrCall(vId);
    if (!completes) {
        // A phone that is told "OK" when nothing happened tells its nurse the call is done.
        QCOMPARE(vAnswer.Status, 400);
        QCOMPARE(QJsonDocument::fromJson(vAnswer.Body).object().value("result").toString(),
                 QStringLiteral("ZRException\rCall is not open"));
        QCOMPARE(vRow, vBefore);
        QCOMPARE(FCloud->zrDocumentPatches().size(), 0);
        return;
    }
    QCOMPARE(vAnswer.Status, 200);
    QCOMPARE(vAnswer.Body, cOK);
    QCOMPARE(vRow.value("CAL_STATUS").toString(), QStringLiteral("7"));
    QCOMPARE(vRow.value("CAL_COMPLETE_USER").toString(), QStringLiteral("Nurse Kim"));
    QCOMPARE(vRow.value("CAL_COMPLETE_MEMO").toString(), QStringLiteral("Water brought"));
    QCOMPARE(vRow.value("CAL_COMPLETE_TIME").toString(), QStringLiteral("24-05-06 07:08:09"));
    QCOMPARE(vRow.value("CAL_ACTION_TIME").toString(), QStringLiteral("24-05-06 07:08:09"));
    QCOMPARE(vRow.value("CAL_RECEIVE_USER"), vBefore.value("CAL_RECEIVE_USER"));
    const QList<ZRTestCloudPeer::ZRDocumentPatch> vPatches = FCloud->zrDocumentPatches();
    QCOMPARE(vPatches.size(), 1);
    QCOMPARE(vPatches.first().Mask, cCompleteMask);
    QCOMPARE(FCloud->zrPeer().zrLastRequest().Body,
             QByteArrayLiteral("{\"fields\":{\"CAL_COMPLETE_TIME\":{\"stringValue\":\"24-05-06 07:08:09\"},"
                               "\"CAL_COMPLETE_USER\":{\"stringValue\":\"Nurse Kim \"},"
                               "\"CAL_USRID\":{\"doubleValue\":42},"
                               "\"CAL_COMPLETE_MEMO\":{\"stringValue\":\"Water brought\"},"
                               "\"CAL_STATUS\":{\"stringValue\":\"2\"}}}"));
}

void tst_IntegrationHttpServer::unknownOrClosedCallIsRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("status"); // '' for an id without a call
    QTest::addColumn<QString>("message");
    QTest::newRow("receive, no call") << "/receive" << QString() << "Not Found Call ID";
    QTest::newRow("receive cancel, no call") << "/receive_cancel" << QString() << "Not Found Call ID";
    QTest::newRow("complete, no call") << "/complete" << QString() << "Not Found Call ID";
    QTest::newRow("receive, final") << "/receive"
                                    << "2"
                                    << "Call is not open";
    QTest::newRow("receive cancel, not received") << "/receive_cancel"
                                                  << "0"
                                                  << "Call is not received";
    QTest::newRow("complete, completed on a device") << "/complete"
                                                     << "7"
                                                     << "Call is not open";
}

void tst_IntegrationHttpServer::unknownOrClosedCallIsRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, status);
    QFETCH(QString, message);
    const qint64 vKnown = zrInsertCall(status.isEmpty() ? QStringLiteral("0") : status);
    const QVariantMap vBefore = zrCall(vKnown);
    const qint64 vCount = zrCallCount();
    const qint64 vId = status.isEmpty() ? vKnown + 1000000 : vKnown;

    const ZRAnswer vAnswer = zrSend("PATCH", path, zrCallBody(vId, "Kim", "memo"), FKeyHash);
    QCOMPARE(vAnswer.Status, 400);
    QCOMPARE(vAnswer.ContentType, cJsonType);
    QCOMPARE(QJsonDocument::fromJson(vAnswer.Body).object().value("result").toString(),
             QStringLiteral("ZRException\r") + message);
    QCOMPARE(zrCallCount(), vCount);
    QCOMPARE(zrCall(vKnown), vBefore);
    QCOMPARE(FCloud->zrDocumentPatches().size(), 0);
}

void tst_IntegrationHttpServer::twoDevicesCompleteOneCall()
{
    // The first device's mirror is slow; its row is committed before the mirror, so the second
    // device finds the call completed at once.
    ZRPeerAnswer vSlow;
    vSlow.HangMs = 1500;
    FCloud->zrSetStoreAnswer(vSlow);
    const qint64 vId = zrInsertCall(QStringLiteral("0"));
    std::future<ZRAnswer> vFirst = std::async(std::launch::async, [&] {
        return zrSend("PATCH", "/complete", zrCallBody(vId, QStringLiteral("Kim"), QStringLiteral("first")), FKeyHash);
    });
    QVERIFY(FCloud->zrPeer().zrWaitForRequests(1));
    const ZRAnswer vSecond =
        zrSend("PATCH", "/complete", zrCallBody(vId, QStringLiteral("Lee"), QStringLiteral("second")), FKeyHash);
    const ZRAnswer vFirstAnswer = vFirst.get();

    QCOMPARE(vFirstAnswer.Status, 200);
    QCOMPARE(vSecond.Status, 400);
    QCOMPARE(QJsonDocument::fromJson(vSecond.Body).object().value("result").toString(),
             QStringLiteral("ZRException\rCall is not open"));
    const QVariantMap vRow = zrCall(vId);
    QCOMPARE(vRow.value("CAL_COMPLETE_USER").toString(), QStringLiteral("Kim"));
    QCOMPARE(vRow.value("CAL_COMPLETE_MEMO").toString(), QStringLiteral("first"));
    QCOMPARE(FCloud->zrDocumentPatches().size(), 1);
}

void tst_IntegrationHttpServer::otherMethodsFail_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    for (const char *vMethod : {"GET", "POST", "PUT", "DELETE"})
        for (const char *vPath : {"/receive", "/receive_cancel", "/complete"})
            QTest::addRow("%s %s", vMethod, vPath) << QByteArray(vMethod) << QString::fromLatin1(vPath);
}

void tst_IntegrationHttpServer::otherMethodsFail()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    const qint64 vId = zrInsertCall(QStringLiteral("0"));
    const QVariantMap vBefore = zrCall(vId);
    const QByteArray vBody = method == "GET" ? QByteArray() : zrCallBody(vId, "Kim", "m");

    const ZRAnswer vWithoutKey = zrSend(method, path, vBody);
    QCOMPARE(vWithoutKey.Status, 400);
    QCOMPARE(vWithoutKey.Body, cBadRequest);
    const ZRAnswer vWithKey = zrSend(method, path, vBody, FKeyHash);
    QCOMPARE(vWithKey.Status, 400);
    QCOMPARE(vWithKey.ContentType, cJsonType);
    QCOMPARE(QJsonDocument::fromJson(vWithKey.Body).object().value("result").toString(),
             QStringLiteral("ZRException\rMethod not allowed: ") + QString::fromLatin1(method));
    QCOMPARE(zrCall(vId), vBefore);
    QCOMPARE(FCloud->zrDocumentPatches().size(), 0);
}

void tst_IntegrationHttpServer::hostileBodiesChangeNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body"); // %ID% stands for the call's id
    QTest::addColumn<QString>("message"); // a part of the answer
    const QByteArray vPadding(100 * 1024, 'x');
    QTest::newRow("broken JSON") << "/receive" << QByteArray("{\"CAL_ID\": \"%ID%\", \"USR_ID\": 4")
                                 << "ZRException\rInvalid JSON: ";
    QTest::newRow("not an object") << "/complete" << QByteArray("[\"%ID%\"]")
                                   << "ZRException\rInvalid JSON: an object is expected";
    QTest::newRow("empty body") << "/receive" << QByteArray("") << "ZRException\rInvalid JSON: ";
    QTest::newRow("no CAL_ID") << "/receive" << QByteArray("{\"USR_ID\":4,\"USR_NICKNAME\":\"Kim\"}")
                               << "ZRException\rJSON Key Not Found: CAL_ID";
    QTest::newRow("CAL_ID not a number")
        << "/complete"
        << QByteArray("{\"CAL_ID\":\"abc\",\"USR_ID\":4,\"USR_NICKNAME\":\"Kim\",\"CAL_COMPLETE_MEMO\":\"\"}")
        << "ZRException\r'abc' is not a valid integer";
    QTest::newRow("SQL in CAL_ID") << "/receive"
                                   << QByteArray("{\"CAL_ID\":\"%ID% OR 1=1\",\"USR_ID\":4,\"USR_NICKNAME\":\"Kim\"}")
                                   << "ZRException\r'%ID% OR 1=1' is not a valid integer";
    QTest::newRow("statement in CAL_ID")
        << "/complete"
        << QByteArray("{\"CAL_ID\":\"%ID%; DELETE FROM T_DATE_LIST\",\"USR_ID\":4,\"USR_NICKNAME\":\"Kim\","
                      "\"CAL_COMPLETE_MEMO\":\"\"}")
        << "ZRException\r'%ID%; DELETE FROM T_DATE_LIST' is not a valid integer";
    QTest::newRow("CAL_ID twice") << "/receive"
                                  << QByteArray("{\"CAL_ID\":\"%ID%\",\"USR_ID\":4,\"USR_NICKNAME\":\"Kim\","
                                                "\"more\":{\"cal_id\":\"1\"}}")
                                  << "ZRException\rDuplicate JSON Key";
    QTest::newRow("USR_ID not a number") << "/receive"
                                         << QByteArray(
                                                "{\"CAL_ID\":\"%ID%\",\"USR_ID\":\"four\",\"USR_NICKNAME\":\"Kim\"}")
                                         << "ZRException\r'four' is not a valid number";
    QTest::newRow("no memo") << "/complete" << QByteArray("{\"CAL_ID\":\"%ID%\",\"USR_ID\":4,\"USR_NICKNAME\":\"Kim\"}")
                             << "ZRException\rJSON Key Not Found: CAL_COMPLETE_MEMO";
    QTest::newRow("100 KiB body") << "/receive"
                                  << QByteArray(
                                         "{\"CAL_ID\":\"%ID%\",\"USR_ID\":4,\"USR_NICKNAME\":\"Kim\",\"pad\":\"") +
                                         vPadding + "\"}"
                                  << "ZRException\rRequest body over 65536 bytes";
    QTest::newRow("nickname longer than the column")
        << "/receive"
        << QByteArray("{\"CAL_ID\":\"%ID%\",\"USR_ID\":4,\"USR_NICKNAME\":\"Kim'; DROP TABLE T_BELL; --\"}")
        << "ZRException\rA text of the request is too long for the call";
}

void tst_IntegrationHttpServer::hostileBodiesChangeNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    const qint64 vId = zrInsertCall(QStringLiteral("8"), QStringLiteral("1"));
    const QVariantMap vBefore = zrCall(vId);
    const qint64 vCount = zrCallCount();
    const QByteArray vId8 = QByteArray::number(vId);
    message.replace(QStringLiteral("%ID%"), QString::fromLatin1(vId8));

    const ZRAnswer vAnswer = zrSend("PATCH", path, QByteArray(body).replace("%ID%", vId8), FKeyHash);
    QCOMPARE(vAnswer.Status, 400);
    QCOMPARE(vAnswer.ContentType, cJsonType);
    const QString vResult = QJsonDocument::fromJson(vAnswer.Body).object().value("result").toString();
    QVERIFY2(vResult.contains(message), qPrintable(vResult));
    // The database's own words stay in the log.
    QVERIFY2(!vResult.contains(QStringLiteral("truncation")) && !vResult.contains(QStringLiteral("SQL")),
             qPrintable(vResult));
    QCOMPARE(zrCall(vId), vBefore);
    QCOMPARE(zrCallCount(), vCount);
    QCOMPARE(FCloud->zrDocumentPatches().size(), 0);
}

void tst_IntegrationHttpServer::hostileTextIsStoredAsText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored"); // '' when stored exactly as sent
    QTest::newRow("quote and statement in the name")
        << "/receive"
        << "';DROP TABLE T_BELL;" << QString() << "CAL_RECEIVE_USER" << QString();
    QTest::newRow("condition in the name") << "/receive"
                                           << "x OR 1=1 --" << QString() << "CAL_RECEIVE_USER" << QString();
    QTest::newRow("statement in the memo") << "/complete"
                                           << "Kim"
                                           << "'); DELETE FROM T_DATE_LIST; --"
                                           << "CAL_COMPLETE_MEMO" << QString();
    QTest::newRow("parameter marker in the memo") << "/complete"
                                                  << "Kim"
                                                  << ":CAL_ID :NOW ?"
                                                  << "CAL_COMPLETE_MEMO" << QString();
    QTest::newRow("apostrophe in the memo") << "/complete"
                                            << "Kim"
                                            << "done, it's fine"
                                            << "CAL_COMPLETE_MEMO" << QString();
    QTest::newRow("double quotes in the memo") << "/complete"
                                               << "Kim"
                                               << "\"stat\" order, 'now'"
                                               << "CAL_COMPLETE_MEMO" << QString();
    QTest::newRow("apostrophe in the nickname") << "/complete"
                                                << "O'Neil"
                                                << "m"
                                                << "CAL_COMPLETE_USER" << QString();
    QTest::newRow("number as the nickname") << "/receive"
                                            << "\x01" << QString() << "CAL_RECEIVE_USER"
                                            << "7";
}

void tst_IntegrationHttpServer::hostileTextIsStoredAsText()
{
    QFETCH(QString, path);
    QFETCH(QString, nickname);
    QFETCH(QString, memo);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    const qint64 vId = zrInsertCall(QStringLiteral("0"));
    const qint64 vCount = zrCallCount();

    QByteArray vBody = zrCallBody(vId, nickname, memo);
    // A device that sends its nickname as a number.
    if (nickname == QLatin1String("\x01"))
        vBody = QJsonDocument(QJsonObject{{"CAL_ID", vId}, {"USR_ID", "42"}, {"USR_NICKNAME", 7}}).toJson();
    const ZRAnswer vAnswer = zrSend("PATCH", path, vBody, FKeyHash);
    QCOMPARE(vAnswer.Status, 200);
    const QString vStored = stored.isEmpty() ? (column.contains(QLatin1String("MEMO")) ? memo : nickname) : stored;
    QCOMPARE(zrCall(vId).value(column).toString(), vStored);
    const QString vMirrored =
        FCloud->zrDocumentPatches().last().Fields.value(column).toObject().value("stringValue").toString();
    QCOMPARE(vMirrored, column.contains(QLatin1String("MEMO")) ? vStored : vStored + QLatin1Char(' '));
    QCOMPARE(zrCallCount(), vCount);
    QVERIFY(FConnection->zrTableExists(QStringLiteral("T_BELL")));
}

void tst_IntegrationHttpServer::failedMirrorKeepsTheChange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("404") << 404 << QByteArray("{\"error\":\"no such project\"}")
                         << "ZRException\r{\"error\":\"no such project\"}";
    QTest::newRow("403") << 403 << QByteArray("denied") << "ZRException\rdenied";
    QTest::newRow("500") << 500 << QByteArray("{\"error\":\"down\"}") << "ZRException\r{\"error\":\"down\"}";
}

void tst_IntegrationHttpServer::failedMirrorKeepsTheChange()
{
    QFETCH(int, status);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    ZRPeerAnswer vRefusal;
    vRefusal.Status = status;
    vRefusal.Body = content;
    FCloud->zrSetStoreAnswer(vRefusal);
    const qint64 vId = zrInsertCall(QStringLiteral("0"));

    // The row was committed before the mirror went out: it stays received, and the device is
    // told what the document store said.
    const ZRAnswer vAnswer = zrSend("PATCH", "/receive", zrCallBody(vId), FKeyHash);
    QCOMPARE(vAnswer.Status, 400);
    QCOMPARE(QJsonDocument::fromJson(vAnswer.Body).object().value("result").toString(), message);
    QCOMPARE(zrCall(vId).value("CAL_STATUS").toString(), QStringLiteral("8"));
    QCOMPARE(zrCall(vId).value("CAL_RECEIVE_USER").toString(), QStringLiteral("Nurse Kim"));
    QCOMPARE(FCloud->zrDocumentPatches().size(), 1);
    QVERIFY(zrTrace().contains(QStringLiteral("TWebModuleCommon.WebModuleException: \r") + message));
}

void tst_IntegrationHttpServer::withoutDocumentStoreTheMirrorIsSkipped()
{
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.DocumentStoreRoot.clear();
    zrRestart(vConfig);
    const qint64 vId = zrInsertCall(QStringLiteral("0"));

    QCOMPARE(zrSend("PATCH", "/receive", zrCallBody(vId), FKeyHash).Status, 200);
    QCOMPARE(zrCall(vId).value("CAL_STATUS").toString(), QStringLiteral("8"));
    QCOMPARE(zrSend("PATCH", "/complete", zrCallBody(vId, "Kim", "done"), FKeyHash).Status, 200);
    QCOMPARE(zrCall(vId).value("CAL_STATUS").toString(), QStringLiteral("7"));
    QCOMPARE(FCloud->zrPeer().zrRequestCount(), 0);
    QCOMPARE(zrTrace().count(QStringLiteral("no document store configured")), 1);
}

void tst_IntegrationHttpServer::unreachableDatabaseAnswers400()
{
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.Connection.Database = FDatabase.zrFolder() + QStringLiteral("/MISSING.FDB");
    zrRestart(vConfig);

    const ZRAnswer vAnswer = zrSend("PATCH", "/receive", zrCallBody(1), FKeyHash);
    QCOMPARE(vAnswer.Status, 400);
    QCOMPARE(vAnswer.ContentType, cJsonType);
    QVERIFY(!QJsonDocument::fromJson(vAnswer.Body).object().value("result").toString().isEmpty());
    QCOMPARE(FCloud->zrDocumentPatches().size(), 0);
    // The server stays up for the next request.
    QCOMPARE(zrSend("GET", "/").Status, 200);
}

void tst_IntegrationHttpServer::bodyLimitWithoutSockets_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("status");
    QTest::newRow("64 KiB") << int(ZRWebModuleCommon::cMaxBody) << 200;
    QTest::newRow("one byte more") << int(ZRWebModuleCommon::cMaxBody) + 1 << 400;
}

void tst_IntegrationHttpServer::bodyLimitWithoutSockets()
{
    QFETCH(int, size);
    QFETCH(int, status);
    ZRWebModuleSetup vSetup;
    vSetup.AccessKey = std::make_unique<ZRAccessKey>(cAccessKey);
    vSetup.Connection = FParams;
    const qint64 vId = zrInsertCall(QStringLiteral("0"));
    QByteArray vBody = zrCallBody(vId);
    vBody.chop(1);
    vBody += ",\"pad\":\"";
    vBody += QByteArray(size - vBody.size() - 2, 'x') + "\"}";
    QCOMPARE(vBody.size(), size);

    ZRWebModuleCommon vModule(vSetup);
    const ZRWebResponse vAnswer =
        vModule.zrHandle({"PATCH", QStringLiteral("/receive"), FKeyHash, vBody, QStringLiteral("127.0.0.1")});
    QCOMPARE(vAnswer.Status, status);
    QCOMPARE(zrCall(vId).value("CAL_STATUS").toString(), status == 200 ? QStringLiteral("8") : QStringLiteral("0"));
    if (status == 400)
        QCOMPARE(vAnswer.Body, ZRWebModuleCommon::zrFailure(ZRWebModuleCommon::zrBodyTooLarge()).Body);
}

void tst_IntegrationHttpServer::callActionRaisesTheChangeEvent()
{
    ZREventListener vListener;
    vListener.zrStart(*FConnection, {QStringLiteral("ZRFB_T_DATE_LIST_AIUD")});
    QTRY_VERIFY_WITH_TIMEOUT(vListener.zrIsReady(), 20000);
    QSignalSpy vAlerts(&vListener, &ZREventListener::zrAlert);
    const qint64 vId = zrInsertCall(QStringLiteral("0"));

    QCOMPARE(zrSend("PATCH", "/receive", zrCallBody(vId), FKeyHash).Status, 200);
    QTRY_COMPARE_WITH_TIMEOUT(vAlerts.size(), 1, 20000);
    vListener.zrStop();
}

void tst_IntegrationHttpServer::pressFromAnotherAddressIsForbidden_data()
{
    QTest::addColumn<QString>("addresses");
    QTest::newRow("another address") << "203.0.113.7";
    QTest::newRow("another range") << "203.0.113.0/24, 10.0.0.0/8";
    QTest::newRow("IPv6 loopback only") << "::1";
}

void tst_IntegrationHttpServer::pressFromAnotherAddressIsForbidden()
{
    QFETCH(QString, addresses);
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.DeviceAddresses = addresses;
    zrRestart(vConfig);
    // The total-cancel key of a chip nobody registered.
    const QByteArray vCancelAll("{\"values\":{\"Keycode\":\"16\",\"Bell chip ID\":\"ABCDEF\"}}");

    for (int i = 0; i < 3; ++i) {
        const ZRAnswer vAnswer = zrSendAside("POST", "/", vCancelAll);
        QCOMPARE(vAnswer.Status, 403);
        QCOMPARE(QJsonDocument::fromJson(vAnswer.Body).object().value("result").toString(),
                 QStringLiteral("ZR _ Forbidden"));
    }
    QCOMPARE(FSink->zrPresses().size(), 0);
    const QString vTrace = zrTrace();
    QCOMPARE(vTrace.count(QStringLiteral("bell press refused from 127.0.0.1")), 1);
    QVERIFY(!vTrace.contains(QStringLiteral("ABCDEF")));
    // The call actions keep their key and do not depend on the address.
    const qint64 vId = zrInsertCall(QStringLiteral("0"));
    QCOMPARE(zrSend("PATCH", "/receive", zrCallBody(vId), FKeyHash).Status, 200);
}

void tst_IntegrationHttpServer::refusedRequestsKeepTheLogSmall()
{
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.DeviceAddresses = QStringLiteral("203.0.113.7");
    zrRestart(vConfig);
    const QString vLog = FStation->zrFile(QStringLiteral("data/LOG.txt"));
    const qint64 vBefore = QFileInfo(vLog).size();
    const QByteArray vBody =
        "{\"values\":{\"Keycode\":\"1\",\"Bell chip ID\":\"1A2B3C\"},\"pad\":\"" + QByteArray(60 * 1024, 'x') + "\"}";

    for (int i = 0; i < 100; ++i) {
        QCOMPARE(zrSend("POST", "/", vBody).Status, 403);
        QCOMPARE(zrSend("PATCH", "/complete", vBody, QByteArray("not-a-hash")).Status, 400);
    }
    // One line per sender and kind of refusal, never the body.
    QVERIFY2(QFileInfo(vLog).size() - vBefore < 1024, qPrintable(QString::number(QFileInfo(vLog).size() - vBefore)));
    QVERIFY(!zrTrace().contains(QStringLiteral("xxxxxxxx")));

    // An accepted press logs a short prefix of its body.
    zrRestart(zrConfig());
    const qint64 vAccepted = QFileInfo(vLog).size();
    QCOMPARE(zrSendAside("POST", "/", vBody).Status, 200);
    QVERIFY(QFileInfo(vLog).size() - vAccepted < 1024);
    QVERIFY(zrTrace().contains(QStringLiteral("(%1 bytes)").arg(vBody.size())));
}

void tst_IntegrationHttpServer::hashAboveTheCostLimitIsRefused()
{
    const qint64 vId = zrInsertCall(QStringLiteral("0"));
    // A true hash of the key, but above the cost a device uses: refused before it is hashed.
    const QByteArray vCostly = ZRBcrypt::zrHash(cAccessKey.toUtf8(), ZRAccessKey::cMaxCost + 1);
    QCOMPARE(ZRBcrypt::zrCost(vCostly), ZRAccessKey::cMaxCost + 1);
    const ZRAnswer vAnswer = zrSend("PATCH", "/receive", zrCallBody(vId), vCostly);
    QCOMPARE(vAnswer.Status, 400);
    QCOMPARE(vAnswer.Body, cBadRequest);
    QCOMPARE(zrCall(vId).value("CAL_STATUS").toString(), QStringLiteral("0"));
    QCOMPARE(ZRBcrypt::zrCost(FKeyHash), 4);
    QCOMPARE(zrSend("PATCH", "/receive", zrCallBody(vId), FKeyHash).Status, 200);
}

void tst_IntegrationHttpServer::deviceAddresses_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("contained");
    QTest::newRow("single address") << "10.1.2.3"
                                    << "10.1.2.3" << true;
    QTest::newRow("other address") << "10.1.2.3"
                                   << "10.1.2.4" << false;
    QTest::newRow("in a range") << "10.1.0.0/16"
                                << "10.1.200.9" << true;
    QTest::newRow("outside the range") << "10.1.0.0/16"
                                       << "10.2.0.1" << false;
    QTest::newRow("IPv4 through an IPv6 socket") << "10.1.0.0/16"
                                                 << "::ffff:10.1.2.3" << true;
    QTest::newRow("IPv6 range") << "fd00::/8, 10.0.0.1"
                                << "fd12::5" << true;
    QTest::newRow("separators") << " 10.0.0.1 ;10.0.0.2,10.0.0.3 "
                                << "10.0.0.3" << true;
    QTest::newRow("empty list") << ""
                                << "127.0.0.1" << false;
    QTest::newRow("no address") << "0.0.0.0/0"
                                << "" << false;
}

void tst_IntegrationHttpServer::deviceAddresses()
{
    QFETCH(QString, list);
    QFETCH(QString, address);
    QFETCH(bool, contained);
    QCOMPARE(ZRAddressList::zrParse(list).zrContains(address), contained);
}

void tst_IntegrationHttpServer::defaultDeviceAddressesAndErrors()
{
    const ZRAddressList vLocal = ZRAddressList::zrLocalSubnets();
    QVERIFY(vLocal.zrContains(QStringLiteral("127.0.0.1")));
    QVERIFY(vLocal.zrContains(QStringLiteral("127.0.0.9")));
    QVERIFY(vLocal.zrContains(QStringLiteral("::1")));
    QVERIFY(!vLocal.zrContains(QStringLiteral("0.0.0.1")));
    for (const QNetworkInterface &vInterface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &vEntry : vInterface.addressEntries())
            if (vInterface.flags().testFlag(QNetworkInterface::IsUp))
                QVERIFY2(vLocal.zrContains(vEntry.ip()), qPrintable(vEntry.ip().toString()));
    try {
        ZRAddressList::zrParse(QStringLiteral("10.0.0.1, ward-3"));
        QFAIL("no error");
    } catch (const ZRException &e) {
        QCOMPARE(e.message(), QStringLiteral("ZRException\rHttpDeviceAddresses: 'ward-3' is neither an address nor "
                                             "a range"));
    }
    // A station whose setting does not read does not start its server.
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.DeviceAddresses = QStringLiteral("10.0.0.300");
    FServer->StopHttpServer();
    QVERIFY_THROWS_EXCEPTION(ZRException, FServer->StartHttpServer(vConfig));
    QVERIFY(!FServer->zrIsActive());
}

void tst_IntegrationHttpServer::bellPressReachesTheMainThread_data()
{
    QTest::addColumn<QString>("keyNumber");
    QTest::addColumn<QString>("keyCode");
    QTest::newRow("key 1") << "1"
                           << "14";
    QTest::newRow("key 15") << "15"
                            << "E4";
    QTest::newRow("key 3-1") << "3-1"
                             << "20";
}

void tst_IntegrationHttpServer::bellPressReachesTheMainThread()
{
    QFETCH(QString, keyNumber);
    QFETCH(QString, keyCode);
    const QJsonObject vBody{
        {"asset_code", "A-17"},
        {"device", "gateway"},
        {"version", "2.1"},
        {"name", "Ward 3"},
        {"values", QJsonObject{{"Keycode", keyNumber}, {"Bell chip ID", "1A2B3C"}, {"Display ID", "301"}}}};

    const ZRAnswer vAnswer = zrSendAside("POST", "/", QJsonDocument(vBody).toJson(QJsonDocument::Compact));
    QCOMPARE(vAnswer.Status, 200);
    QCOMPARE(vAnswer.Body, QByteArray());
    const QList<ZRBellPress> vPresses = FSink->zrPresses();
    QCOMPARE(vPresses.size(), 1);
    QCOMPARE(vPresses.first().BellChip, QStringLiteral("1A2B3C"));
    QCOMPARE(vPresses.first().BellKey16, keyCode);
    QCOMPARE(vPresses.first().NoPower, QStringLiteral("0"));
    QCOMPARE(vPresses.first().LowBattery, QStringLiteral("0"));
    QCOMPARE(FSink->zrOnMainThread(), QList<bool>{true});
    QVERIFY(zrTrace().contains(QStringLiteral("asset_code: A-17\rdevice: gateway\rversion: 2.1\rname: Ward 3\r"
                                              "Keycode: %1\rBell chip ID: 1A2B3C\rDisplay ID: 301\r")
                                   .arg(keyNumber)));

    // With the view closed or hidden the press goes nowhere, as a receiver frame would.
    FViewShown = false;
    QCOMPARE(zrSendAside("POST", "/bell", QJsonDocument(vBody).toJson(QJsonDocument::Compact)).Status, 200);
    QCOMPARE(FSink->zrPresses().size(), 1);
}

void tst_IntegrationHttpServer::failedBellPressAnswers400_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown key number") << QByteArray("{\"values\":{\"Keycode\":\"99\",\"Bell chip ID\":\"1A2B3C\"}}")
                                        << QString() << "GetZRValue: Not Found Key";
    QTest::newRow("no chip") << QByteArray("{\"values\":{\"Keycode\":\"1\"}}") << QString()
                             << "ZRException\rJSON Key Not Found: Bell chip ID";
    QTest::newRow("broken JSON") << QByteArray("{\"values\":") << QString() << "ZRException\rInvalid JSON: ";
    QTest::newRow("engine refuses") << QByteArray("{\"values\":{\"Keycode\":\"1\",\"Bell chip ID\":\"1A2B3C\"}}")
                                    << "Duplicate Bell?!"
                                    << "ZRException\rDuplicate Bell?!";
    // The database's own words stay in the station's log.
    QTest::newRow("database refuses") << QByteArray("{\"values\":{\"Keycode\":\"1\",\"Bell chip ID\":\"1A2B3C\"}}")
                                      << "database:Dynamic SQL Error\rSQL error code = -204\rTable unknown\rT_BELL"
                                      << "ZRException\rDatabase error, see the station's log";
}

void tst_IntegrationHttpServer::failedBellPressAnswers400()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    FSink->zrRefuse(refusal);

    const ZRAnswer vAnswer = zrSendAside("POST", "/", body);
    QCOMPARE(vAnswer.Status, 400);
    const QString vResult = QJsonDocument::fromJson(vAnswer.Body).object().value("result").toString();
    QVERIFY2(vResult.startsWith(message), qPrintable(vResult));
    QCOMPARE(FSink->zrPresses().size(), refusal.isEmpty() ? 0 : 1);
}

void tst_IntegrationHttpServer::stopReleasesAWaitingBellPress()
{
    // The main thread is busy stopping the server while a press waits for it.
    const QByteArray vBody("{\"values\":{\"Keycode\":\"1\",\"Bell chip ID\":\"1A2B3C\"}}");
    std::future<ZRAnswer> vAnswer = std::async(std::launch::async, [&] { return zrSend("POST", "/", vBody); });
    QDeadlineTimer vDeadline(30000);
    while (!zrTrace().contains(QStringLiteral("Bell chip ID: 1A2B3C")) && !vDeadline.hasExpired())
        QThread::msleep(10);
    QVERIFY(!vDeadline.hasExpired());

    FServer->StopHttpServer();
    QVERIFY(vAnswer.wait_for(std::chrono::seconds(30)) == std::future_status::ready);
    const ZRAnswer vRefused = vAnswer.get();
    QCOMPARE(vRefused.Status, 400);
    QCOMPARE(QJsonDocument::fromJson(vRefused.Body).object().value("result").toString(),
             QStringLiteral("ZRException\rThe HTTP server is stopping"));
    // Given up on, the press is not delivered late.
    QCoreApplication::processEvents();
    QCOMPARE(FSink->zrPresses().size(), 0);
}

void tst_IntegrationHttpServer::otherRequestsGetTheTestPage_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("GET root") << QByteArray("GET") << "/";
    QTest::newRow("GET any path") << QByteArray("GET") << "/status?x=1";
    QTest::newRow("PUT any path") << QByteArray("PUT") << "/bell";
    QTest::newRow("PATCH any path") << QByteArray("PATCH") << "/receive/";
}

void tst_IntegrationHttpServer::otherRequestsGetTheTestPage()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    const ZRAnswer vAnswer = zrSend(method, path, method == "GET" ? QByteArray() : QByteArray("{}"));
    QCOMPARE(vAnswer.Status, 200);
    QCOMPARE(vAnswer.ContentType, QByteArray("text/html; charset=utf-8"));
    QVERIFY(vAnswer.Body.contains("<html>"));
    QCOMPARE(FSink->zrPresses().size(), 0);
}

void tst_IntegrationHttpServer::slowHeadersHoldNoRequestThread()
{
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.Limits.HeaderDeadline = std::chrono::milliseconds(3000);
    zrRestart(vConfig);
    const int vPort = FServer->zrPort();
    // 200 connections from ten addresses, each sending one header byte at a time and never the
    // end of its headers; one more address goes beyond its cap.
    std::vector<std::unique_ptr<ZRRawClient>> vSlow;
    for (int i = 0; i < 200; ++i)
        vSlow.push_back(std::make_unique<ZRRawClient>(qPrintable(QStringLiteral("127.0.0.%1").arg(2 + i % 10)), vPort));
    std::vector<std::unique_ptr<ZRRawClient>> vCapped;
    const int vCap = vConfig.Limits.ConnectionsPerAddress;
    for (int i = 0; i < vCap + 5; ++i)
        vCapped.push_back(std::make_unique<ZRRawClient>("127.0.1.20", vPort));
    std::atomic_bool vFeeding{true};
    std::thread vFeeder([&] {
        const QByteArray vHeaders("GET / HTTP/1.1\r\nHost: station\r\nX-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
        for (int vByte = 0; vFeeding && vByte < vHeaders.size(); ++vByte) {
            for (const auto &vClient : vSlow)
                vClient->zrSend(vHeaders.mid(vByte, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const auto vStopFeeding = qScopeGuard([&] {
        vFeeding = false;
        vFeeder.join();
    });
    QTest::qWait(500);

    // Four request threads, 200 connections holding on: a normal request still comes through
    // at once (the bound only catches a server that waits for the slow ones).
    httplib::Client vNormal("127.0.0.1", vPort);
    vNormal.set_read_timeout(std::chrono::seconds(2));
    const httplib::Result vPage = vNormal.Get("/");
    QVERIFY(vPage);
    QCOMPARE(vPage->status, 200);

    // Beyond its cap an address is refused at once, and that is logged once.
    int vRefused = 0;
    for (const auto &vClient : vCapped)
        if (vClient->zrClosedWithin(0))
            ++vRefused;
    QCOMPARE(vRefused, 5);
    QCOMPARE(zrTrace().count(QStringLiteral("connection refused, too many open from 127.0.1.20")), 1);

    // Past the header deadline the slow ones are answered 408 and closed.
    const QByteArray vTimedOut = vSlow.front()->zrAnswer(10000);
    QVERIFY2(vTimedOut.startsWith("HTTP/1.1 408"), vTimedOut.constData());
    QVERIFY(vSlow.back()->zrClosedWithin(10000));
    QCOMPARE(zrTrace().count(QStringLiteral("request not complete in time from 127.0.0.2")), 1);
}

void tst_IntegrationHttpServer::keptConnectionServesManyRequests()
{
    ZRRawClient vDevice("127.0.0.1", FServer->zrPort());
    QVERIFY(vDevice.zrIsConnected());
    const qint64 vId = zrInsertCall(QStringLiteral("0"));
    const QByteArray vBody = zrCallBody(vId);
    for (int i = 0; i < 30; ++i) {
        const QByteArray vPath = i % 2 == 0 ? "/receive" : "/receive_cancel";
        QVERIFY(vDevice.zrSend("PATCH " + vPath + " HTTP/1.1\r\nHost: station\r\nAuthorizationKey: " + FKeyHash +
                               "\r\nContent-Type: application/json\r\nContent-Length: " +
                               QByteArray::number(vBody.size()) + "\r\n\r\n" + vBody));
        const QByteArray vAnswer = vDevice.zrAnswer();
        QVERIFY2(vAnswer.startsWith("HTTP/1.1 200"), qPrintable(QStringLiteral("%1: %2").arg(i).arg(vAnswer)));
        QVERIFY(vAnswer.endsWith(cOK));
        QVERIFY(vAnswer.contains("Keep-Alive: timeout=30, max=1000"));
    }
    QCOMPARE(zrCall(vId).value("CAL_STATUS").toString(), QStringLiteral("0"));
}

void tst_IntegrationHttpServer::idleConnectionIsClosed()
{
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.Limits.IdleTimeout = std::chrono::milliseconds(500);
    zrRestart(vConfig);
    ZRRawClient vDevice("127.0.0.1", FServer->zrPort());
    QVERIFY(vDevice.zrSend("GET / HTTP/1.1\r\nHost: station\r\n\r\n"));
    QVERIFY(vDevice.zrAnswer().startsWith("HTTP/1.1 200"));
    QVERIFY(vDevice.zrClosedWithin(10000));
    // Closed quietly: an idle connection is no fault of the device.
    QVERIFY(!zrTrace().contains(QStringLiteral("request not complete in time")));
}

void tst_IntegrationHttpServer::startAndStop()
{
    ZRHttpServer vServer;
    QSignalSpy vTexts(&vServer, &ZRHttpServer::zrStatusTextChanged);
    QCOMPARE(vServer.zrStatusText(), QString());
    vServer.StartHttpServer(zrConfig());
    QVERIFY(vServer.zrIsActive());
    const int vPort = vServer.zrPort();
    QVERIFY(vPort > 0);
    const QString vText = QStringLiteral("<b>HTTP") + QString::number(vPort) + QStringLiteral("</b>");
    QCOMPARE(vServer.zrStatusText(), vText);
    QCOMPARE(vTexts.size(), 1);
    QCOMPARE(vTexts.first().first().toString(), vText);

    // Already active: nothing changes, not even for another configuration.
    ZRHttpServerConfig vOther = zrConfig();
    vOther.Port = 1;
    vServer.StartHttpServer(vOther);
    QCOMPARE(vServer.zrPort(), vPort);
    QCOMPARE(vTexts.size(), 1);

    vServer.StopHttpServer();
    QVERIFY(!vServer.zrIsActive());
    QCOMPARE(vServer.zrStatusText(), QString());
    httplib::Client vClient("127.0.0.1", vPort);
    vClient.set_connection_timeout(std::chrono::seconds(5));
    QVERIFY(!vClient.Get("/"));
    vServer.StopHttpServer();

    vServer.StartHttpServer(zrConfig());
    QVERIFY(vServer.zrIsActive());
    httplib::Client vAgain("127.0.0.1", vServer.zrPort());
    const httplib::Result vPage = vAgain.Get("/");
    QVERIFY(vPage);
    QCOMPARE(vPage->status, 200);
}

void tst_IntegrationHttpServer::busyPortIsAnError()
{
    QTcpServer vBusy;
    QVERIFY(vBusy.listen(QHostAddress::LocalHost));
    ZRHttpServerConfig vConfig = zrConfig();
    vConfig.Port = vBusy.serverPort();
    ZRHttpServer vServer;
    try {
        vServer.StartHttpServer(vConfig);
        QFAIL("started on a busy port");
    } catch (const ZRException &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("ZRException\rHTTP server cannot listen on 127.0.0.1:%1").arg(vConfig.Port));
    }
    QVERIFY(!vServer.zrIsActive());
    QCOMPARE(vServer.zrStatusText(), QString());
}

QTEST_GUILESS_MAIN(tst_IntegrationHttpServer)
#include "tst_integration_httpserver.moc"
