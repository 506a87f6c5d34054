#include "ZRTestCall.h"
#include "tst_engine_calls_fixture.h"

#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallContext.h"
#include "engine/calls/ZRCallScreen.h"
#include "engine/calls/ZRCallStatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

const QString cChipA = QStringLiteral("AAAAAA");
const QString cChipB = QStringLiteral("BBBBBB");

template <typename F> QString zrErrorOf(F aWork)
{
    try {
        aWork();
    } catch (const ZRError &vError) {
        return vError.message();
    }
    return QString();
}

QString zrText(const QVariantMap &aRow, const char *aField)
{
    return aRow.value(QLatin1String(aField)).toString().trimmed();
}

QJsonArray zrJsonArray(const QVariant &aText)
{
    QJsonParseError vError;
    const QJsonDocument vDocument = QJsonDocument::fromJson(aText.toString().toUtf8(), &vError);
    if (vError.error != QJsonParseError::NoError || !vDocument.isArray())
        return QJsonArray();
    return vDocument.array();
}

ZRTestBell zrBell(const QString &aChip, const QString &aKey16, const QString &aType, const QString &aKey,
                  const QString &aDisplay1 = QStringLiteral("Room"))
{
    ZRTestBell vBell;
    vBell.BEL_CHIP = aChip;
    vBell.BEL_KEY16 = aKey16;
    vBell.BEL_TYPE = aType;
    vBell.BEL_KEY = aKey;
    vBell.BEL_PC_DISPLAY1 = aDisplay1;
    if (aType != QLatin1String("1"))
        vBell.BEL_SOUND = QStringLiteral("canceled.wav");
    return vBell;
}

} // namespace

class tst_engine_calls : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZR_REQUIRE_SERVER(); }

    void threePressesOneCall();
    void pressesOfOneRead_data();
    void pressesOfOneRead();
    void failingPressOfOneReadLeavesTheOthers();
    void pressIsOneWriteAndTheCommit_data();
    void pressIsOneWriteAndTheCommit();
    void repeatMeetingAFinalCompletionOpensACall();
    void callTakesTheBellTextsTrimmed();
    void ignoredPress_data();
    void ignoredPress();
    void pressWhileTheViewIsHiddenOpensItsCall();
    void receiveFlagXUpdatesDeviceStatusOnly();
    void unregisteredRepeaterOnlyUpdatesDeviceStatus();
    void callKeyNoPowerLeavesDeviceStatus();
    void bellKeyCompletion_data();
    void bellKeyCompletion();
    void totalCancelWithNothingOpen();
    void pairCancelStaysInItsGroup();
    void managerCancelCompletesOne();
    void pendingCallsNeverCompletedAgain();
    void mouseMemo_data();
    void mouseMemo();
    void mouseCancelOfVanishedCall();
    void callSounds();
    void soundsOff();
    void restDevice_data();
    void restDevice();
    void undefinedModeWritesNothing();
    void cloudAccount_data();
    void cloudAccount();
    void doubleQuoteKeepsJsonValid();
    void payloadsCarryTheCallsColumnsOnly();
    void vanishedBellBalancesTransaction();
    void databaseErrorRollsBackEveryLevel();
    void stackOrder_data();
    void stackOrder();
    void mapStatement();
    void foreignChangesShowWhatAFullReadShows();
    void display_data();
    void display();
};

