#include "ZRTestBell.h"
#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallScreen.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestSettings.h"
#include "fixtures/ZRTestStation.h"
#include "integration/ZRHttpServer.h"
#include "monitor/ZRMonitorAuth.h"
#include "monitor/ZRMonitorBoard.h"
#include "monitor/ZRMonitorList.h"
#include "monitor/ZRWebMonitor.h"
#include "store/ZRConnection.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {
const QString cKey = QStringLiteral("corridor-display-key");
const QDateTime cNow(QDate(2026, 12, 31), QTime(12, 0, 0));

// One event stream read on a thread of its own, as a browser would hold it.
class ZRStreamReader
{
public:
    ZRStreamReader(int aPort, std::string aCookie)
        : FThread([this, aPort, vCookie = std::move(aCookie)] {
            httplib::Client vClient("127.0.0.1", aPort);
            vClient.set_read_timeout(30, 0);
            const auto vResult = vClient.Get(
                "/monitor/events", httplib::Headers{{"Cookie", vCookie}},
                [this](const httplib::Response &aResponse) {
                    FStatus = aResponse.status;
                    return true;
                },
                [this](const char *aData, size_t aLength) {
                    std::lock_guard vLock(FLock);
                    FText.append(aData, aLength);
                    return !FStop;
                });
            if (!vResult)
                FStatus = -1;
            FDone = true;
        })
    {
    }
    ~ZRStreamReader()
    {
        FStop = true;
        FThread.join();
    }
    QByteArray zrText() const
    {
        std::lock_guard vLock(FLock);
        return QByteArray::fromStdString(FText);
    }
    int zrStatus() const { return FStatus; }
    bool zrDone() const { return FDone; }

private:
    mutable std::mutex FLock;
    std::string FText;
    std::atomic<int> FStatus{0};
    std::atomic<bool> FStop{false};
    std::atomic<bool> FDone{false};
    std::thread FThread;
};
// The calls of the last list a stream sent, without its time.
QJsonArray zrLastCalls(const QByteArray &aText)
{
    const qsizetype vAt = aText.lastIndexOf("event: calls\ndata: ");
    if (vAt < 0)
        return {};
    const QByteArray vData = aText.mid(vAt + qsizetype(qstrlen("event: calls\ndata: ")));
    return QJsonDocument::fromJson(vData.left(vData.indexOf('\n'))).object().value(QStringLiteral("Calls")).toArray();
}
} // namespace

// The web monitor on the station's HTTP server, on loopback, over a real database.
class tst_monitor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    std::unique_ptr<ZRConnection> FConnection;
    std::unique_ptr<ZRTestSettings> FSettings;
    std::unique_ptr<ZRWebMonitor> FMonitor;
    std::unique_ptr<ZRHttpServer> FServer;
    qint64 FNextId = 1;

    void addCall(const QString &aDisplay1)
    {
        FConnection->zrStartTransaction();
        const qint64 vId = FNextId++;
        zrInsertCall(
            *FConnection, vId, QStringLiteral("26-12-31 11:5%1:00").arg(vId % 10),
            {{QStringLiteral("CAL_BELL_CHIP"), QStringLiteral("1A2B3C")}, {QStringLiteral("CAL_DISPLAY1"), aDisplay1}});
        FConnection->zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    }

    void addCalls(int aCount, const QString &aPrefix)
    {
        for (int i = 1; i <= aCount; ++i)
            addCall(aPrefix + QString::number(i));
    }

    // The ids of the calls on screen, as the view reads them.
    QStringList onScreen()
    {
        const ZRCallList vCalls =
            ZRCallScreen::zrReadStackCalls(*FConnection, FSettings->Settings.GS_Position_NewCall());
        QStringList vIds;
        for (int i = 0; i < vCalls.zrCount(); ++i)
            vIds << QString::number(vCalls.zrCAL_ZRID(i));
        return vIds;
    }

    static QStringList ids(const QJsonArray &aCalls)
    {
        QStringList vIds;
        for (const QJsonValue &vCall : aCalls)
            vIds << vCall.toObject().value(QStringLiteral("CAL_ZRID")).toString();
        return vIds;
    }

    std::string cookie()
    {
        httplib::Client vClient("127.0.0.1", FServer->zrPort());
        const auto vAnswer = vClient.Get(("/monitor?key=" + cKey).toStdString());
        return vAnswer ? vAnswer->get_header_value("Set-Cookie")
                             .substr(0, vAnswer->get_header_value("Set-Cookie").find(';'))
                       : std::string();
    }

    httplib::Result get(const std::string &aPath, const std::string &aCookie = {})
    {
        httplib::Client vClient("127.0.0.1", FServer->zrPort());
        httplib::Headers vHeaders;
        if (!aCookie.empty())
            vHeaders.emplace("Cookie", aCookie);
        return vClient.Get(aPath, vHeaders);
    }

