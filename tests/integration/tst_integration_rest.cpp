#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "fixtures/ZRTestCloudPeer.h"
#include "fixtures/ZRTestHttpPeer.h"
#include "fixtures/ZRTestStation.h"
#include "integration/VDNRESTClient.h"
#include "integration/ZRRESTClient.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

namespace {
template <typename F> QString zrErrorOf(F aCall)
{
    try {
        aCall();
    } catch (const ZRError &e) {
        return e.message();
    }
    return QString();
}
} // namespace

class tst_IntegrationRest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRHeadlessNotifier> FNotifier;

    QList<ZRNotification> zrNotices() const { return FNotifier->zrNotifications(); }

private slots:
    void init()
    {
        FStation = std::make_unique<ZRTestStation>();
        FNotifier = std::make_unique<ZRHeadlessNotifier>();
        ZRNotifier::zrSetInstance(FNotifier.get());
    }
    void cleanup()
    {
        ZRNotifier::zrSetInstance(nullptr);
        FNotifier.reset();
        FStation.reset();
    }

    void statusHandling_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("noticeTitle"); // '' when no notice is expected
        QTest::addColumn<QString>("noticeText");
        const QString vWrong = QStringLiteral("Wrong Response Status Code On REST API");
        QTest::newRow("200 as expected") << 200 << 200 << ""
                                         << "" << true << ""
                                         << "";
        QTest::newRow("201 as expected") << 201 << 201 << ""
                                         << "" << true << ""
                                         << "";
        QTest::newRow("404 completes with notice")
            << 404 << 200 << ""
            << "" << true << vWrong << "Status Code: 404\rResponse Content: no such page";
        QTest::newRow("200 when 201 expected")
            << 200 << 201 << ""
            << "" << true << vWrong << "Status Code: 200\rResponse Content: no such page";
        QTest::newRow("404 with own title and text") << 404 << 200 << "Mine"
                                                     << "Told" << true << "Mine"
                                                     << "Told";
        QTest::newRow("blank title is standard")
            << 404 << 200 << "  "
            << "" << true << vWrong << "Status Code: 404\rResponse Content: no such page";
        QTest::newRow("500 fails") << 500 << 200 << ""
                                   << "" << false << "Exception On REST API(500 Internal Server Error)"
                                   << "URL: %1";
        QTest::newRow("503 fails") << 503 << 200 << ""
                                   << "" << false << "Exception On REST API(503 Service Unavailable)"
                                   << "URL: %1";
        QTest::newRow("500 with own title") << 500 << 200 << "Mine"
                                            << "" << false << "Mine"
                                            << "URL: %1";
    }
    void statusHandling()
    {
        QFETCH(int, status);
        QFETCH(int, expected);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, result);
        QFETCH(QString, noticeTitle);
        QFETCH(QString, noticeText);
        ZRTestHttpPeer vPeer;
        vPeer.zrAnswer(status, "no such page");

        ZRRESTClient vClient(vPeer.zrURL());
        QCOMPARE(vClient.zrApiURL(QStringLiteral("/events"))
                     .zrRequestMethod(ZRRequestMethod::Post)
                     .zrExecute(true, title, expected, text),
                 result);
        QCOMPARE(vClient.zrStatusCode(), status);
        QCOMPARE(vClient.zrResponseContent(), QStringLiteral("no such page"));
        const QList<ZRNotification> vNotices = zrNotices();
        if (noticeTitle.isEmpty()) {
            QVERIFY(vNotices.isEmpty());
            return;
        }
        QCOMPARE(vNotices.size(), 1);
        QCOMPARE(vNotices[0].Title, noticeTitle);
        QCOMPARE(vNotices[0].Content, noticeText.replace(QLatin1String("%1"), vPeer.zrURL(QStringLiteral("/events"))));
    }

    void noNoticeWhenNotAsked()
    {
        ZRTestHttpPeer vPeer;
        vPeer.zrAnswer(404);
        ZRRESTClient vClient(vPeer.zrURL());
        QVERIFY(vClient.zrApiURL(QString()).zrExecute(false));
        vPeer.zrAnswer(500);
        QVERIFY(!vClient.zrApiURL(QString()).zrExecute(false));
        QVERIFY(zrNotices().isEmpty());
    }

    void unreachableHost_data()
    {
        QTest::addColumn<bool>("stoppedPeer"); // else a port nobody ever listened on
        QTest::newRow("never listened") << false;
        QTest::newRow("peer went down") << true;
    }
    void unreachableHost()
    {
        QFETCH(bool, stoppedPeer);
        ZRTestHttpPeer vPeer;
        QString vRoot = QStringLiteral("http://127.0.0.1:%1").arg(ZRTestHttpPeer::zrUnusedPort());
        if (stoppedPeer) {
            vRoot = vPeer.zrURL();
            vPeer.zrStop();
        }
        ZRRESTClient vClient(vRoot);
        QVERIFY(!vClient.zrApiURL(QStringLiteral("/down")).zrRequestMethod(ZRRequestMethod::Post).zrExecute());
        QCOMPARE(vClient.zrStatusCode(), 0);
        const QList<ZRNotification> vNotices = zrNotices();
        QCOMPARE(vNotices.size(), 1);
        QVERIFY2(vNotices[0].Title.startsWith(QLatin1String("Exception On REST API(")), qPrintable(vNotices[0].Title));
        QVERIFY(vNotices[0].Title.endsWith(QLatin1Char(')')));
        QVERIFY(vNotices[0].Title.size() > QStringLiteral("Exception On REST API()").size());
        QCOMPARE(vNotices[0].Content, QStringLiteral("URL: ") + vRoot + QStringLiteral("/down"));
    }

    void recoversWhenPeerComesBack()
    {
        ZRTestHttpPeer vPeer;
        ZRRESTClient vClient(vPeer.zrURL());
        QVERIFY(vClient.zrApiURL(QStringLiteral("/a")).zrExecute());
        vPeer.zrStop();
        QVERIFY(!vClient.zrApiURL(QStringLiteral("/a")).zrExecute());
        vPeer.zrStart();
        QVERIFY(vClient.zrApiURL(QStringLiteral("/a")).zrExecute());
        QCOMPARE(vPeer.zrRequestCount(), 2);
    }

    void hangPastTimeoutFails()
    {
        ZRTestHttpPeer vPeer;
        vPeer.zrHang(20000);
        ZRRESTClient vClient(vPeer.zrURL());
        QVERIFY(!vClient.zrApiURL(QStringLiteral("/slow")).zrRequestMethod(ZRRequestMethod::Post).zrExecute());
        const QList<ZRNotification> vNotices = zrNotices();
        QCOMPARE(vNotices.size(), 1);
        QVERIFY(vNotices[0].Title.startsWith(QLatin1String("Exception On REST API(")));
        QCOMPARE(vPeer.zrRequestCount(), 1);
    }

    void untrustedCertificateRefused()
    {
        ZRTestHttpPeer vPeer(ZRPeerScheme::HttpsSelfSigned);
        ZRRESTClient vClient(vPeer.zrURL());
        QVERIFY(!vClient.zrApiURL(QStringLiteral("/secure")).zrRequestMethod(ZRRequestMethod::Post).zrExecute());
        QCOMPARE(zrNotices().size(), 1);
        QCOMPARE(zrNotices()[0].Title, QStringLiteral("Exception On REST API(Server certificate not trusted)"));
        VDNRESTClient vCloud(vPeer.zrURL());
        QVERIFY(!vCloud.zrApiURL(QStringLiteral("/secure")).zrRequestMethod(ZRRequestMethod::Post).vdnExecute());
        QCOMPARE(vPeer.zrRequestCount(), 0);
    }

    // A late answer to a request that timed out must not be taken for the answer to the next one.
    void answerAfterTimeoutIsNotReused()
    {
        ZRTestHttpPeer vPeer;
        vPeer.zrSetRule([](const ZRPeerRequest &aRequest) {
            ZRPeerAnswer vAnswer = aRequest.Path == "/slow" ? ZRPeerAnswer::zrHang(4500) : ZRPeerAnswer();
            vAnswer.Body = "{\"result\":\"" + aRequest.Path + "\"}";
            return vAnswer;
        });
        ZRRESTClient vClient(vPeer.zrURL());
        QVERIFY(!vClient.zrApiURL(QStringLiteral("/slow")).zrRequestMethod(ZRRequestMethod::Post).zrExecute());
        QVERIFY(vClient.zrApiURL(QStringLiteral("/fast")).zrRequestMethod(ZRRequestMethod::Post).zrExecute());
        QCOMPARE(vClient.zrResponseInfo(), QStringLiteral("/fast"));
    }

    void invalidURLFails_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("empty") << "";
        QTest::newRow("no host") << "http://";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/x";
    }
    void invalidURLFails()
    {
        QFETCH(QString, root);
        ZRRESTClient vClient(root);
        QVERIFY(!vClient.zrApiURL(QString()).zrExecute());
        QCOMPARE(zrNotices().size(), 1);
        QCOMPARE(zrNotices()[0].Title, QStringLiteral("Exception On REST API(Invalid URL)"));
    }

    void noticeHidesCredentials()
    {
        const quint16 vPort = ZRTestHttpPeer::zrUnusedPort();
        ZRRESTClient vClient(QStringLiteral("http://user:secret@127.0.0.1:%1").arg(vPort));
        QVERIFY(!vClient.zrApiURL(QStringLiteral("/x?token=abc123")).zrExecute());
        QCOMPARE(zrNotices().size(), 1);
        QCOMPARE(zrNotices()[0].Content, QStringLiteral("URL: http://127.0.0.1:%1/x").arg(vPort));
    }

    void headersAndOrderedBody()
    {
        ZRTestHttpPeer vPeer;
        ZRRESTClient vClient(vPeer.zrURL(QStringLiteral("/api")));
        ZRJsonObject vNested;
        vNested.zrAdd(QStringLiteral("lid"), QStringLiteral("x")).zrAdd(QStringLiteral("atp"), QStringLiteral(" "));
        QVERIFY(vClient.zrApiURL(QStringLiteral("/post"))
                    .zrRequestMethod(ZRRequestMethod::Post)
                    .zrAddBodyPair(QStringLiteral("Branch"), QStringLiteral("Unique \"ward\""))
                    .zrAddBodyPair(QStringLiteral("Action"), QStringLiteral("D-NewCall"))
                    .zrAddBodyPair(QStringLiteral("Count"), qint64(9007199254740993))
                    .zrAddBodyPair(QStringLiteral("Flag"), QJsonValue(true))
                    .zrAddBodyJson(QStringLiteral("Data"), "[{\"CAL_ZRID\":7,\"BEL_CHIP\":\"0A1B2C\"}]")
                    .zrAddBodyPair(QStringLiteral("RequestData"), vNested)
                    .zrExecute());
        const ZRPeerRequest vRequest = vPeer.zrLastRequest();
        QCOMPARE(vRequest.Method, QByteArray("POST"));
        QCOMPARE(vRequest.Target, QByteArray("/api/post"));
        QCOMPARE(vRequest.zrHeader("Accept"), QByteArray("application/json"));
        QCOMPARE(vRequest.zrHeader("Accept-Charset"), QByteArray("UTF-8"));
        QCOMPARE(vRequest.zrHeader("Content-Type"), QByteArray("application/json"));
        QCOMPARE(vRequest.Body,
                 QByteArray("{\"Branch\":\"Unique \\\"ward\\\"\",\"Action\":\"D-NewCall\",\"Count\":9007199254740993,"
                            "\"Flag\":true,\"Data\":[{\"CAL_ZRID\":7,\"BEL_CHIP\":\"0A1B2C\"}],"
                            "\"RequestData\":{\"lid\":\"x\",\"atp\":\" \"}}"));
    }

    void methodsAndBody_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("withPair");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("POST empty body") << int(ZRRequestMethod::Post) << false << QByteArray("POST")
                                         << QByteArray("{}");
        QTest::newRow("PATCH") << int(ZRRequestMethod::Patch) << true << QByteArray("PATCH") << QByteArray("{\"k\":1}");
        QTest::newRow("PUT") << int(ZRRequestMethod::Put) << true << QByteArray("PUT") << QByteArray("{\"k\":1}");
        QTest::newRow("GET without body") << int(ZRRequestMethod::Get) << false << QByteArray("GET") << QByteArray();
        QTest::newRow("DELETE") << int(ZRRequestMethod::Delete) << false << QByteArray("DELETE") << QByteArray();
    }
    void methodsAndBody()
    {
        QFETCH(int, method);
        QFETCH(bool, withPair);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, body);
        ZRTestHttpPeer vPeer;
        ZRRESTClient vClient(vPeer.zrURL());
        vClient.zrApiURL(QStringLiteral("/m")).zrRequestMethod(static_cast<ZRRequestMethod>(method));
        if (withPair)
            vClient.zrAddBodyPair(QStringLiteral("k"), qint64(1));
        QVERIFY(vClient.zrExecute());
        QCOMPARE(vPeer.zrLastRequest().Method, name);
        QCOMPARE(vPeer.zrLastRequest().Body, body);
    }

    void secondApiURLDropsPairsAndParams()
    {
        ZRTestHttpPeer vPeer;
        ZRRESTClient vClient(vPeer.zrURL());
        vClient.zrApiURL(QStringLiteral("/first"))
            .zrRequestMethod(ZRRequestMethod::Post)
            .zrAddBodyPair(QStringLiteral("Old"), QStringLiteral("x"))
            .zrAddParam(QStringLiteral("X-Old"), QStringLiteral("1"));
        QVERIFY(
            vClient.zrApiURL(QStringLiteral("/second")).zrAddBodyPair(QStringLiteral("New"), qint64(2)).zrExecute());
        QCOMPARE(vPeer.zrRequestCount(), 1);
        QCOMPARE(vPeer.zrLastRequest().Target, QByteArray("/second"));
        QCOMPARE(vPeer.zrLastRequest().Body, QByteArray("{\"New\":2}"));
        QVERIFY(!vPeer.zrLastRequest().zrHasHeader("X-Old"));
        QCOMPARE(vClient.zrBaseURL(), vPeer.zrURL(QStringLiteral("/second")));
    }

    // The recording peer reads headers through a server that decodes them, so the header's
    // bytes on the wire are read here from a bare socket.
    void addParamOnTheWire_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("doNotEncode");
        QTest::addColumn<QByteArray>("line"); // the request line or header line expected
        QTest::newRow("header unencoded")
            << int(ZRParamKind::HttpHeader) << true << QByteArray("\r\nAuthorizationKey: $2b$10$Ab/cd+E=%41\r\n");
        QTest::newRow("header encoded") << int(ZRParamKind::HttpHeader) << false
                                        << QByteArray("\r\nAuthorizationKey: %242b%2410%24Ab%2Fcd%2BE%3D%2541\r\n");
        QTest::newRow("query encoded") << int(ZRParamKind::Query) << false
                                       << QByteArray("POST /p?a=1&AuthorizationKey=%242b%2410%24Ab%2Fcd%2BE%3D%2541 ");
    }
    void addParamOnTheWire()
    {
        QFETCH(int, kind);
        QFETCH(bool, doNotEncode);
        QFETCH(QByteArray, line);
        QTcpServer vServer;
        QVERIFY(vServer.listen(QHostAddress::LocalHost));
        bool vResult = false;
        std::thread vSender([&] {
            ZRRESTClient vClient(QStringLiteral("http://127.0.0.1:%1").arg(vServer.serverPort()));
            vResult = vClient.zrApiURL(QStringLiteral("/p?a=1"))
                          .zrRequestMethod(ZRRequestMethod::Post)
                          .zrAddParam(QStringLiteral("AuthorizationKey"), QStringLiteral("$2b$10$Ab/cd+E=%41"),
                                      doNotEncode ? ZRParamOptions(ZRParamOption::DoNotEncode) : ZRParamOptions(),
                                      static_cast<ZRParamKind>(kind))
                          .zrExecute();
        });
        QByteArray vHead;
        if (vServer.waitForNewConnection(30000)) {
            QTcpSocket *vSocket = vServer.nextPendingConnection();
            while (!vHead.contains("\r\n\r\n") && vSocket->waitForReadyRead(30000))
                vHead += vSocket->readAll();
            vSocket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
            vSocket->waitForBytesWritten(30000);
            vSocket->disconnectFromHost();
        }
        vSender.join();
        QVERIFY(vResult);
        QVERIFY2(vHead.contains(line), vHead.constData());
    }

    void headerParamReplacesStandardOne()
    {
        ZRTestHttpPeer vPeer;
        ZRRESTClient vClient(vPeer.zrURL());
        QVERIFY(vClient.zrApiURL(QString())
                    .zrAddParam(QStringLiteral("Accept"), QStringLiteral("text/html"), ZRParamOption::DoNotEncode)
                    .zrExecute());
        int vCount = 0;
        for (const auto &vHeader : vPeer.zrLastRequest().Headers)
            vCount += vHeader.first.compare("Accept", Qt::CaseInsensitive) == 0;
        QCOMPARE(vCount, 1);
        QCOMPARE(vPeer.zrLastRequest().zrHeader("Accept"), QByteArray("text/html"));
    }

    void headerLineBreakRefused()
    {
        ZRRESTClient vClient(QStringLiteral("http://127.0.0.1:1"));
        QVERIFY(!zrErrorOf([&] {
                     vClient.zrApiURL(QString()).zrAddParam(QStringLiteral("X"), QStringLiteral("a\r\nInjected: 1"));
                 }).isEmpty());
    }

    void valueByKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        const QString vDuplicate = QStringLiteral("ZRException\rDuplicate JSON Key");
        QTest::newRow("top level") << QByteArray("{\"APP_IDX\":14}") << "APP_IDX"
                                   << "14"
                                   << "";
        QTest::newRow("nested") << QByteArray("{\"ResponseData\":{\"user\":{\"APP_IDX\":14}}}") << "APP_IDX"
                                << "14"
                                << "";
        QTest::newRow("case ignored") << QByteArray("{\"r\":{\"app_idx\":\"7\"}}") << "APP_IDX"
                                      << "7"
                                      << "";
        QTest::newRow("quotes in JSON key") << QByteArray("{\"'APP_IDX'\":3}") << "APP_IDX"
                                            << "3"
                                            << "";
        QTest::newRow("quotes in wanted key") << QByteArray("{\"APP_IDX\":3}") << "\"APP_IDX\""
                                              << "3"
                                              << "";
        QTest::newRow("quotes removed from value") << QByteArray("{\"N\":\"it's \\\"ok\\\"\"}") << "n"
                                                   << "its ok"
                                                   << "";
        QTest::newRow("object value as text") << QByteArray("{\"N\":{\"a\":\"b\"}}") << "N"
                                              << "{a:b}"
                                              << "";
        QTest::newRow("twice at two levels") << QByteArray("{\"APP_IDX\":1,\"r\":{\"APP_IDX\":2}}") << "APP_IDX"
                                             << "" << vDuplicate;
        QTest::newRow("twice by case") << QByteArray("{\"APP_IDX\":1,\"app_idx\":2}") << "APP_IDX"
                                       << "" << vDuplicate;
        QTest::newRow("missing") << QByteArray("{\"r\":{\"CUS_IDX\":1}}") << "APP_IDX"
                                 << ""
                                 << "ZRException\rJSON Key Not Found: APP_IDX";
        QTest::newRow("inside array not searched") << QByteArray("{\"r\":[{\"APP_IDX\":1}]}") << "APP_IDX"
                                                   << ""
                                                   << "ZRException\rJSON Key Not Found: APP_IDX";
        QTest::newRow("not JSON") << QByteArray("<html>") << "APP_IDX"
                                  << ""
                                  << "ZRException\rInvalid JSON: *";
        QTest::newRow("array") << QByteArray("[1]") << "APP_IDX"
                               << ""
                               << "ZRException\rInvalid JSON: an object is expected";
    }
    void valueByKey()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, error);
        QString vValue;
        const QString vError = zrErrorOf([&] { vValue = ZRJsonKeyReader::zrText(json, key); });
        if (error.endsWith(QLatin1Char('*')))
            QVERIFY2(vError.startsWith(error.chopped(1)), qPrintable(vError));
        else
            QCOMPARE(vError, error);
        QCOMPARE(vValue, value);
    }

    void integerByKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("number") << QByteArray("{\"a\":{\"CAL_ID\":42}}") << qint64(42) << "";
        QTest::newRow("quoted number") << QByteArray("{\"CAL_ID\":\"'-1'\"}") << qint64(-1) << "";
        QTest::newRow("text") << QByteArray("{\"CAL_ID\":\"1; DROP TABLE T_DATE_LIST\"}") << qint64(0)
                              << "ZRException\r'1; DROP TABLE T_DATE_LIST' is not a valid integer";
        QTest::newRow("fraction") << QByteArray("{\"CAL_ID\":1.5}") << qint64(0)
                                  << "ZRException\r'1.5' is not a valid integer";
    }
    void integerByKey()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, value);
        QFETCH(QString, error);
        qint64 vValue = 0;
        QCOMPARE(zrErrorOf([&] { vValue = ZRJsonKeyReader::zrInteger(json, QStringLiteral("CAL_ID")); }), error);
        QCOMPARE(vValue, value);
    }

    void responseInfo_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("error");
        QTest::newRow("trimmed") << QByteArray("{\"result\":\"  OK \"}") << "OK"
                                 << "";
        QTest::newRow("number") << QByteArray("{\"result\":3}") << "3"
                                << "";
        QTest::newRow("missing") << QByteArray("{\"ResponseData\":\"x\"}") << ""
                                 << "ZRException\rJSON Key Not Found: result";
        QTest::newRow("not JSON") << QByteArray("oops") << ""
                                  << "ZRException\rInvalid JSON: *";
    }
    void responseInfo()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, info);
        QFETCH(QString, error);
        ZRTestHttpPeer vPeer;
        vPeer.zrAnswer(200, body);
        ZRRESTClient vClient(vPeer.zrURL());
        QVERIFY(vClient.zrApiURL(QStringLiteral("/company")).zrRequestMethod(ZRRequestMethod::Post).zrExecute());
        QString vInfo;
        const QString vError = zrErrorOf([&] { vInfo = vClient.zrResponseInfo(); });
        if (error.endsWith(QLatin1Char('*')))
            QVERIFY2(vError.startsWith(error.chopped(1)), qPrintable(vError));
        else
            QCOMPARE(vError, error);
        QCOMPARE(vInfo, info);
    }

    void vdnExecuteNeverNotifies_data()
    {
        QTest::addColumn<int>("status"); // 0: nobody listens
        QTest::addColumn<bool>("result");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("404") << 404 << true;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("down") << 0 << false;
    }
    void vdnExecuteNeverNotifies()
    {
        QFETCH(int, status);
        QFETCH(bool, result);
        ZRTestHttpPeer vPeer;
        vPeer.zrAnswer(status == 0 ? 200 : status);
        if (status == 0)
            vPeer.zrStop();
        VDNRESTClient vClient(vPeer.zrURL());
        QCOMPARE(vClient.zrApiURL(QStringLiteral("/x"))
                     .zrRequestMethod(ZRRequestMethod::Post)
                     .zrAddBodyPair(QStringLiteral("k"), QStringLiteral("v"))
                     .vdnExecute(),
                 result);
        QCOMPARE(vClient.zrStatusCode(), status);
        QVERIFY(zrNotices().isEmpty());
    }

    void loginAgainstCloudStandIn()
    {
        ZRTestCloudPeer vCloud;
        VDNRESTClient vClient(vCloud.zrRootURL());
        ZRJsonObject vData;
        vData.zrAdd(QStringLiteral("atp"), QStringLiteral("A")).zrAdd(QStringLiteral("lid"), QStringLiteral("L"));
        QVERIFY(vClient.zrApiURL(QLatin1String(ZRTestCloudPeer::cLoginPath))
                    .zrRequestMethod(ZRRequestMethod::Post)
                    .zrAddBodyPair(QStringLiteral("RequestData"), vData)
                    .vdnExecute());
        QCOMPARE(vClient.zrStatusCode(), 200);
        QCOMPARE(vClient.zrResponseValue(QStringLiteral("VDN_AUTH_TOKEN")), QStringLiteral("test-auth-token"));
        QCOMPARE(vClient.zrResponseInteger(QStringLiteral("APP_IDX")), qint64(14));
        QCOMPARE(vCloud.zrLogins().size(), 1);
        QCOMPARE(vCloud.zrLogins()[0].value(QStringLiteral("lid")).toString(), QStringLiteral("L"));

        vCloud.zrRefuseLogin(401, QStringLiteral("Wrong password"));
        QVERIFY(vClient.zrApiURL(QLatin1String(ZRTestCloudPeer::cLoginPath))
                    .zrRequestMethod(ZRRequestMethod::Post)
                    .vdnExecute());
        QCOMPARE(vClient.zrStatusCode(), 401);
        QCOMPARE(vClient.zrResponseValue(QStringLiteral("ResponseData")), QStringLiteral("Wrong password"));
    }

    void firestoreDocumentPatch()
    {
        ZRTestCloudPeer vCloud;
        VDNRESTClient vClient =
            VDNRESTClient::CreateFirestore(vCloud.zrStoreRoot() + QLatin1Char('/'), vCloud.zrProjectId());
        QCOMPARE(vClient.zrRootURL(),
                 vCloud.zrStoreRoot() + QStringLiteral("/projects/station-test/databases/(default)/documents"));
        ZRJsonObject vFields;
        vFields
            .zrAdd(QStringLiteral("CAL_RECEIVE_USER"),
                   ZRJsonObject().zrAdd(QStringLiteral("stringValue"), QStringLiteral("Ann ")))
            .zrAdd(QStringLiteral("CAL_STATUS"),
                   ZRJsonObject().zrAdd(QStringLiteral("stringValue"), QStringLiteral("8")));
        QVERIFY(vClient
                    .zrApiURL(QStringLiteral("/ZAV/COM_ID:-1/T_CALL/CAL_ID:7?updateMask.fieldPaths=CAL_RECEIVE_USER"
                                             "&updateMask.fieldPaths=CAL_STATUS"))
                    .zrRequestMethod(ZRRequestMethod::Patch)
                    .zrAddBodyPair(QStringLiteral("fields"), vFields)
                    .vdnExecute());
        QCOMPARE(vClient.zrStatusCode(), 200);
        const QList<ZRTestCloudPeer::ZRDocumentPatch> vPatches = vCloud.zrDocumentPatches();
        QCOMPARE(vPatches.size(), 1);
        QCOMPARE(vPatches[0].Document, QStringLiteral("/ZAV/COM_ID:-1/T_CALL/CAL_ID:7"));
        QCOMPARE(vPatches[0].Mask, QStringList({QStringLiteral("CAL_RECEIVE_USER"), QStringLiteral("CAL_STATUS")}));
        const QJsonObject vDocument = vCloud.zrDocument(QStringLiteral("/ZAV/COM_ID:-1/T_CALL/CAL_ID:7"));
        QCOMPARE(
            vDocument.value(QStringLiteral("CAL_STATUS")).toObject().value(QStringLiteral("stringValue")).toString(),
            QStringLiteral("8"));
    }

    void objectsOnSeveralThreads()
    {
        ZRTestHttpPeer vPeer;
        constexpr int cThreads = 8;
        constexpr int cRequests = 10;
        std::vector<int> vDone(cThreads, 0);
        std::vector<std::thread> vThreads;
        for (int t = 0; t < cThreads; ++t)
            vThreads.emplace_back([&vPeer, &vDone, t] {
                ZRRESTClient vClient(vPeer.zrURL());
                for (int i = 0; i < cRequests; ++i)
                    vDone[t] += vClient.zrApiURL(QStringLiteral("/t%1").arg(t))
                                    .zrRequestMethod(ZRRequestMethod::Post)
                                    .zrAddBodyPair(QStringLiteral("i"), qint64(i))
                                    .zrExecute();
            });
        for (std::thread &vThread : vThreads)
            vThread.join();
        for (int t = 0; t < cThreads; ++t)
            QCOMPARE(vDone[t], cRequests);
        QCOMPARE(vPeer.zrRequestCount(), cThreads * cRequests);
        // Each object's requests arrive in the order it sent them.
        for (int t = 0; t < cThreads; ++t) {
            qint64 vNext = 0;
            for (const ZRPeerRequest &vRequest : vPeer.zrRequests())
                if (vRequest.Target == QStringLiteral("/t%1").arg(t).toUtf8())
                    QCOMPARE(vRequest.zrJson().value(QStringLiteral("i")).toInteger(), vNext++);
            QCOMPARE(vNext, qint64(cRequests));
        }
        QVERIFY(zrNotices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_IntegrationRest)
#include "tst_integration_rest.moc"