void tst_engine_calls::threePressesOneCall()
{
    ZRCallFixture vF;
    vF.zrAddBell(
        zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Bed 4")));
    const QString vFirst = vF.zrNowText();
    QStringList vStatuses;
    QString vLast;
    for (int i = 0; i < 3; ++i) {
        vLast = vF.zrNowText();
        vF.zrPress(cChipA, QStringLiteral("14"));
        vStatuses << zrText(vF.zrCalls().value(0), "CAL_STATUS");
        vF.FClock.zrAdvanceSeconds(7);
    }
    QCOMPARE(vStatuses, (QStringList{"0", "1", "1"}));
    const QList<QVariantMap> vCalls = vF.zrCalls();
    QCOMPARE(vCalls.size(), 1);
    QCOMPARE(zrText(vCalls.first(), "CAL_CALL_TIME"), vFirst);
    QCOMPARE(zrText(vCalls.first(), "CAL_RECALL_TIME"), vLast);
    QCOMPARE(zrText(vCalls.first(), "CAL_ACTION_TIME"), vLast);
    QCOMPARE(zrText(vCalls.first(), "CAL_STATE_BEFORERECEIVE"), QStringLiteral("1"));
    QCOMPARE(zrText(vCalls.first(), "CAL_DISPLAY1"), QStringLiteral("Bed 4"));
    QCOMPARE(zrText(vCalls.first(), "CAL_SECTION"), QStringLiteral("North"));

    const QList<QVariantMap> vRest = vF.zrRows(QStringLiteral("SELECT * FROM T_RESTPOST ORDER BY RTP_ZRID"));
    const QList<QVariantMap> vCloud = vF.zrRows(QStringLiteral("SELECT * FROM T_CLOUDPOST ORDER BY CDP_ZRID"));
    QCOMPARE(vRest.size(), 3);
    QCOMPARE(vCloud.size(), 3);
    const QStringList vActions{"D-NewCall", "D-ReCall", "D-ReCall"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(zrText(vRest.at(i), "RTP_ACTION"), vActions.at(i));
        QCOMPARE(zrText(vCloud.at(i), "CDP_ACTION"), vActions.at(i));
        QCOMPARE(zrText(vRest.at(i), "RTP_POSTED"), QStringLiteral("X"));
        QCOMPARE(zrText(vRest.at(i), "RTP_DEVICE"), QStringLiteral("KDE"));
        const QJsonArray vData = zrJsonArray(vRest.at(i).value(QStringLiteral("RTP_DATA")));
        QCOMPARE(vData.size(), 1);
        QCOMPARE(vData.first().toObject().value(QStringLiteral("CAL_ZRID")).toInteger(),
                 vCalls.first().value(QStringLiteral("CAL_ZRID")).toLongLong());
    }
    QCOMPARE(zrText(vRest.at(0), "RTP_DATETIME"), vFirst);
    QCOMPARE(zrJsonArray(vRest.at(2).value(QStringLiteral("RTP_DATA"))).first().toObject().value("CAL_STATUS"),
             QJsonValue(QStringLiteral("1")));
    // The cloud row is queued first, both with the call in one commit.
    QVERIFY(vCloud.first().value(QStringLiteral("CDP_ZRID")).toLongLong() <
            vRest.first().value(QStringLiteral("RTP_ZRID")).toLongLong());
    QCOMPARE(vF.zrEvents(), QStringList(3, QStringLiteral("T_DATE_LIST_AIUD")));
    QCOMPARE(vF.FNotification.FShown.size(), 3);
    QCOMPARE(vF.FNotification.FShown.at(0).Title, QStringLiteral("NewCall"));
    QCOMPARE(vF.FNotification.FShown.at(1).Title, QStringLiteral("ReCall"));
    QCOMPARE(vF.FNotification.FShown.at(0).Text, QStringLiteral("Bed 4"));
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
}

void tst_engine_calls::pressesOfOneRead_data()
{
    QTest::addColumn<QStringList>("presses");
    // Each call by id: "chip status".
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("commits");
    QTest::addColumn<int>("notices");

    const QString vA = cChipA + QStringLiteral("/14");
    const QString vB = cChipB + QStringLiteral("/14");
    const QString vC = QStringLiteral("CCCCCC/14");
    QTest::newRow("three keys, one commit")
        << QStringList{vA, vB, vC} << QStringList{"AAAAAA 0", "BBBBBB 0", "CCCCCC 0"} << 1 << 3;
    QTest::newRow("a key twice repeats its call")
        << QStringList{vA, vB, vA} << QStringList{"AAAAAA 1", "BBBBBB 0"} << 2 << 3;
    QTest::newRow("a cancel completes the calls before it")
        << QStringList{vA, vB, cChipA + QStringLiteral("/F4")} << QStringList{"AAAAAA 3", "BBBBBB 3"} << 2 << 3;
    QTest::newRow("calls after a cancel stay open") << QStringList{vA, cChipA + QStringLiteral("/F4"), vB, vC}
                                                    << QStringList{"AAAAAA 3", "BBBBBB 0", "CCCCCC 0"} << 3 << 4;
    QTest::newRow("an unknown key among them")
        << QStringList{vA, QStringLiteral("DDDDDD/14"), vB} << QStringList{"AAAAAA 0", "BBBBBB 0"} << 1 << 2;
}

void tst_engine_calls::pressesOfOneRead()
{
    QFETCH(QStringList, presses);
    QFETCH(QStringList, calls);
    QFETCH(int, commits);
    QFETCH(int, notices);
    ZRCallFixture vF;
    for (const QString &vChip : {cChipA, cChipB, QStringLiteral("CCCCCC")})
        vF.zrAddBell(zrBell(vChip, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"), vChip));

    QCOMPARE(vF.zrPressTogether(presses), (QMap<qsizetype, QString>()));
    QStringList vCalls;
    for (const QVariantMap &vCall : vF.zrCalls())
        vCalls << zrText(vCall, "CAL_BELL_CHIP") + QLatin1Char(' ') + zrText(vCall, "CAL_STATUS");
    QCOMPARE(vCalls, calls);
    QCOMPARE(vF.zrEvents().count(QStringLiteral("T_DATE_LIST_AIUD")), commits);
    QCOMPARE(vF.FNotification.FShown.size(), notices);
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), qint64(notices));
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
    // The view shows what a whole read shows.
    const auto zrShownIds = [&vF] {
        const ZRCallList vShown = vF.FView.zrCallsOnScreen();
        QList<qint64> vIds;
        for (int i = 0; i < vShown.zrCount(); ++i)
            vIds << vShown.zrCAL_ZRID(i);
        return vIds;
    };
    const QList<qint64> vShown = zrShownIds();
    vF.zrRefresh();
    QCOMPARE(vShown, zrShownIds());
}

void tst_engine_calls::failingPressOfOneReadLeavesTheOthers()
{
    ZRCallFixture vF;
    for (const QString &vChip : {cChipA, cChipB, QStringLiteral("CCCCCC")})
        vF.zrAddBell(zrBell(vChip, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"), vChip));
    // The server refuses the call of one bell.
    vF.FConnection.zrRun(QStringLiteral("CREATE EXCEPTION TST_REFUSED 'refused for the test'"), QVariantMap(), false);
    vF.FConnection.zrRun(QStringLiteral("CREATE TRIGGER TST_REFUSE FOR T_DATE_LIST BEFORE INSERT AS BEGIN\n"
                                        "  IF (NEW.CAL_BELL_CHIP = 'BBBBBB') THEN EXCEPTION TST_REFUSED;\n"
                                        "END"),
                         QVariantMap(), false);

    const QMap<qsizetype, QString> vFailed =
        vF.zrPressTogether({cChipA + QStringLiteral("/14"), cChipB + QStringLiteral("/14"), "CCCCCC/14"});
    QCOMPARE(vFailed.keys(), (QList<qsizetype>{1}));
    QVERIFY2(vFailed.value(1).contains(QStringLiteral("refused for the test")), qPrintable(vFailed.value(1)));
    QStringList vChips;
    for (const QVariantMap &vCall : vF.zrCalls())
        vChips << zrText(vCall, "CAL_BELL_CHIP");
    QCOMPARE(vChips, (QStringList{cChipA, QStringLiteral("CCCCCC")}));
    // Sounds, notices and queue rows only for the calls that stand.
    QCOMPARE(vF.FNotification.FShown.size(), 2);
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 2);
    const ZRCallList vShown = vF.FView.zrCallsOnScreen();
    QList<qint64> vShownIds;
    for (int i = 0; i < vShown.zrCount(); ++i)
        vShownIds << vShown.zrCAL_ZRID(i);
    QList<qint64> vSoundIds;
    for (const ZRSoundRecord &vSound : vF.zrSoundRecords())
        vSoundIds << vSound.FCAL_ID;
    std::sort(vSoundIds.begin(), vSoundIds.end());
    std::sort(vShownIds.begin(), vShownIds.end());
    QCOMPARE(vSoundIds, vShownIds);
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
}

void tst_engine_calls::pressIsOneWriteAndTheCommit_data()
{
    QTest::addColumn<QString>("key16");
    QTest::addColumn<QString>("type"); // of the key on both chips; empty: pressed on a chip nobody registered
    QTest::addColumn<int>("presses");  // of the call key before
    QTest::addColumn<bool>("finalMeanwhile");
    QTest::addColumn<QString>("action");
    QTest::addColumn<qint64>("statements");
    // A call key: the key's read with the call's write, and the commit's block holding both queue
    // rows, the audit line and the event.
    QTest::newRow("new call") << QStringLiteral("14") << QStringLiteral("1") << 0 << false
                              << QStringLiteral("D-NewCall") << qint64(2);
    QTest::newRow("repeat") << QStringLiteral("14") << QStringLiteral("1") << 1 << false << QStringLiteral("D-ReCall")
                            << qint64(2);
    // Still shown here, completed for good at another station: the press opens a new call.
    QTest::newRow("repeat of a call gone final")
        << QStringLiteral("14") << QStringLiteral("1") << 1 << true << QStringLiteral("D-NewCall") << qint64(2);
    // Only the key's read.
    QTest::newRow("unknown bell") << QStringLiteral("14") << QString() << 1 << false << QString() << qint64(1);
    QTest::newRow("repeater") << QStringLiteral("D8") << QStringLiteral("0") << 1 << false << QString() << qint64(1);
    // The key's read, then the completion's own statements: the call's audited update (its read
    // and write), an id for each queue row, the key's cancel sound, and the commit's block.
    QTest::newRow("total cancel") << QStringLiteral("F4") << QStringLiteral("5") << 1 << false
                                  << QStringLiteral("D-TotalComplete") << qint64(7);
    QTest::newRow("pair cancel") << QStringLiteral("24") << QStringLiteral("2") << 1 << false
                                 << QStringLiteral("D-PairComplete") << qint64(7);
    // An unregistered chip's cancel key also reads the chip's device status first.
    QTest::newRow("unregistered total cancel")
        << QStringLiteral("F4") << QString() << 1 << false << QStringLiteral("D-TotalComplete") << qint64(8);
}

void tst_engine_calls::pressIsOneWriteAndTheCommit()
{
    QFETCH(QString, key16);
    QFETCH(QString, type);
    QFETCH(int, presses);
    QFETCH(bool, finalMeanwhile);
    QFETCH(QString, action);
    QFETCH(qint64, statements);
    ZRCallFixture vF;
    for (const QString &vChip : {cChipA, cChipB}) {
        vF.zrAddBell(zrBell(vChip, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
        if (type.isEmpty() || key16 == QLatin1String("14"))
            continue;
        ZRTestBell vKey = zrBell(vChip, key16, type, QStringLiteral("2"));
        vKey.BEL_PAIRCODE = QStringLiteral("1");
        vF.zrAddBell(vKey);
    }
    const QString vChip = type.isEmpty() ? QStringLiteral("CCCCCC") : cChipA;
    // The catalogue and the statements are read and prepared once, by a first press, its repeat
    // and the key itself on another chip.
    vF.zrPress(cChipB, QStringLiteral("14"));
    vF.zrPress(cChipB, QStringLiteral("14"));
    vF.zrPress(type.isEmpty() ? QStringLiteral("DDDDDD") : cChipB, key16);
    for (int i = 0; i < presses; ++i)
        vF.zrPress(cChipA, QStringLiteral("14"));
    if (finalMeanwhile)
        vF.zrExec(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='4' WHERE CAL_BELL_CHIP=:CHIP"),
                  {{"CHIP", cChipA}});
    const qint64 vLastLog =
        vF.zrRows(QStringLiteral("SELECT MAX(LOG_ZRID) AS ID FROM ZR_LOG")).first().value("ID").toLongLong();
    const qint64 vLastId = vF.FConnection.NextId(QStringLiteral("GEN_COMMON8"));
    const int vEvents = int(vF.zrEvents().size());
    const ZRConnection::ZRStatistics vBefore = vF.FConnection.zrStatistics();
    vF.FEngine->zrLifeCycle().oroutine_DoBell(
        ZRBellPress{vChip, key16, key16, QStringLiteral("0"), QStringLiteral("0")});
    const ZRConnection::ZRStatistics vAfter = vF.FConnection.zrStatistics();
    QCOMPARE(vAfter.Executed - vBefore.Executed, statements);
    QCOMPARE(vAfter.Transactions - vBefore.Transactions, qint64(1));
    QCOMPARE(vAfter.Prepared, vBefore.Prepared);
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);

    const QList<QVariantMap> vLog =
        vF.zrRows(QStringLiteral("SELECT LOG_HISTORY FROM ZR_LOG WHERE LOG_ZRID>:LAST"), {{"LAST", vLastLog}});
    if (action.isEmpty()) {
        QCOMPARE(vLog.size(), 0);
        QCOMPARE(vF.FConnection.NextId(QStringLiteral("GEN_COMMON8")), vLastId + 1);
        QCOMPARE(vF.zrEvents().size(), vEvents);
        return;
    }
    // The rows are the ones separate statements would write: ids in the same order, one line.
    const QList<QVariantMap> vCall =
        vF.zrRows(QStringLiteral("SELECT * FROM T_DATE_LIST WHERE CAL_BELL_CHIP=:CHIP ORDER BY CAL_ZRID DESC"),
                  {{QStringLiteral("CHIP"), cChipA}});
    QCOMPARE(vCall.size(), finalMeanwhile ? 2 : 1);
    const QList<QVariantMap> vCloud = vF.zrRows(QStringLiteral("SELECT * FROM T_CLOUDPOST WHERE CDP_ZRID>:LAST"),
                                                {{QStringLiteral("LAST"), vLastId}});
    const QList<QVariantMap> vRest =
        vF.zrRows(QStringLiteral("SELECT * FROM T_RESTPOST WHERE RTP_ZRID>:LAST"), {{QStringLiteral("LAST"), vLastId}});
    QCOMPARE(vCloud.size(), 1);
    QCOMPARE(vRest.size(), 1);
    QCOMPARE(zrText(vCloud.first(), "CDP_ACTION"), action);
    QCOMPARE(zrText(vRest.first(), "RTP_ACTION"), action);
    const qint64 vCloudId = vCloud.first().value(QStringLiteral("CDP_ZRID")).toLongLong();
    const qint64 vRestId = vRest.first().value(QStringLiteral("RTP_ZRID")).toLongLong();
    QCOMPARE(vRestId, vCloudId + 1);
    const qint64 vCallId = vCall.first().value(QStringLiteral("CAL_ZRID")).toLongLong();
    const bool vOpened = action == QLatin1String("D-NewCall");
    QCOMPARE(vCloudId, vOpened ? vCallId + 1 : vLastId + 1);
    const QJsonArray vData = zrJsonArray(vRest.first().value(QStringLiteral("RTP_DATA")));
    QCOMPARE(vData, zrJsonArray(vCloud.first().value(QStringLiteral("CDP_DATA"))));
    QCOMPARE(vData.first().toObject().value(QStringLiteral("CAL_ZRID")).toInteger(), vCallId);
    QCOMPARE(vData.first().toObject().value(QStringLiteral("CAL_STATUS")).toString(),
             zrText(vCall.first(), "CAL_STATUS"));
    QCOMPARE(zrText(vRest.first(), "RTP_POSTED"), QStringLiteral("X"));

    QCOMPARE(vLog.size(), 1);
    const QJsonArray vLine = zrJsonArray(vLog.first().value(QStringLiteral("LOG_HISTORY")).toString().mid(18));
    QCOMPARE(vLine.size(), 3);
    QCOMPARE(vLine.at(0).toObject().keys(), QStringList{(vOpened ? QStringLiteral("usInserted$T_DATE_LIST$%1")
                                                                 : QStringLiteral("usModified$T_DATE_LIST$%1"))
                                                            .arg(vCallId)});
    QCOMPARE(vLine.at(1).toObject().keys(), QStringList{QStringLiteral("usInserted$T_CLOUDPOST$%1").arg(vCloudId)});
    QCOMPARE(vLine.at(2).toObject().keys(), QStringList{QStringLiteral("usInserted$T_RESTPOST$%1").arg(vRestId)});
    QCOMPARE(vF.zrEvents().size(), vEvents + 1);
}

namespace {

// A view that, the first time the engine reads it (inside the press's transaction), lets
// another station do its work.
class ZRMeanwhileView : public ZRCallView
{
public:
    ZRMeanwhileView(const ZRCallView &aView, std::function<void()> aMeanwhile)
        : FView(aView)
        , FMeanwhile(std::move(aMeanwhile))
    {
    }
    bool zrIsShown() const override { return FView.zrIsShown(); }
    ZRCallList zrCallsOnScreen() const override
    {
        if (FMeanwhile)
            std::exchange(FMeanwhile, {})();
        return FView.zrCallsOnScreen();
    }

private:
    const ZRCallView &FView;
    mutable std::function<void()> FMeanwhile;
};

} // namespace

void tst_engine_calls::repeatMeetingAFinalCompletionOpensACall()
{
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"));
    const qint64 vFirst = vF.zrCalls().first().value(QStringLiteral("CAL_ZRID")).toLongLong();
    // Another station completes the call for good after this press's transaction began: its
    // repeat meets that write, and the press, pressed once more, finds the call no longer shown.
    ZRMeanwhileView vView(vF.FView, [&] {
        ZRConnection vOther;
        vOther.zrAttach(vF.FDatabase.zrParams());
        vOther.zrRun(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='4' WHERE CAL_ZRID=:ID"), {{"ID", vFirst}});
    });
    vF.FEngine->zrSetView(&vView);
    const qint64 vLines = vF.zrCount(QStringLiteral("ZR_LOG"));
    const ZRConnection::ZRStatistics vBefore = vF.FConnection.zrStatistics();
    vF.FEngine->zrLifeCycle().oroutine_DoBell(
        ZRBellPress{cChipA, QStringLiteral("14"), QStringLiteral("14"), QStringLiteral("0"), QStringLiteral("0")});
    vF.FEngine->zrSetView(&vF.FView);
    QCOMPARE(vF.FConnection.zrStatistics().Transactions - vBefore.Transactions, qint64(2));
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);

    const QList<QVariantMap> vCalls = vF.zrCalls();
    QCOMPARE(vCalls.size(), 2);
    QCOMPARE(zrText(vCalls.at(0), "CAL_STATUS"), QStringLiteral("4"));
    QCOMPARE(zrText(vCalls.at(1), "CAL_STATUS"), QStringLiteral("0"));
    const QList<QVariantMap> vRest = vF.zrRows(QStringLiteral("SELECT RTP_ACTION FROM T_RESTPOST ORDER BY RTP_ZRID"));
    QCOMPARE(vRest.size(), 2);
    QCOMPARE(zrText(vRest.at(1), "RTP_ACTION"), QStringLiteral("D-NewCall"));
    // The first try's line went with its rollback.
    QCOMPARE(vF.zrCount(QStringLiteral("ZR_LOG")), vLines + 1);
    QCOMPARE(vF.FNotification.FShown.last().Title, QStringLiteral("NewCall"));
}

void tst_engine_calls::callTakesTheBellTextsTrimmed()
{
    ZRCallFixture vF;
    ZRTestBell vBell = zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"));
    vBell.BEL_PC_DISPLAY1 = QStringLiteral("\t Bed 4\u00a0 ");
    vBell.BEL_PC_DISPLAY2 = QStringLiteral(" East\n");
    vBell.BEL_SECTION = QStringLiteral("  North ");
    vF.zrAddBell(vBell);
    vF.zrPress(QStringLiteral("AAAAAA "), QStringLiteral("14"));

    const QList<QVariantMap> vCalls = vF.zrCalls();
    QCOMPARE(vCalls.size(), 1);
    QCOMPARE(vCalls.first().value(QStringLiteral("CAL_BELL_CHIP")).toString(), cChipA);
    QCOMPARE(vCalls.first().value(QStringLiteral("CAL_DISPLAY1")).toString(), QStringLiteral("Bed 4"));
    QCOMPARE(vCalls.first().value(QStringLiteral("CAL_DISPLAY2")).toString(), QStringLiteral("East"));
    QCOMPARE(vCalls.first().value(QStringLiteral("CAL_SECTION")).toString(), QStringLiteral("North"));
    QCOMPARE(vF.FNotification.FShown.first().Text, QStringLiteral("Bed 4East"));
}

void tst_engine_calls::ignoredPress_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("receive");
    QTest::addColumn<QString>("view");

    QTest::newRow("no view") << true << "O"
                             << "none";
    QTest::newRow("receive flag X") << true << "X"
                                    << "shown";
    QTest::newRow("unregistered call key") << false << "O"
                                           << "shown";
}

void tst_engine_calls::ignoredPress()
{
    QFETCH(bool, registered);
    QFETCH(QString, receive);
    QFETCH(QString, view);
    ZRCallFixture vF;
    if (registered) {
        ZRTestBell vBell = zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"));
        vBell.BEL_RECEIVE = receive;
        vF.zrAddBell(vBell);
    }
    vF.FView.zrSetShown(view != QLatin1String("hidden"));
    if (view == QLatin1String("none"))
        vF.FEngine->zrSetView(nullptr);
    vF.zrPress(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"));

    QCOMPARE(vF.zrCount(QStringLiteral("T_DATE_LIST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_CLOUDPOST")), 0);
    QCOMPARE(vF.zrEvents(), QStringList());
    QCOMPARE(vF.zrSoundRecords().size(), 0);
    if (registered)
        QCOMPARE(zrText(vF.zrRows(QStringLiteral("SELECT DEVICE_NO_POWER FROM T_BELL")).first(), "DEVICE_NO_POWER"),
                 QStringLiteral("0"));
}

void tst_engine_calls::pressWhileTheViewIsHiddenOpensItsCall()
{
    // A nurse closed the monitoring view to the tray: the call is stored all the same.
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.FView.zrSetShown(false);
    vF.zrPress(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"));
    QCOMPARE(vF.zrCount(QStringLiteral("T_DATE_LIST")), 1);
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 1);
}

void tst_engine_calls::receiveFlagXUpdatesDeviceStatusOnly()
{
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    ZRTestBell vCancel = zrBell(cChipA, QStringLiteral("24"), QStringLiteral("2"), QStringLiteral("2"));
    vCancel.BEL_PAIRCODE = QStringLiteral("1");
    vCancel.BEL_RECEIVE = QStringLiteral("X");
    vF.zrAddBell(vCancel);
    vF.zrPress(cChipA, QStringLiteral("14"));
    vF.zrPress(cChipA, QStringLiteral("24"), QStringLiteral("1"), QStringLiteral("0"));

    QCOMPARE(zrText(vF.zrCalls().first(), "CAL_STATUS"), QStringLiteral("0"));
    const QList<QVariantMap> vCancelRow =
        vF.zrRows(QStringLiteral("SELECT DEVICE_NO_POWER, DEVICE_LOW_BATTERY FROM T_BELL WHERE BEL_KEY16='24'"));
    QCOMPARE(zrText(vCancelRow.first(), "DEVICE_NO_POWER"), QStringLiteral("1"));
    QCOMPARE(zrText(vCancelRow.first(), "DEVICE_LOW_BATTERY"), QStringLiteral("0"));
    QCOMPARE(vF.zrEvents(), (QStringList{"T_DATE_LIST_AIUD", "DEVICE_STATUS_AIUD"}));
}

void tst_engine_calls::unregisteredRepeaterOnlyUpdatesDeviceStatus()
{
    ZRCallFixture vF;
    ZRTestBell vCall = zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"));
    vCall.DEVICE_NO_POWER = QStringLiteral("1");
    vF.zrAddBell(vCall);
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("28"), QStringLiteral("1"), QStringLiteral("3")));

    // The flag moves to the row that already carries the chip's status.
    vF.zrPress(cChipA, QStringLiteral("D8"), QStringLiteral("0"), QStringLiteral("1"));
    QList<QVariantMap> vRows = vF.zrRows(
        QStringLiteral("SELECT BEL_KEY16, DEVICE_NO_POWER, DEVICE_LOW_BATTERY FROM T_BELL ORDER BY BEL_KEY16"));
    QCOMPARE(zrText(vRows.at(0), "DEVICE_NO_POWER") + zrText(vRows.at(0), "DEVICE_LOW_BATTERY"), QStringLiteral("01"));
    QCOMPARE(zrText(vRows.at(1), "DEVICE_NO_POWER") + zrText(vRows.at(1), "DEVICE_LOW_BATTERY"), QStringLiteral("00"));

    // A press without flags clears every row of the chip.
    vF.zrPress(cChipA, QStringLiteral("D8"));
    vRows = vF.zrRows(QStringLiteral("SELECT DEVICE_NO_POWER, DEVICE_LOW_BATTERY FROM T_BELL WHERE "
                                     "DEVICE_NO_POWER<>'0' OR DEVICE_LOW_BATTERY<>'0'"));
    QCOMPARE(vRows.size(), 0);
    // Nothing more to clear: nothing written, no event.
    vF.zrPress(cChipA, QStringLiteral("D8"));

    QCOMPARE(vF.zrEvents(), QStringList(2, QStringLiteral("DEVICE_STATUS_AIUD")));
    QCOMPARE(vF.zrCount(QStringLiteral("T_DATE_LIST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 0);
}

void tst_engine_calls::callKeyNoPowerLeavesDeviceStatus()
{
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("0"));

    QCOMPARE(zrText(vF.zrCalls().first(), "CAL_STATUS"), QStringLiteral("0"));
    QCOMPARE(zrText(vF.zrRows(QStringLiteral("SELECT DEVICE_NO_POWER FROM T_BELL")).first(), "DEVICE_NO_POWER"),
             QStringLiteral("0"));
    QCOMPARE(vF.zrEvents(), QStringList{QStringLiteral("T_DATE_LIST_AIUD")});
}

void tst_engine_calls::bellKeyCompletion_data()
{
    QTest::addColumn<QString>("key16");
    QTest::addColumn<bool>("registered");
    // The bell type a registered key is stored with.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("keyNumber");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");

    QTest::newRow("total F4") << "F4" << false << ""
                              << "16"
                              << "D-TotalComplete"
                              << "Total Complete";
    QTest::newRow("group E4") << "E4" << false << ""
                              << "15"
                              << "D-GroupComplete"
                              << "Group Complete";
    QTest::newRow("manager 84") << "84" << false << ""
                                << "14"
                                << "D-ManagerComplete"
                                << "Manager Complete";
    QTest::newRow("pair 24") << "24" << false << ""
                             << "2"
                             << "D-PairComplete"
                             << "Pair Complete";
    QTest::newRow("registered total F4") << "F4" << true << "5"
                                         << "16"
                                         << "D-TotalComplete"
                                         << "Total Complete";
    QTest::newRow("registered group E4") << "E4" << true << "4"
                                         << "15"
                                         << "D-GroupComplete"
                                         << "Group Complete";
    QTest::newRow("registered manager 84") << "84" << true << "3"
                                           << "14"
                                           << "D-ManagerComplete"
                                           << "Manager Complete";
    QTest::newRow("registered pair 24") << "24" << true << "2"
                                        << "2"
                                        << "D-PairComplete"
                                        << "Pair Complete";
}

void tst_engine_calls::bellKeyCompletion()
{
    QFETCH(QString, key16);
    QFETCH(bool, registered);
    QFETCH(QString, type);
    QFETCH(QString, keyNumber);
    QFETCH(QString, action);
    QFETCH(QString, title);
    ZRCallFixture vF;
    vF.zrAddBell(
        zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Bed 1")));
    if (registered) {
        ZRTestBell vCancel = zrBell(cChipA, key16, type, keyNumber, QStringLiteral("Desk"));
        vCancel.BEL_PAIRCODE = QStringLiteral("1");
        vCancel.BEL_PC_DISPLAY2 = QStringLiteral("East");
        vCancel.BEL_SOUND = QStringLiteral("done.wav");
        vF.zrAddBell(vCancel);
    }
    vF.zrPress(cChipA, QStringLiteral("14"));
    vF.FClock.zrAdvanceSeconds(30);
    const QString vCompleted = vF.zrNowText();
    vF.zrPress(cChipA, key16);

    const QVariantMap vCall = vF.zrCalls().first();
    QCOMPARE(zrText(vCall, "CAL_STATUS"), QStringLiteral("3"));
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_TIME"), vCompleted);
    QCOMPARE(zrText(vCall, "CAL_ACTION_TIME"), vCompleted);
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_BELL_CHIP"), cChipA);
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_BELL_KEY"), keyNumber);
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_BELL_DISPLAY1"), registered ? QStringLiteral("Desk") : QString());
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_BELL_DISPLAY2"), registered ? QStringLiteral("East") : QString());

    const QList<QVariantMap> vRest = vF.zrRows(QStringLiteral("SELECT * FROM T_RESTPOST ORDER BY RTP_ZRID"));
    QCOMPARE(vRest.size(), 2);
    QCOMPARE(zrText(vRest.last(), "RTP_ACTION"), action);
    QCOMPARE(zrJsonArray(vRest.last().value(QStringLiteral("RTP_DATA"))).first().toObject().value("CAL_STATUS"),
             QJsonValue(QStringLiteral("3")));
    const QList<QVariantMap> vCloud = vF.zrRows(QStringLiteral("SELECT * FROM T_CLOUDPOST ORDER BY CDP_ZRID"));
    QCOMPARE(zrText(vCloud.last(), "CDP_ACTION"), action);
    QCOMPARE(vF.FNotification.FShown.last().Title, title);
    QCOMPARE(vF.FNotification.FShown.last().Text, QStringLiteral("Bed 1"));
    QCOMPARE(vF.zrEvents().count(QStringLiteral("T_DATE_LIST_AIUD")), 2);
    // The call's own sound is gone; the completing bell's sound waits at the front.
    const QList<ZRSoundRecord> vSounds = vF.zrSoundRecords();
    QCOMPARE(vSounds.size(), 1);
    QCOMPARE(vSounds.first(),
             (ZRSoundRecord{-1, registered ? QStringLiteral("done.wav") : QStringLiteral("canceled.wav")}));
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
}

void tst_engine_calls::totalCancelWithNothingOpen()
{
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("F4"), QStringLiteral("5"), QStringLiteral("16")));
    vF.zrPress(cChipA, QStringLiteral("F4"));

    QCOMPARE(vF.zrCount(QStringLiteral("T_DATE_LIST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_CLOUDPOST")), 0);
    QCOMPARE(vF.zrEvents(), QStringList());
    QCOMPARE(vF.zrSoundRecords().size(), 0);
    QCOMPARE(vF.FNotification.FShown.size(), 0);
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
}

void tst_engine_calls::pairCancelStaysInItsGroup()
{
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("28"), QStringLiteral("1"), QStringLiteral("3")));
    vF.zrAddBell(zrBell(cChipB, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    for (const auto &[vChip, vKey] : {std::pair{cChipA, "14"}, std::pair{cChipA, "28"}, std::pair{cChipB, "14"}})
        vF.zrPress(vChip, QLatin1String(vKey));
    vF.zrPress(cChipA, QStringLiteral("24"));

    QStringList vStatuses;
    for (const QVariantMap &vCall : vF.zrCalls())
        vStatuses << zrText(vCall, "CAL_BELL_CHIP") + QLatin1Char('/') + zrText(vCall, "CAL_BELL_KEY16") +
                         QLatin1Char('=') + zrText(vCall, "CAL_STATUS");
    QCOMPARE(vStatuses, (QStringList{"AAAAAA/14=3", "AAAAAA/28=0", "BBBBBB/14=0"}));
}

void tst_engine_calls::managerCancelCompletesOne()
{
    ZRCallFixture vF;
    for (const QString &vKey : {QStringLiteral("14"), QStringLiteral("28"), QStringLiteral("38")}) {
        vF.zrAddBell(zrBell(cChipA, vKey, QStringLiteral("1"), vKey));
        vF.zrPress(cChipA, vKey);
        vF.FClock.zrAdvanceSeconds(1);
    }
    vF.zrPress(cChipB, QStringLiteral("84"));

    QStringList vStatuses;
    for (const QVariantMap &vCall : vF.zrCalls())
        vStatuses << zrText(vCall, "CAL_STATUS");
    // The first call on screen: with "TOP" the newest.
    QCOMPARE(vStatuses, (QStringList{"0", "0", "3"}));
    const QJsonArray vData =
        zrJsonArray(vF.zrRows(QStringLiteral("SELECT RTP_DATA FROM T_RESTPOST WHERE RTP_ACTION='D-ManagerComplete'"))
                        .first()
                        .value(QStringLiteral("RTP_DATA")));
    QCOMPARE(vData.size(), 1);
}

void tst_engine_calls::pendingCallsNeverCompletedAgain()
{
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"));
    const qint64 vId = vF.zrCalls().first().value(QStringLiteral("CAL_ZRID")).toLongLong();
    const QString vMouseTime = vF.zrNowText();
    vF.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vId, QString());
    vF.zrRefresh();
    vF.FClock.zrAdvanceSeconds(3);
    vF.zrPress(cChipB, QStringLiteral("F4"));

    const QVariantMap vCall = vF.zrCalls().first();
    QCOMPARE(zrText(vCall, "CAL_STATUS"), QStringLiteral("5"));
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_TIME"), vMouseTime);
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_BELL_DISPLAY1"), QStringLiteral("MouseCancel"));
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 2);
    QCOMPARE(vF.zrRows(QStringLiteral("SELECT * FROM T_RESTPOST WHERE RTP_ACTION='D-TotalComplete'")).size(), 0);
}