private slots:
    void sessionCookie_data()
    {
        QTest::addColumn<QByteArray>("cookie");
        QTest::addColumn<bool>("accepted");
        const ZRMonitorAuth vAuth(cKey);
        const QByteArray vGood = ZRMonitorAuth::cCookieName + QByteArray("=") + vAuth.zrSessionValue(cNow);
        QTest::newRow("fresh") << vGood << true;
        QTest::newRow("among other cookies") << "a=b; " + vGood + "; c=d" << true;
        QTest::newRow("expired") << ZRMonitorAuth::cCookieName + QByteArray("=") +
                                        vAuth.zrSessionValue(cNow.addSecs(-ZRMonitorAuth::cSessionSeconds - 1))
                                 << false;
        QByteArray vLonger = vGood;
        vLonger.replace(QByteArray(ZRMonitorAuth::cCookieName) + "=1", QByteArray(ZRMonitorAuth::cCookieName) + "=9");
        QTest::newRow("expiry changed") << vLonger << false;
        QTest::newRow("signed with another key") << ZRMonitorAuth::cCookieName + QByteArray("=") +
                                                        ZRMonitorAuth(QStringLiteral("other")).zrSessionValue(cNow)
                                                 << false;
        QTest::newRow("garbage") << QByteArray("station_monitor=..; x") << false;
        QTest::newRow("none") << QByteArray() << false;
    }

    void sessionCookie()
    {
        QFETCH(QByteArray, cookie);
        QTEST(ZRMonitorAuth(cKey).zrHasSession(cookie, cNow), "accepted");
        QVERIFY(!ZRMonitorAuth(QString()).zrHasSession(cookie, cNow)); // off: nobody
    }

    void streamCap()
    {
        ZRMonitorBoard vBoard;
        ZRMonitorBoard::ZRSeen vSeen;
        for (int i = 0; i < ZRMonitorBoard::cMaxStreams; ++i)
            QVERIFY(vBoard.zrOpenStream(vSeen));
        QVERIFY(!vBoard.zrOpenStream(vSeen));
        vBoard.zrCloseStream();
        QVERIFY(vBoard.zrOpenStream(vSeen));
        vBoard.zrStop();
        QByteArray vJson;
        QCOMPARE(vBoard.zrWait(vSeen, std::chrono::seconds(5), vJson), ZRMonitorBoard::ZRWaited::wStopped);
    }

    void init()
    {
        if (QByteArray(QTest::currentTestFunction()).startsWith("http"))
            startStation();
    }

    void startStation()
    {
        ZR_REQUIRE_SERVER();
        FStation = std::make_unique<ZRTestStation>();
        FDatabase = std::make_unique<ZRTestDatabase>();
        const ZRConnectionParams vParams = FDatabase->zrCreate();
        FConnection = std::make_unique<ZRConnection>();
        FConnection->zrAttach(vParams);
        zrInsertTestBell(*FConnection, ZRTestBellRow{});
        FSettings = std::make_unique<ZRTestSettings>();
        FMonitor = std::make_unique<ZRWebMonitor>(cKey, vParams, FSettings->Settings);
        ZRHttpServerConfig vConfig;
        vConfig.BindAddress = QStringLiteral("127.0.0.1");
        vConfig.Port = 0;
        vConfig.Threads = 8;
        vConfig.Connection = vParams;
        vConfig.Routes << FMonitor->zrRoutes();
        FServer = std::make_unique<ZRHttpServer>();
        FServer->StartHttpServer(vConfig);
        FMonitor->zrStart();
        FNextId = 1;
    }

    void cleanup()
    {
        if (FMonitor)
            FMonitor->zrStop();
        if (FServer)
            FServer->StopHttpServer();
        FServer.reset();
        FMonitor.reset();
        FSettings.reset();
        FConnection.reset();
        FDatabase.reset();
        FStation.reset();
    }

    void httpRefusesWithoutKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("page") << "/monitor";
        QTest::newRow("wrong key") << "/monitor?key=guess";
        QTest::newRow("list") << "/monitor/calls";
        QTest::newRow("list, wrong key") << "/monitor/calls?key=guess";
        QTest::newRow("stream") << "/monitor/events";
    }

    void httpRefusesWithoutKey()
    {
        QFETCH(QString, path);
        addCall(QStringLiteral("Room secret"));
        const auto vAnswer = get(path.toStdString(), "station_monitor=1.forged");
        QVERIFY(vAnswer);
        QCOMPARE(vAnswer->status, 401);
        QVERIFY(!QString::fromStdString(vAnswer->body).contains(QStringLiteral("Room secret")));
    }

    void httpKeyBecomesASession()
    {
        const auto vFirst = get(("/monitor?key=" + cKey).toStdString());
        QVERIFY(vFirst);
        QCOMPARE(vFirst->status, 303);
        QCOMPARE(vFirst->get_header_value("Location"), std::string("/monitor"));
        const std::string vSetCookie = vFirst->get_header_value("Set-Cookie");
        QVERIFY(vSetCookie.find("HttpOnly") != std::string::npos);
        const auto vPage = get("/monitor", vSetCookie.substr(0, vSetCookie.find(';')));
        QVERIFY(vPage);
        QCOMPARE(vPage->status, 200);
        QVERIFY(vPage->body.find("/monitor/monitor.js") != std::string::npos);
        QVERIFY(!vPage->get_header_value("Content-Security-Policy").empty());
        // Scripts may present the key itself.
        QCOMPARE(get(("/monitor/calls?key=" + cKey).toStdString())->status, 200);
    }

    void httpListIsTheViewsList()
    {
        addCall(QStringLiteral("Room 1"));
        addCall(QStringLiteral("<script>x()</script>"));
        const std::string vCookie = cookie();
        QTRY_VERIFY(QString::fromStdString(get("/monitor/calls", vCookie)->body).contains(QStringLiteral("x()")));
        const std::string vBody = get("/monitor/calls", vCookie)->body;
        QVERIFY(vBody.find("<script>") == std::string::npos); // never markup on the wire
        const QJsonArray vCalls =
            QJsonDocument::fromJson(QByteArray::fromStdString(vBody)).object().value(QStringLiteral("Calls")).toArray();
        const ZRCallList vOnScreen =
            ZRCallScreen::zrReadStackCalls(*FConnection, FSettings->Settings.GS_Position_NewCall());
        QCOMPARE(vCalls.size(), vOnScreen.zrCount());
        for (int i = 0; i < vCalls.size(); ++i)
            QCOMPARE(vCalls.at(i).toObject().value(QStringLiteral("CAL_ZRID")).toString(),
                     QString::number(vOnScreen.zrCAL_ZRID(i)));
        QCOMPARE(vCalls.at(0).toObject().value(QStringLiteral("CAL_DISPLAY1")).toString(),
                 QStringLiteral("<script>x()</script>"));
    }

    // The list built again after each change, keeping the texts of the calls that did not
    // change, is the text a fresh build gives, and that text is the look and the calls as one
    // JSON object of Qt.
    void jsonKeepsTheTextOfUnchangedCalls()
    {
        startStation();
        addCalls(3, QStringLiteral("Room "));
        addCall(QStringLiteral("<b>Bed</b> \u00e9"));
        ZRMonitorLook vLook = ZRMonitorLook::zrFrom(FSettings->Settings);
        ZRMonitorJson vKept;
        const auto vCompare = [&](const char *aStep) {
            const ZRCallList vCalls =
                ZRCallScreen::zrReadStackCalls(*FConnection, FSettings->Settings.GS_Position_NewCall());
            const QByteArray vFresh = ZRMonitorList::zrJson(vCalls, vLook);
            QVERIFY2(vKept.zrJson(vCalls, vLook) == vFresh, aStep);
            QJsonArray vExpected;
            for (const ZRCallRow &vRow : vCalls)
                vExpected.append(QJsonObject{
                    {"CAL_ZRID", QString::number(vRow.CAL_ZRID)},
                    {"CAL_STATUS", vRow.CAL_STATUS},
                    {"CAL_BELL_CHIP", vRow.CAL_BELL_CHIP},
                    {"CAL_BELL_KEY16", vRow.CAL_BELL_KEY16},
                    {"CAL_DISPLAY1", vRow.CAL_DISPLAY1},
                    {"CAL_DISPLAY2", vRow.CAL_DISPLAY2},
                    {"CAL_CALL_TIME", vRow.CAL_CALL_TIME},
                    {"CAL_ACTION_TIME", vRow.CAL_ACTION_TIME},
                    {"CAL_RECEIVE_USER", vRow.CAL_RECEIVE_USER},
                    {"CAL_COMPLETE_TIME", vRow.CAL_COMPLETE_TIME},
                    {"BEL_COLOR", ZRMonitorList::zrCssColor(vRow.BEL_COLOR, vLook.Call)},
                });
            const QJsonObject vLookObject =
                QJsonDocument::fromJson(vFresh).object().value(QStringLiteral("Look")).toObject();
            QCOMPARE(vLookObject.value(QStringLiteral("Call")).toString(), vLook.Call);
            QCOMPARE(vFresh, QJsonDocument(QJsonObject{{"Calls", vExpected}, {"Look", vLookObject}})
                                 .toJson(QJsonDocument::Compact)
                                 .replace('<', "\\u003c"));
        };
        vCompare("first list");
        vCompare("nothing changed");
        FConnection->zrRun(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='1', CAL_DISPLAY2='again' WHERE "
                                          "CAL_ZRID=2"));
        vCompare("a call changed");
        FConnection->zrRun(QStringLiteral("DELETE FROM T_DATE_LIST WHERE CAL_ZRID=1"));
        addCall(QStringLiteral("Room 9"));
        vCompare("a call left, one came");
        FConnection->zrRun(QStringLiteral("UPDATE T_BELL SET BEL_COLOR='clNone'"));
        vLook.Call = QStringLiteral("#123456");
        vCompare("another call colour");
        FConnection->zrRun(QStringLiteral("DELETE FROM T_DATE_LIST"));
        vCompare("no calls");
    }

    void httpBrowserShowsTheTiles()
    {
        const QString vChromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (vChromium.isEmpty())
            QSKIP("chromium is not installed (scripts/install-deps installs it)");
        addCall(QStringLiteral("Room 7"));
        addCall(QStringLiteral("<b>Room 8</b>"));
        QTRY_VERIFY(QString::fromStdString(get(("/monitor/calls?key=" + cKey).toStdString())->body).contains("Room 8"));
        // The page takes the list from its event stream and, as a snapshot, closes the stream then.
        const QString vUrl =
            QStringLiteral("http://127.0.0.1:%1/monitor?key=%2#snapshot").arg(FServer->zrPort()).arg(cKey);
        const QString vProfile = FStation->zrFile(QStringLiteral("chromium"));
        QStringList vArguments{QStringLiteral("--headless"),
                               QStringLiteral("--disable-gpu"),
                               QStringLiteral("--disable-quic"),
                               QStringLiteral("--no-first-run"),
                               QStringLiteral("--disable-background-networking"),
                               QStringLiteral("--disable-component-update"),
                               QStringLiteral("--disable-sync"),
                               QStringLiteral("--user-data-dir=") + vProfile,
                               QStringLiteral("--window-size=1280,800"),
                               QStringLiteral("--virtual-time-budget=4000"),
                               QStringLiteral("--timeout=15000")};
        if (::geteuid() == 0)
            vArguments << QStringLiteral("--no-sandbox"); // Chromium refuses to start as root otherwise
        const auto vRun = [&](const QStringList &aMore) {
            QProcess vBrowser;
            vBrowser.start(vChromium, vArguments + aMore + QStringList{vUrl});
            // The event loop keeps serving the feed while the browser runs.
            for (int i = 0; i < 600 && vBrowser.state() != QProcess::NotRunning; ++i)
                QTest::qWait(100);
            return QString::fromUtf8(vBrowser.readAllStandardOutput());
        };
        const QString vDom = vRun({QStringLiteral("--dump-dom")});
        QVERIFY2(vDom.contains(QStringLiteral("class=\"tile")), qPrintable(vDom.left(2000)));
        QVERIFY(vDom.contains(QStringLiteral("Room 7")));
        // Markup in a display stays text.
        QVERIFY(vDom.contains(QStringLiteral("&lt;b&gt;Room 8&lt;/b&gt;")));
        QVERIFY(!vDom.contains(QStringLiteral("<b>Room 8")));

        // A picture for people: STATION_SCREENSHOT_DIR keeps it.
        const QString vShots = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
        if (!vShots.isEmpty())
            vRun({QStringLiteral("--screenshot=") + QDir(vShots).filePath(QStringLiteral("webmonitor.png"))});
    }

    void stampedCarriesTheTime_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("stamped");
        QTest::newRow("list") << QByteArray(R"({"Look":{},"Calls":[]})")
                              << QByteArray(R"({"Now":"26-12-31 12:00:00","Look":{},"Calls":[]})");
        QTest::newRow("ping") << QByteArray("{}") << QByteArray(R"({"Now":"26-12-31 12:00:00"})");
        QTest::newRow("lost database") << QByteArray(R"({"DataBaseLost":true})")
                                       << QByteArray(R"({"Now":"26-12-31 12:00:00","DataBaseLost":true})");
    }
    void stampedCarriesTheTime()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, stamped);
        QCOMPARE(ZRMonitorList::zrStamped(json, cNow), stamped);
        QVERIFY(!QJsonDocument::fromJson(stamped).isNull());
    }

    // A display that connects or reloads long after the last change still shows the time of now.
    void httpListReadLaterCarriesNow()
    {
        ZRTestClock vClock(QDateTime::currentDateTime());
        addCall(QStringLiteral("Room 3"));
        const std::string vCookie = cookie();
        QTRY_VERIFY(QString::fromStdString(get("/monitor/calls", vCookie)->body).contains(QStringLiteral("Room 3")));
        vClock.zrAdvanceSeconds(10);
        const QString vNow = ZRTimeText::zrFromDateTime(ZRClock::zrNow());
        const QJsonObject vList =
            QJsonDocument::fromJson(QByteArray::fromStdString(get("/monitor/calls", vCookie)->body)).object();
        QCOMPARE(vList.value(QStringLiteral("Now")).toString(), vNow);
        QCOMPARE(vList.value(QStringLiteral("Calls")).toArray().size(), 1);
        // So does the list a new stream starts with.
        const ZRStreamReader vStream(FServer->zrPort(), vCookie);
        QTRY_VERIFY(vStream.zrText().contains("\n\n"));
        const QByteArray vEvent = vStream.zrText();
        QVERIFY(vEvent.startsWith("event: calls\ndata: "));
        const QByteArray vData = vEvent.mid(int(qstrlen("event: calls\ndata: ")));
        QCOMPARE(
            QJsonDocument::fromJson(vData.left(vData.indexOf('\n'))).object().value(QStringLiteral("Now")).toString(),
            vNow);
        FMonitor->zrStop();
        QTRY_VERIFY(vStream.zrDone());
    }

    // Without a display the changes are only counted; the first display gets them at once.
    void httpNoDisplayNoRead()
    {
        const ZRMonitorBoard &vBoard = FMonitor->zrBoard();
        QTRY_VERIFY(vBoard.zrChanges() > 1); // attached and listening
        const quint64 vBefore = vBoard.zrChanges();
        addCalls(10, QStringLiteral("Quiet room "));
        QTRY_VERIFY(vBoard.zrChanges() > vBefore);
        QCOMPARE(FMonitor->zrReads(), 0);

        const ZRStreamReader vStream(FServer->zrPort(), cookie());
        QTRY_VERIFY(vStream.zrText().contains("event: calls"));
        QCOMPARE(ids(zrLastCalls(vStream.zrText())), onScreen());
        QCOMPARE(zrLastCalls(vStream.zrText()).size(), 10);
        QCOMPARE(FMonitor->zrReads(), 1);
        FMonitor->zrStop();
        QTRY_VERIFY(vStream.zrDone());
    }

    void httpDisplaysShareTheList()
    {
        const std::string vCookie = cookie();
        const ZRStreamReader vFirst(FServer->zrPort(), vCookie);
        const ZRStreamReader vSecond(FServer->zrPort(), vCookie);
        QTRY_VERIFY(vFirst.zrText().contains("event: calls") && vSecond.zrText().contains("event: calls"));
        addCall(QStringLiteral("Shared room"));
        QTRY_VERIFY(vFirst.zrText().contains("Shared room") && vSecond.zrText().contains("Shared room"));
        QCOMPARE(zrLastCalls(vFirst.zrText()), zrLastCalls(vSecond.zrText()));
        QCOMPARE(ids(zrLastCalls(vFirst.zrText())), onScreen());
        FMonitor->zrStop();
        QTRY_VERIFY(vFirst.zrDone() && vSecond.zrDone());
    }

    // A burst of commits is read far fewer times than it has commits, and ends on the right list.
    void httpBurstIsGathered()
    {
        constexpr int cBurst = 50;
        const ZRStreamReader vStream(FServer->zrPort(), cookie());
        QTRY_VERIFY(vStream.zrText().contains("event: calls"));
        const int vBefore = FMonitor->zrReads();
        addCalls(cBurst, QStringLiteral("Burst room "));
        QTRY_COMPARE(zrLastCalls(vStream.zrText()).size(), cBurst);
        QCOMPARE(ids(zrLastCalls(vStream.zrText())), onScreen());
        const int vReads = FMonitor->zrReads() - vBefore;
        qInfo("%d commits, %d reads of the list", cBurst, vReads);
        QVERIFY2(vReads < cBurst, qPrintable(QString::number(vReads)));
        FMonitor->zrStop();
        QTRY_VERIFY(vStream.zrDone());
    }

    void httpStreamPushesAChange()
    {
        const ZRStreamReader vStream(FServer->zrPort(), cookie());
        QTRY_VERIFY(vStream.zrText().contains("event: calls"));
        QCOMPARE(vStream.zrStatus(), 200);
        addCall(QStringLiteral("Room 42"));
        // The station's own commit and the change event reach the stream within a second.
        QTRY_VERIFY_WITH_TIMEOUT(vStream.zrText().contains("Room 42"), 1000);
        // Stopping ends every stream, so the server can stop.
        FMonitor->zrStop();
        QTRY_VERIFY(vStream.zrDone());
    }
};

QTEST_GUILESS_MAIN(tst_monitor)
#include "tst_monitor.moc"
