// Two parties on one call: the station's engine and a mobile device over the HTTP server, and
// two station cores on one database.
#include "ZRHttpFixture.h"
#include "engine/tst_engine_calls_fixture.h"

#include "fixtures/ZRTestCloudPeer.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "engine/BellKeys.h"
#include "engine/calls/ZRCallNotes.h"
#include "engine/calls/ZRCallStatus.h"
#include "integration/ZRBcrypt.h"
#include "integration/ZRHttpServer.h"
#include "store/ZRConnection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QtTest>

#include <httplib.h>

#include <functional>
#include <future>

namespace {

const QString cAccessKey = QStringLiteral("ward-access-key");
const QString cChip = QStringLiteral("1A2B3C");

struct ZRAnswer
{
    int Status = 0; // 0: no answer
    QString Result;
};

// The view in use with one hook: run once at the next look at the screen, which the engine takes
// inside the transaction of a press, after its snapshot began.
class ZRHookedView : public ZRCallView
{
public:
    explicit ZRHookedView(ZRCallView &aInner)
        : FInner(aInner)
    {
    }
    bool zrIsShown() const override { return FInner.zrIsShown(); }
    ZRCallList zrCallsOnScreen() const override
    {
        if (FOnce)
            std::exchange(FOnce, nullptr)();
        return FInner.zrCallsOnScreen();
    }
    mutable std::function<void()> FOnce;

private:
    ZRCallView &FInner;
};

// A second station core on the same database, as a desktop client runs it.
struct ZRSecondStation : ZRStationCore
{
    ZRSecondStation(const ZRConnectionParams &aParams, const ZRCallSettings &aSettings)
    {
        FSettings = aSettings;
        FConnection.zrAttach(aParams);
        zrStart();
    }
};

QString zrText(const QVariantMap &aRow, const char *aField)
{
    return aRow.value(QLatin1String(aField)).toString().trimmed();
}

QString zrChipOf(int aNumber)
{
    return QStringLiteral("C%1").arg(aNumber, 5, 10, QLatin1Char('0'));
}

} // namespace

class tst_IntegrationCallWrites : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pressWhilePhoneCompletesIsItsOwnEvent();
    void mirrorWaitsForNoRowLock();
    void lateMouseCompletionChangesNothing();
    void noteOfACallChangedElsewhere_data();
    void noteOfACallChangedElsewhere();
    void twoStationsCompleteEachOthersCalls();

private:
    void zrStartServer(const ZRConnectionParams &aParams, const ZRPeerAnswer &aStoreAnswer = ZRPeerAnswer());
    ZRAnswer zrComplete(qint64 aCAL_ZRID, const QString &aNickname, const QString &aMemo) const;
    QStringList zrActions(ZRCallFixture &aStation, qint64 aCAL_ZRID);
    // The call a press of the one bell opened.
    qint64 zrOpenCall();

    std::unique_ptr<ZRHeadlessNotifier> FNotifier;
    std::unique_ptr<ZRCallFixture> FStation;
    std::unique_ptr<ZRTestCloudPeer> FCloud;
    std::unique_ptr<ZRHttpServer> FServer;
};

void tst_IntegrationCallWrites::init()
{
    ZR_REQUIRE_SERVER();
    FNotifier = std::make_unique<ZRHeadlessNotifier>();
    ZRNotifier::zrSetInstance(FNotifier.get());
    FStation = std::make_unique<ZRCallFixture>();
    FStation->FSettings.GB_CallCancelSound = false;
    FCloud = std::make_unique<ZRTestCloudPeer>();
}

void tst_IntegrationCallWrites::cleanup()
{
    // The peer first: a hanging answer is cut short, and the server's threads end.
    FCloud.reset();
    FServer.reset();
    FStation.reset();
    ZRNotifier::zrSetInstance(nullptr);
    FNotifier.reset();
}

void tst_IntegrationCallWrites::zrStartServer(const ZRConnectionParams &aParams, const ZRPeerAnswer &aStoreAnswer)
{
    FCloud->zrSetStoreAnswer(aStoreAnswer);
    ZRHttpServerConfig vConfig = zrLoopbackConfig(*FCloud, aParams, cAccessKey);
    FServer = std::make_unique<ZRHttpServer>();
    FServer->StartHttpServer(vConfig);
}