void tst_engine_calls::mouseMemo_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("stored");

    QTest::newRow("memo") << "Checked by Anna"
                          << "Checked by Anna";
    QTest::newRow("empty") << ""
                           << "earlier";
    QTest::newRow("blanks") << "   "
                            << "earlier";
}

void tst_engine_calls::mouseMemo()
{
    QFETCH(QString, memo);
    QFETCH(QString, stored);
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"));
    const qint64 vId = vF.zrCalls().first().value(QStringLiteral("CAL_ZRID")).toLongLong();
    vF.zrExec(QStringLiteral("UPDATE T_DATE_LIST SET CAL_COMPLETE_MEMO='earlier' WHERE CAL_ZRID=:ID"), {{"ID", vId}});
    vF.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vId, memo);

    const QVariantMap vCall = vF.zrCalls().first();
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_MEMO"), stored);
    QCOMPARE(zrText(vCall, "CAL_STATUS"), QStringLiteral("5"));
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_BELL_CHIP"), QStringLiteral("0"));
    QCOMPARE(zrText(vCall, "CAL_COMPLETE_BELL_KEY"), QStringLiteral("0"));
    QCOMPARE(zrText(vF.zrRows(QStringLiteral("SELECT * FROM T_CLOUDPOST ORDER BY CDP_ZRID")).last(), "CDP_ACTION"),
             QStringLiteral("D-MouseComplete"));
    QTRY_COMPARE_WITH_TIMEOUT(vF.FOutput.zrLines(), QStringList{QStringLiteral("speak canceled.wav")}, 30000);
}

void tst_engine_calls::mouseCancelOfVanishedCall()
{
    ZRCallFixture vF;
    vF.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), 424242, QStringLiteral("memo"));

    QCOMPARE(vF.FNotification.FShown.size(), 1);
    QCOMPARE(vF.FNotification.FShown.first().Title, QStringLiteral("Not Found Call ID"));
    QCOMPARE(vF.FNotification.FShown.first().Text, QStringLiteral("424242"));
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_CLOUDPOST")), 0);
    QCOMPARE(vF.zrEvents(), QStringList());
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
}

void tst_engine_calls::callSounds()
{
    ZRCallFixture vF;
    vF.FSettings.GI_CallSoundRepeat = 3;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    ZRTestBell vOther = zrBell(cChipB, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"));
    vOther.BEL_SOUND = QStringLiteral("ding.wav");
    vF.zrAddBell(vOther);
    vF.zrPress(cChipA, QStringLiteral("14"));
    const qint64 vA = vF.zrCalls().first().value(QStringLiteral("CAL_ZRID")).toLongLong();
    QCOMPARE(vF.zrSoundRecords(), QList<ZRSoundRecord>(3, ZRSoundRecord{vA, QStringLiteral("call.wav")}));

    vF.zrPress(cChipB, QStringLiteral("14"));
    vF.zrPress(cChipA, QStringLiteral("14"));
    const qint64 vB = vF.zrCalls().last().value(QStringLiteral("CAL_ZRID")).toLongLong();
    QList<ZRSoundRecord> vExpected(3, ZRSoundRecord{vA, QStringLiteral("call.wav")});
    vExpected += QList<ZRSoundRecord>(3, ZRSoundRecord{vB, QStringLiteral("ding.wav")});
    QCOMPARE(vF.zrSoundRecords(), vExpected);

    vF.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vA, QString());
    QCOMPARE(vF.zrSoundRecords(), QList<ZRSoundRecord>(3, ZRSoundRecord{vB, QStringLiteral("ding.wav")}));
}