ZRAnswer tst_IntegrationCallWrites::zrComplete(qint64 aCAL_ZRID, const QString &aNickname, const QString &aMemo) const
{
    httplib::Client vClient("127.0.0.1", FServer->zrPort());
    vClient.set_read_timeout(std::chrono::seconds(120));
    httplib::Headers vHeaders{{"AuthorizationKey", ZRBcrypt::zrHash(cAccessKey.toUtf8(), 4).toStdString()}};
    const QJsonObject vBody{{QStringLiteral("CAL_ID"), QString::number(aCAL_ZRID)},
                            {QStringLiteral("USR_ID"), 42},
                            {QStringLiteral("USR_NICKNAME"), aNickname},
                            {QStringLiteral("CAL_COMPLETE_MEMO"), aMemo}};
    const httplib::Result vResult = vClient.Patch(
        "/complete", vHeaders, QJsonDocument(vBody).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    if (!vResult)
        return {};
    return {vResult->status, QJsonDocument::fromJson(QByteArray::fromStdString(vResult->body))
                                 .object()
                                 .value(QStringLiteral("result"))
                                 .toString()};
}

QStringList tst_IntegrationCallWrites::zrActions(ZRCallFixture &aStation, qint64 aCAL_ZRID)
{
    QStringList vActions;
    for (const QVariantMap &vRow :
         aStation.zrRows(QStringLiteral("SELECT RTP_ACTION, RTP_DATA FROM T_RESTPOST ORDER BY RTP_ZRID")))
        if (zrText(vRow, "RTP_DATA").contains(QStringLiteral("\"CAL_ZRID\":%1,").arg(aCAL_ZRID)) ||
            zrText(vRow, "RTP_DATA").contains(QStringLiteral("\"CAL_ZRID\":%1}").arg(aCAL_ZRID)))
            vActions << zrText(vRow, "RTP_ACTION");
    return vActions;
}

qint64 tst_IntegrationCallWrites::zrOpenCall()
{
    FStation->zrAddBell(ZRTestBell{});
    FStation->zrPress(cChip, QStringLiteral("14"));
    return FStation->zrCalls().first().value(QStringLiteral("CAL_ZRID")).toLongLong();
}

void tst_IntegrationCallWrites::pressWhilePhoneCompletesIsItsOwnEvent()
{
    ZRCallFixture &vF = *FStation;
    const qint64 vId = zrOpenCall();
    // The document store answers only when the test ends.
    zrStartServer(vF.FConnection.zrParams(), ZRPeerAnswer::zrHang(600000));

    // The phone completes the call just after the press began.
    ZRHookedView vView(vF.FView);
    std::future<ZRAnswer> vPhone;
    vView.FOnce = [&] {
        vPhone = std::async(std::launch::async, [&] { return zrComplete(vId, QStringLiteral("Kim"), "done"); });
        QVERIFY(FCloud->zrPeer().zrWaitForRequests(1));
    };
    vF.FEngine->zrSetView(&vView);
    vF.FClock.zrAdvanceSeconds(4);
    const QString vPressTime = vF.zrNowText();
    vF.zrPress(cChip, QStringLiteral("14"));

    // The press did not wait for the document store, and is a recall of its own on the call as
    // the phone left it.
    QVERIFY(vPhone.valid());
    QVERIFY(vPhone.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    const QVariantMap vCall = vF.zrCalls().first();
    QCOMPARE(vF.zrCalls().size(), 1);
    QCOMPARE(zrText(vCall, "CAL_STATUS"), QStringLiteral("1"));
    QCOMPARE(zrText(vCall, "CAL_RECALL_TIME"), vPressTime);
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_USER"), QStringLiteral("Kim"));
    QCOMPARE(zrActions(vF, vId), (QStringList{"D-NewCall", "D-ReCall"}));
    QCOMPARE(vF.FNotification.FShown.last().Title, QStringLiteral("ReCall"));
    QCOMPARE(FNotifier->zrShowingMessages(), QStringList());

    FCloud.reset();
    vPhone.wait();
}

void tst_IntegrationCallWrites::mirrorWaitsForNoRowLock()
{
    ZRCallFixture &vF = *FStation;
    const qint64 vId = zrOpenCall();
    zrStartServer(vF.FConnection.zrParams(), ZRPeerAnswer::zrHang(600000));
    std::future<ZRAnswer> vPhone =
        std::async(std::launch::async, [&] { return zrComplete(vId, QStringLiteral("Kim"), QStringLiteral("m")); });
    QVERIFY(FCloud->zrPeer().zrWaitForRequests(1));

    // While the document store keeps the phone waiting, the row is completed for everyone and
    // another writer takes it at once.
    QCOMPARE(zrText(vF.zrCalls().first(), "CAL_STATUS"), QStringLiteral("7"));
    ZRConnection vOther;
    vOther.zrAttach(vF.FConnection.zrParams());
    vOther.zrRun(QStringLiteral("UPDATE T_DATE_LIST SET CAL_SECTION='East' WHERE CAL_ZRID=:ID"),
                 {{QStringLiteral("ID"), vId}});
    QCOMPARE(zrText(vF.zrCalls().first(), "CAL_SECTION"), QStringLiteral("East"));
    FCloud.reset();
    vPhone.wait();
}

void tst_IntegrationCallWrites::lateMouseCompletionChangesNothing()
{
    ZRCallFixture &vF = *FStation;
    const qint64 vId = zrOpenCall();
    zrStartServer(vF.FConnection.zrParams());
    // The desktop still shows the call open while its nurse confirms "Complete Call?".
    QCOMPARE(zrComplete(vId, QStringLiteral("Kim"), QStringLiteral("Water brought")).Status, 200);
    const QVariantMap vBefore = vF.zrCalls().first();
    const QStringList vEvents = vF.zrEvents();
    vF.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vId, QStringLiteral("late memo"));

    QCOMPARE(vF.zrCalls().first(), vBefore);
    QCOMPARE(zrText(vBefore, "CAL_STATUS"), QStringLiteral("7"));
    QCOMPARE(zrActions(vF, vId), QStringList{"D-NewCall"});
    QCOMPARE(vF.zrCount(QStringLiteral("T_CLOUDPOST")), 1);
    QCOMPARE(vF.zrEvents(), vEvents);
    QCOMPARE(FNotifier->zrShowingMessages(),
             QStringList{QStringLiteral("The call was already completed on a mobile device by Kim.")});
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
}

void tst_IntegrationCallWrites::noteOfACallChangedElsewhere_data()
{
    QTest::addColumn<QString>("shown");   // the status the person saw
    QTest::addColumn<QString>("now");     // the status it has when the note is written
    QTest::addColumn<QString>("column");  // the column written
    QTest::addColumn<QString>("message"); // '' when written
    QTest::newRow("open, still open") << "0"
                                      << "1"
                                      << "CAL_COMPLETE_MEMO" << QString();
    QTest::newRow("pending, gone final") << "5"
                                         << "4"
                                         << "CAL_COMPLETE_MEMO" << QString();
    QTest::newRow("open, completed on a phone") << "0"
                                                << "7"
                                                << "CAL_COMPLETE_MEMO"
                                                << "The memo was not saved. The call was already completed on a "
                                                   "mobile device by Kim.";
    QTest::newRow("open, completed by a bell key")
        << "1"
        << "3"
        << "CAL_CALVETRA_SECTION02"
        << "The section was not saved. The call was already completed by a bell key.";
    QTest::newRow("key completion, recalled") << "3"
                                              << "1"
                                              << "CAL_COMPLETE_MEMO"
                                              << "The memo was not saved. The call was called again meanwhile.";
    QTest::newRow("deleted") << "2" << QString() << "CAL_COMPLETE_MEMO"
                             << "The memo was not saved. The call no longer exists.";
}

void tst_IntegrationCallWrites::noteOfACallChangedElsewhere()
{
    QFETCH(QString, shown);
    QFETCH(QString, now);
    QFETCH(QString, column);
    QFETCH(QString, message);
    ZRCallFixture &vF = *FStation;
    const qint64 vId = zrOpenCall();
    if (now.isEmpty())
        vF.zrExec(QStringLiteral("DELETE FROM T_DATE_LIST WHERE CAL_ZRID=:ID"), {{"ID", vId}});
    else
        vF.zrExec(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS=:S, CAL_COMPLETE_USER='Kim', "
                                 "CAL_COMPLETE_MEMO='theirs' WHERE CAL_ZRID=:ID"),
                  {{"S", now}, {"ID", vId}});

    const bool vWritten = ZRCallNotes::zrWriteCallColumn(vF.FConnection, vId, column, QStringLiteral("mine"), shown);
    QCOMPARE(vWritten, message.isEmpty());
    QCOMPARE(FNotifier->zrShowingMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!now.isEmpty()) {
        const QVariantMap vCall = vF.zrCalls().first();
        const QString vKept = column.endsWith(QLatin1String("MEMO")) ? QStringLiteral("theirs") : QString();
        QCOMPARE(zrText(vCall, qPrintable(column)), vWritten ? QStringLiteral("mine") : vKept);
        QCOMPARE(zrText(vCall, "CAL_STATUS"), now);
    }
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
}