void tst_engine_calls::soundsOff()
{
    ZRCallFixture vF;
    vF.FSettings.GB_CallCancelSound = false;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"));
    vF.zrPress(cChipA, QStringLiteral("F4"));

    QCOMPARE(zrText(vF.zrCalls().first(), "CAL_STATUS"), QStringLiteral("3"));
    QCOMPARE(vF.zrSoundRecords(), QList<ZRSoundRecord>());
}

void tst_engine_calls::restDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("rtpDevice");

    QTest::newRow("receiver") << "1"
                              << "KDE";
    QTest::newRow("KDV") << "2"
                         << "KDV";
}

void tst_engine_calls::restDevice()
{
    QFETCH(QString, device);
    QFETCH(QString, rtpDevice);
    ZRCallFixture vF;
    vF.FSettings.GS_Device = device;
    vF.FSettings.GS_Branch = QStringLiteral("Ward 7");
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"));

    const QVariantMap vRest = vF.zrRows(QStringLiteral("SELECT * FROM T_RESTPOST")).first();
    QCOMPARE(zrText(vRest, "RTP_DEVICE"), rtpDevice);
    QCOMPARE(zrText(vRest, "RTP_BRANCH"), QStringLiteral("Ward 7"));
}

void tst_engine_calls::undefinedModeWritesNothing()
{
    ZRCallFixture vF;
    vF.FSettings.GS_Device = QStringLiteral("3");
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));

    QCOMPARE(zrErrorOf([&] { vF.zrPress(cChipA, QStringLiteral("14")); }),
             QStringLiteral("ZRException\rUndefined Mode: 3"));
    QCOMPARE(vF.zrCount(QStringLiteral("T_DATE_LIST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_CLOUDPOST")), 0);
    QCOMPARE(vF.zrEvents(), QStringList());
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
    QVERIFY(!vF.FConnection.zrInTransaction());
}

void tst_engine_calls::cloudAccount_data()
{
    QTest::addColumn<bool>("localMode");
    QTest::addColumn<qint64>("owner");
    QTest::addColumn<qint64>("customer");

    QTest::newRow("local mode") << true << qint64(-1) << qint64(-1);
    QTest::newRow("signed in") << false << qint64(71) << qint64(9);
}

void tst_engine_calls::cloudAccount()
{
    QFETCH(bool, localMode);
    QFETCH(qint64, owner);
    QFETCH(qint64, customer);
    ZRCallFixture vF;
    ZRAccount::ZRValues vValues;
    vValues.OWNER_USRIDX = 71;
    vValues.CUS_IDX = 9;
    vValues.LocalMode = localMode;
    vValues.SignedIn = !localMode;
    vF.FAccount.zrSetValues(vValues);
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"));

    const QVariantMap vCloud = vF.zrRows(QStringLiteral("SELECT * FROM T_CLOUDPOST")).first();
    QCOMPARE(vCloud.value(QStringLiteral("OWNER_USRIDX")).toLongLong(), owner);
    QCOMPARE(vCloud.value(QStringLiteral("CUS_IDX")).toLongLong(), customer);
    QCOMPARE(zrText(vCloud, "CDP_POSTED"), QStringLiteral("X"));
}

void tst_engine_calls::doubleQuoteKeepsJsonValid()
{
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("Bed \"A\" 'x'\\")));
    vF.zrPress(cChipA, QStringLiteral("14"));

    for (const QString &vSQL : {QStringLiteral("SELECT RTP_DATA AS D FROM T_RESTPOST"),
                                QStringLiteral("SELECT CDP_DATA AS D FROM T_CLOUDPOST")}) {
        const QJsonArray vData = zrJsonArray(vF.zrRows(vSQL).first().value(QStringLiteral("D")));
        QCOMPARE(vData.size(), 1);
        QCOMPARE(vData.first().toObject().value(QStringLiteral("CAL_DISPLAY1")).toString(),
                 QStringLiteral("Bed \"A\" 'x'\\"));
    }
}