void tst_IntegrationCallWrites::twoStationsCompleteEachOthersCalls()
{
    // Calls go final at the first tick after their completion, on both stations at once.
    ZRCallFixture &vA = *FStation;
    vA.FSettings.GI_SecondsCountDown_CancelDelay = 0;
    vA.FSettings.GI_SecondsCountDown_DealingTime = 3600;
    constexpr int cCalls = 20;
    for (int i = 0; i < 2 * cCalls; ++i) {
        ZRTestBell vBell;
        vBell.BEL_CHIP = zrChipOf(i);
        vBell.BEL_PC_DISPLAY1 = QStringLiteral("Room %1").arg(i);
        vA.zrAddBell(vBell);
    }
    ZRSecondStation vB(vA.FConnection.zrParams(), vA.FSettings);

    QMutex vLock;
    QStringList vErrors;
    // Each station opens the calls of its half and completes, with the mouse, those of the other
    // half it has on screen; both tick every round, as their views do every second.
    const auto vRun = [&](ZRCallEngine &aEngine, ZRQueryCallView &aView, ZRConnection &aConnection, int aOwnFrom) {
        int vPressed = 0;
        QDeadlineTimer vDeadline(240000);
        while (!vDeadline.hasExpired()) {
            try {
                aView.zrRefresh();
                if (vPressed < cCalls)
                    aEngine.zrLifeCycle().oroutine_DoBell(ZRBellPress{zrChipOf(aOwnFrom + vPressed++),
                                                                      QStringLiteral("14"), QStringLiteral("14"),
                                                                      QStringLiteral("0"), QStringLiteral("0")});
                for (const ZRCallRow &vCall : aView.zrCallsOnScreen()) {
                    const int vNumber = vCall.CAL_BELL_CHIP.mid(1).toInt();
                    const bool vOwn = vNumber >= aOwnFrom && vNumber < aOwnFrom + cCalls;
                    if (!vOwn && ZRCallStatus::zrIsOpen(vCall.CAL_STATUS))
                        aEngine.zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vCall.CAL_ZRID, QString());
                }
                aView.zrRefresh();
                aEngine.zrProgress().oroutine_FlashViewData(aView.zrCallsOnScreen(), ZRClock::zrNow());
                if (vPressed == cCalls &&
                    aConnection.zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST WHERE CAL_STATUS='4'"))
                            .Rows.at(0)
                            .at(0)
                            .toInt() == 2 * cCalls)
                    return;
            } catch (const ZRError &vError) {
                QMutexLocker vLocked(&vLock);
                vErrors << vError.message();
            }
        }
        QMutexLocker vLocked(&vLock);
        vErrors << QStringLiteral("not done in time");
    };
    std::future<void> vFirst = std::async(std::launch::async, [&] { vRun(*vA.FEngine, vA.FView, vA.FConnection, 0); });
    std::future<void> vSecond =
        std::async(std::launch::async, [&] { vRun(*vB.FEngine, vB.FView, vB.FConnection, cCalls); });
    vFirst.get();
    vSecond.get();

    QCOMPARE(vErrors, QStringList());
    const QList<QVariantMap> vCalls = vA.zrCalls();
    QCOMPARE(vCalls.size(), 2 * cCalls);
    for (const QVariantMap &vCall : vCalls) {
        QCOMPARE(zrText(vCall, "CAL_STATUS"), QStringLiteral("4"));
        QCOMPARE(zrActions(vA, vCall.value(QStringLiteral("CAL_ZRID")).toLongLong()),
                 (QStringList{"D-NewCall", "D-MouseComplete"}));
    }
    QCOMPARE(FNotifier->zrShowingMessages(), QStringList());
    const QString vLog = vA.FStation.zrReadText(QStringLiteral("data/LOG.txt"));
    QVERIFY2(!vLog.contains(QLatin1String("update conflicts")) && !vLog.contains(QLatin1String("deadlock")),
             qPrintable(vLog));
}

QTEST_GUILESS_MAIN(tst_IntegrationCallWrites)
#include "tst_integration_callwrites.moc"