// The seconds the database keeps beside a call for the statistics are no column of the call its
// receivers know: the REST and cloud rows and the audit carry the call's own columns only.
void tst_engine_calls::payloadsCarryTheCallsColumnsOnly()
{
    const QStringList vColumns{"CAL_ZRID",
                               "CAL_BELL_CHIP",
                               "CAL_BELL_KEY16",
                               "CAL_STATUS",
                               "CAL_SECTION",
                               "CAL_CALL_TIME",
                               "CAL_RECALL_TIME",
                               "CAL_DISPLAY1",
                               "CAL_DISPLAY2",
                               "CAL_ACTION_TIME",
                               "CAL_RECEIVE_TIME",
                               "CAL_RECEIVE_USER",
                               "CAL_STATE_BEFORERECEIVE",
                               "CAL_COMPLETE_TIME",
                               "CAL_COMPLETE_USER",
                               "CAL_COMPLETE_MEMO",
                               "CAL_COMPLETE_BELL_CHIP",
                               "CAL_COMPLETE_BELL_KEY",
                               "CAL_COMPLETE_BELL_DISPLAY1",
                               "CAL_COMPLETE_BELL_DISPLAY2",
                               "CAL_CALVETRA_SECTION01",
                               "CAL_CALVETRA_SECTION02",
                               "CAL_CALVETRA_SECTION03",
                               "CAL_CALVETRA_SECTION04",
                               "CAL_CALVETRA_SECTION05"};
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"));
    vF.FClock.zrAdvanceSeconds(2);
    vF.zrPress(cChipA, QStringLiteral("14"));
    const qint64 vId = vF.zrCalls().first().value(QStringLiteral("CAL_ZRID")).toLongLong();
    vF.FClock.zrAdvanceSeconds(30);
    vF.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vId, QString());
    QVERIFY(vF.zrRows(QStringLiteral("SELECT CAL_DEALING_SECONDS AS S FROM T_DATE_LIST"))
                .first()
                .value(QStringLiteral("S"))
                .toLongLong() > 0);

    const QList<QVariantMap> vRest =
        vF.zrRows(QStringLiteral("SELECT RTP_DATA AS D FROM T_RESTPOST ORDER BY RTP_ZRID"));
    QCOMPARE(vRest.size(), 3);
    QStringList vNewCall = zrJsonArray(vRest.first().value(QStringLiteral("D"))).first().toObject().keys();
    vNewCall.sort();
    QStringList vExpected = vColumns;
    vExpected.sort();
    QCOMPARE(vNewCall, vExpected);
    QStringList vTexts;
    for (const QString &vSQL : {QStringLiteral("SELECT RTP_DATA AS D FROM T_RESTPOST"),
                                QStringLiteral("SELECT CDP_DATA AS D FROM T_CLOUDPOST"),
                                QStringLiteral("SELECT LOG_HISTORY AS D FROM ZR_LOG")})
        for (const QVariantMap &vRow : vF.zrRows(vSQL))
            vTexts << vRow.value(QStringLiteral("D")).toString();
    QVERIFY(vTexts.size() >= 9);
    for (const QString &vText : vTexts)
        QVERIFY2(!vText.contains(QLatin1String("CAL_DEALING_SECONDS")), qPrintable(vText));
}

void tst_engine_calls::vanishedBellBalancesTransaction()
{
    ZRCallFixture vF;
    vF.FEngine->zrLifeCycle().routine_DoCall(cChipA, QStringLiteral("14"), ZRClock::zrNow());
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
    QVERIFY(!vF.FConnection.zrInTransaction());

    // The next press commits on its own.
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    vF.zrPress(cChipA, QStringLiteral("14"));
    ZRConnection vOther;
    vOther.zrAttach(vF.FConnection.zrParams());
    QCOMPARE(vOther.zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST")).Rows.first().first().toLongLong(), 1);
}

void tst_engine_calls::databaseErrorRollsBackEveryLevel()
{
    ZRCallFixture vF;
    vF.zrAddBell(zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1")));
    // Longer than RTP_BRANCH: the server refuses the REST row after the call and cloud rows.
    vF.FSettings.GS_Branch = QString(40, QLatin1Char('b'));
    vF.FConnection.zrStartTransaction();

    QVERIFY(!zrErrorOf([&] { vF.zrPress(cChipA, QStringLiteral("14")); }).isEmpty());
    QCOMPARE(vF.FConnection.zrTransactionCount(), 0);
    QVERIFY(!vF.FConnection.zrInTransaction());
    QCOMPARE(vF.zrCount(QStringLiteral("T_DATE_LIST")), 0);
    QCOMPARE(vF.zrCount(QStringLiteral("T_CLOUDPOST")), 0);
    QCOMPARE(vF.zrEvents(), QStringList());
}

void tst_engine_calls::stackOrder_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QStringList>("order");

    // Call times: 14 first, then 28, then 38; 14 repeated last, 28 completed (back to its call time).
    QTest::newRow("TOP") << "TOP" << QStringList{"14", "38", "28"};
    QTest::newRow("BOTTOM") << "BOTTOM" << QStringList{"28", "38", "14"};
    QTest::newRow("lower case") << "bottom" << QStringList{"28", "38", "14"};
    QTest::newRow("undefined") << "MIDDLE" << QStringList{};
}

void tst_engine_calls::stackOrder()
{
    QFETCH(QString, position);
    QFETCH(QStringList, order);
    ZRCallFixture vF;
    for (const QString &vKey :
         {QStringLiteral("14"), QStringLiteral("28"), QStringLiteral("38"), QStringLiteral("48")}) {
        vF.zrAddBell(zrBell(cChipA, vKey, QStringLiteral("1"), vKey));
        vF.zrPress(cChipA, vKey);
        vF.FClock.zrAdvanceSeconds(10);
    }
    vF.zrPress(cChipA, QStringLiteral("14"));
    vF.FClock.zrAdvanceSeconds(10);
    const QList<QVariantMap> vCalls = vF.zrCalls();
    vF.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vCalls.at(1).value("CAL_ZRID").toLongLong(),
                                                     QString());
    // A call whose bell is gone is not on screen.
    vF.zrExec(QStringLiteral("DELETE FROM T_BELL WHERE BEL_KEY16='48'"));

    vF.FSettings.GS_Position_NewCall = position;
    if (order.isEmpty()) {
        QCOMPARE(zrErrorOf([&] { vF.zrRefresh(); }), QStringLiteral("ZRException\rUndefined New Call Position"));
        QCOMPARE(vF.FView.zrCallsOnScreen().zrCount(), 0);
        return;
    }
    vF.zrRefresh();
    const ZRCallList vScreen = vF.FView.zrCallsOnScreen();
    QStringList vKeys;
    for (const ZRCallRow &vCall : vScreen)
        vKeys << vCall.CAL_BELL_KEY16;
    QCOMPARE(vKeys, order);
    QCOMPARE(vScreen.zrCall(0).BEL_COLOR, QStringLiteral("clRed"));
    // A press finds its bell's call by key, the first one in the view's order.
    for (int i = 0; i < vKeys.size(); ++i)
        QCOMPARE(vScreen.zrIndexOf(cChipA, vKeys.at(i)), i);
    QCOMPARE(vScreen.zrIndexOf(cChipA, QStringLiteral("48")), -1);

    // Reading again only the calls a commit changed puts them where a whole read would, and a
    // call that is not on screen stays off it.
    vF.FClock.zrAdvanceSeconds(10);
    vF.FEngine->zrLifeCycle().oroutine_DoBell(cChipA, QStringLiteral("38"), QStringLiteral("0"), QStringLiteral("0"),
                                              ZRClock::zrNow());
    const qint64 vRepeated = vScreen.zrCall(vScreen.zrIndexOf(cChipA, QStringLiteral("38"))).CAL_ZRID;
    const qint64 vOffScreen = vCalls.at(3).value("CAL_ZRID").toLongLong();
    vF.FView.zrRefreshCalls({vRepeated, vOffScreen});
    QStringList vPartial;
    for (const ZRCallRow &vCall : vF.FView.zrCallsOnScreen())
        vPartial << vCall.CAL_BELL_KEY16 + QLatin1Char('=') + vCall.CAL_STATUS;
    vF.zrRefresh();
    QStringList vWhole;
    for (const ZRCallRow &vCall : vF.FView.zrCallsOnScreen())
        vWhole << vCall.CAL_BELL_KEY16 + QLatin1Char('=') + vCall.CAL_STATUS;
    QCOMPARE(vPartial, vWhole);
    QCOMPARE(vF.FView.zrCallsOnScreen().zrIndexOf(cChipA, QStringLiteral("38")), position == "TOP" ? 0 : 2);
}

void tst_engine_calls::foreignChangesShowWhatAFullReadShows()
{
    ZRCallFixture vF;
    vF.FEngine->zrSetView(&vF.FView);
    for (const char *vKey : {"14", "24", "34", "38", "44"})
        vF.zrAddBell(zrBell(cChipA, QLatin1String(vKey), QStringLiteral("1"), QLatin1String(vKey)));
    vF.zrPress(cChipA, QStringLiteral("14"));
    vF.zrPress(cChipA, QStringLiteral("24"));
    vF.FView.zrRefreshForeign();
    const auto vText = [](const ZRCallList &aCalls) {
        QStringList vRows;
        for (const ZRCallRow &vCall : aCalls)
            vRows << QStringLiteral("%1 %2 %3 %4")
                         .arg(vCall.CAL_ZRID)
                         .arg(vCall.CAL_BELL_KEY16, vCall.CAL_STATUS, vCall.BEL_PC_DISPLAY1);
        return vRows;
    };
    const auto vSameAsAFullRead = [&] {
        vF.FView.zrRefreshForeign();
        return vText(vF.FView.zrCallsOnScreen()) == vText(ZRCallScreen::zrReadCalls(vF.FConnection, vF.FSettings));
    };
    const auto vCall = [&vF](ZRConnection &aConnection, const QString &aKey16) {
        const qint64 vId = aConnection.NextId(QStringLiteral("GEN_COMMON8"));
        vF.FClock.zrAdvanceSeconds(1);
        zrInsertCall(aConnection, vId, vF.zrNowText(), {{"CAL_BELL_CHIP", cChipA}, {"CAL_BELL_KEY16", aKey16}});
        return vId;
    };
    // Two other stations: the first draws the lower id and commits last.
    ZRConnection vFirst;
    ZRConnection vSecond;
    vFirst.zrAttach(vF.FDatabase.zrParams());
    vSecond.zrAttach(vF.FDatabase.zrParams());
    vFirst.zrStartTransaction();
    const qint64 vLower = vCall(vFirst, QStringLiteral("34"));
    vSecond.zrStartTransaction();
    const qint64 vHigher = vCall(vSecond, QStringLiteral("38"));
    QVERIFY(vLower < vHigher);
    vSecond.zrRun(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='2' WHERE CAL_BELL_KEY16='14'"));
    vSecond.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    QVERIFY(vSameAsAFullRead());
    QCOMPARE(vF.FView.zrCallsOnScreen().zrIndexOf(cChipA, QStringLiteral("38")), 0);
    QCOMPARE(vF.FView.zrCallsOnScreen().zrIndexOf(cChipA, QStringLiteral("14")), -1);
    vFirst.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    QVERIFY(vSameAsAFullRead());
    QVERIFY(vF.FView.zrCallsOnScreen().zrIndexOf(cChipA, QStringLiteral("34")) >= 0);
    // A call deleted, a recall: each seen without a full read.
    vSecond.zrRun(QStringLiteral("DELETE FROM T_DATE_LIST WHERE CAL_ZRID=:ID"), {{QStringLiteral("ID"), vLower}});
    QVERIFY(vSameAsAFullRead());
    vF.FClock.zrAdvanceSeconds(5);
    vFirst.zrRun(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='1', CAL_ACTION_TIME=:T WHERE CAL_BELL_KEY16='24'"),
                 {{QStringLiteral("T"), vF.zrNowText()}});
    QVERIFY(vSameAsAFullRead());
    QCOMPARE(vF.FView.zrCallsOnScreen().zrIndexOf(cChipA, QStringLiteral("24")), 0);
    // More changed calls than one statement takes by their ids.
    vSecond.zrStartTransaction();
    for (int i = 0; i <= ZRCallScreen::zrMostById; ++i)
        zrInsertCall(vSecond, vSecond.NextId(QStringLiteral("GEN_COMMON8")), vF.zrNowText(),
                     {{"CAL_BELL_CHIP", cChipA}, {"CAL_BELL_KEY16", "44"}});
    vSecond.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    QVERIFY(vSameAsAFullRead());
    QCOMPARE(vF.FView.zrCallsOnScreen().zrCount(), ZRCallScreen::zrMostById + 3);
    // A bell's new text comes with the full read of the minute.
    vFirst.zrRun(QStringLiteral("UPDATE T_BELL SET BEL_PC_DISPLAY1='Hall' WHERE BEL_KEY16='24'"));
    vF.FClock.zrAdvanceSeconds(ZRCallChanges::zrFullReadSecs);
    QVERIFY(vSameAsAFullRead());
    const ZRCallList vScreen = vF.FView.zrCallsOnScreen();
    QCOMPARE(vScreen.zrCall(vScreen.zrIndexOf(cChipA, QStringLiteral("24"))).BEL_PC_DISPLAY1, QStringLiteral("Hall"));
    vFirst.zrDisconnect();
    vSecond.zrDisconnect();
}

void tst_engine_calls::mapStatement()
{
    ZRCallFixture vF;
    ZRTestBell vBell =
        zrBell(cChipA, QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Bed"));
    vBell.BEL_PC_DISPLAY2 = QStringLiteral("12");
    vF.zrAddBell(vBell);
    vF.zrAddBell(
        zrBell(cChipA, QStringLiteral("28"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("Hall")));
    vF.zrPress(cChipA, QStringLiteral("14"));
    vF.FClock.zrAdvanceSeconds(5);
    vF.zrPress(cChipA, QStringLiteral("28"));
    vF.FSettings.GS_UseMapView = QStringLiteral("1");
    vF.zrRefresh();

    const ZRCallList vScreen = vF.FView.zrCallsOnScreen();
    QCOMPARE(vScreen.zrCount(), 2);
    QVERIFY(vScreen.zrCall(0).CAL_ZRID < vScreen.zrCall(1).CAL_ZRID);
    QCOMPARE(vScreen.zrCall(0).CAL_DISPLAY, QStringLiteral("Bed 12"));
    QCOMPARE(vScreen.zrCall(1).CAL_DISPLAY, QStringLiteral("Hall"));
    QCOMPARE(vScreen.zrCall(0).BEL_PC_DISPLAY2, QStringLiteral("12"));
    QCOMPARE(vScreen.zrCall(0).CAL_STATUS, ZRCallStatus::cNew);
    // Selected by the status index, not by walking the key index through the whole history.
    const QString vPlan = vF.FConnection.zrPlan(ZRCallScreen::zrMapCallsSQL());
    QVERIFY2(vPlan.contains(QLatin1String("CAL_IX_STATUS")), qPrintable(vPlan));
    QVERIFY2(!vPlan.contains(QLatin1String("ORDER CAL_PK_ID")), qPrintable(vPlan));
}

void tst_engine_calls::display_data()
{
    QTest::addColumn<QString>("display1");
    QTest::addColumn<QString>("display2");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("responseInfo");

    QTest::newRow("both") << " Bed "
                          << " 4 "
                          << "1A2B3C"
                          << "Bed4"
                          << "Bed4(1A2B3C-3)";
    QTest::newRow("first only") << "Bed"
                                << "  "
                                << ""
                                << "Bed"
                                << "Bed";
    QTest::newRow("second only") << ""
                                 << "4"
                                 << ""
                                 << "4"
                                 << "4";
    QTest::newRow("none with chip") << ""
                                    << ""
                                    << " 1A2B3C "
                                    << ""
                                    << "(1A2B3C-3)";
    QTest::newRow("none") << ""
                          << ""
                          << ""
                          << ""
                          << "";
}

void tst_engine_calls::display()
{
    QFETCH(QString, display1);
    QFETCH(QString, display2);
    QFETCH(QString, chip);
    QFETCH(QString, display);
    QFETCH(QString, responseInfo);
    QCOMPARE(routine_GetDisplay(display1, display2), display);
    QCOMPARE(func_GetResponseInfo(chip, QStringLiteral(" 3"), display1, display2), responseInfo);
}

QTEST_GUILESS_MAIN(tst_engine_calls)
#include "tst_engine_calls.moc"
