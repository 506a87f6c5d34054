/*
 * Runs the engine's progression over calls stored in the database and checks both the tick it
 * returns and the row it leaves. A test opens a call by a simulated press, may force a status,
 * advances the fixture's clock and hands the call's state to the progression. That state comes
 * from the view, while the checks on status and times read the table directly. A test must
 * therefore refresh the view after a write before a later tick can build on it.
 */
#include "tst_engine_calls_fixture.h"

#include "common/ZRException.h"
#include "common/ZRTimeText.h"

#include <QtTest>

namespace {

// The calls opened here share this chip and are told apart by their key, which is also what makes
// two of them a chip group.
const QString cChip = QStringLiteral("AAAAAA");

// A call of key aKey16 opened at the clock's now, set to aStatus (completed now for pending ones).
qint64 zrOpenCall(ZRCallFixture &aF, const QString &aKey16, const QString &aStatus = QStringLiteral("0"))
{
    // A bell is added for the key about to be pressed, so a second call with another key brings a
    // second bell with the same chip.
    ZRTestBell vBell;
    vBell.BEL_CHIP = cChip;
    vBell.BEL_KEY16 = aKey16;
    vBell.BEL_KEY = aKey16;
    vBell.BEL_SEND = QStringLiteral("O");
    aF.zrAddBell(vBell);
    aF.zrPress(cChip, aKey16);
    const ZRCallList vCalls = aF.FView.zrCallsOnScreen();
    // Stays -1 when the press put no call with this key on screen; later lookups by that id then
    // find nothing and the comparisons fail.
    qint64 vId = -1;
    for (const ZRCallRow &vCall : vCalls) {
        if (vCall.CAL_BELL_KEY16 == aKey16)
            vId = vCall.CAL_ZRID;
    }
    // A press already leaves the call at status 0, so the default needs no write.
    if (aStatus != QLatin1String("0")) {
        // Statuses 3, 5 and 7 wait for their completion delay, which counts from
        // CAL_COMPLETE_TIME, so they need a time here. The others get a null text.
        const bool vPending = QStringList{"3", "5", "7"}.contains(aStatus);
        aF.zrExec(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS=:S, CAL_COMPLETE_TIME=:T WHERE CAL_ZRID=:ID"),
                  {{"S", aStatus}, {"T", vPending ? aF.zrNowText() : QString()}, {"ID", vId}});
        // The update went past the engine, and zrState reads the view, which would still show the
        // old status.
        aF.zrRefresh();
    }
    return vId;
}

// Takes the state from the view as it was last refreshed, not from the table. A call that is not
// on screen gives a default state.
ZRCallState zrState(ZRCallFixture &aF, qint64 aCAL_ZRID)
{
    const ZRCallList vCalls = aF.FView.zrCallsOnScreen();
    for (int i = 0; i < vCalls.zrCount(); ++i) {
        if (vCalls.zrCall(i).CAL_ZRID == aCAL_ZRID)
            return ZRCallState::zrFrom(vCalls, i);
    }
    return ZRCallState();
}

// With no such row, value(0) gives an empty map, so a check reads empty values and fails instead
// of crashing.
QVariantMap zrCall(ZRCallFixture &aF, qint64 aCAL_ZRID)
{
    return aF.zrRows(QStringLiteral("SELECT * FROM T_DATE_LIST WHERE CAL_ZRID=:ID"), {{"ID", aCAL_ZRID}}).value(0);
}

// Trimmed so that blanks padding the column do not count in comparisons.
QString zrStatus(ZRCallFixture &aF, qint64 aCAL_ZRID)
{
    return zrCall(aF, aCAL_ZRID).value(QStringLiteral("CAL_STATUS")).toString().trimmed();
}

} // namespace

class tst_engine_progress : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well. The fixture is built in the test bodies instead, so
    // settings changed for one row do not reach the next.
    void init() { ZR_REQUIRE_SERVER(); }

    void dealingTimeNormal_data();
    void dealingTimeNormal();
    void cancelWarning_data();
    void cancelWarning();
    void remindCall_data();
    void remindCall();
    void completeDelay_data();
    void completeDelay();
    void chipGroup_data();
    void chipGroup();
    void undefinedMonitoringType();
    void passTimeOfDays();
    void viewTick_data();
    void viewTick();
    void storedDealingSecondsFollowEveryWrite_data();
    void storedDealingSecondsFollowEveryWrite();
};

void tst_engine_progress::dealingTimeNormal_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("after");

    // The dealing time is 10 seconds in this test: 9 leaves the call alone, 10 completes it to
    // status 3. A received call, status 8, keeps its status however long it lasts.
    QTest::newRow("new, a second before") << "0" << 9 << "0";
    QTest::newRow("new, at the dealing second") << "0" << 10 << "3";
    QTest::newRow("recall, at the dealing second") << "1" << 10 << "3";
    QTest::newRow("received, long after") << "8" << 600 << "8";
}

void tst_engine_progress::dealingTimeNormal()
{
    QFETCH(QString, status);
    QFETCH(int, seconds);
    QFETCH(QString, after);
    ZRCallFixture vF;
    vF.FSettings.GI_SecondsCountDown_DealingTime = 10;
    const qint64 vId = zrOpenCall(vF, QStringLiteral("14"), status);
    // The call time was stored at the press, so the whole advance counts as elapsed time.
    vF.FClock.zrAdvanceSeconds(seconds);

    const ZRCallTick vTick = vF.FEngine->zrProgress().zrFlashBlock(zrState(vF, vId), ZRClock::zrNow());
    QCOMPARE(vTick.PassTime, ZRTimeText::zrElapsedText(seconds));
    // The bar stops at the dealing time: after 600 seconds it stands at 10, while the pass time
    // goes on counting.
    QCOMPARE(vTick.BarPosition, qMin(seconds, 10));
    // This flag tells of time alone. The received call reaches the dealing time too, yet nothing
    // is written for it.
    QCOMPARE(vTick.DealingReached, seconds >= 10);
    QCOMPARE(vTick.DBChanged, after != status);
    QVERIFY(!vTick.Warning);
    QCOMPARE(zrStatus(vF, vId), after);
    // The clock has not moved since the tick, so the stored completion time must be exactly the
    // fixture's now.
    if (after == QLatin1String("3"))
        QCOMPARE(zrCall(vF, vId).value(QStringLiteral("CAL_COMPLETE_TIME")).toString(), vF.zrNowText());
}

void tst_engine_progress::cancelWarning_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("warningSound");
    QTest::addColumn<bool>("warning");

    QTest::newRow("new") << "0" << true << true;
    QTest::newRow("recall") << "1" << true << true;
    QTest::newRow("received") << "8" << true << false;
    QTest::newRow("warning sound off") << "1" << false << false;
}

void tst_engine_progress::cancelWarning()
{
    QFETCH(QString, status);
    QFETCH(bool, warningSound);
    QFETCH(bool, warning);
    ZRCallFixture vF;
    // Written with a capital here and in small letters in other tests; the calling type is matched
    // without regard to case.
    vF.FSettings.GS_CallingType = QStringLiteral("Cancel");
    vF.FSettings.GB_WarningSound = warningSound;
    vF.FSettings.GI_SecondsCountDown_DealingTime = 10;
    const qint64 vId = zrOpenCall(vF, QStringLiteral("14"), status);
    // Five seconds past the dealing time: the warning is a lasting state, not something given only
    // at second 10.
    vF.FClock.zrAdvanceSeconds(15);

    const ZRCallTick vTick = vF.FEngine->zrProgress().zrFlashBlock(zrState(vF, vId), ZRClock::zrNow());
    QCOMPARE(vTick.Warning, warning);
    // Under this calling type the dealing time only warns; the status stays until someone
    // completes the call.
    QVERIFY(!vTick.DBChanged);
    QCOMPARE(zrStatus(vF, vId), status);
}

void tst_engine_progress::remindCall_data()
{
    QTest::addColumn<int>("remind");
    QTest::addColumn<QString>("send");
    QTest::addColumn<QString>("manager");
    QTest::addColumn<int>("frames");

    QTest::newRow("at the remind second") << 20 << "O"
                                          << "1" << 1;
    // The reminder needs the dealing time reached and its own second exactly. At second 5 the
    // dealing time of 10 is still to come, and at second 10 the reminder's second is past, so no
    // frame goes out.
    QTest::newRow("remind before the dealing time") << 5 << "O"
                                                    << "1" << 0;
    QTest::newRow("bell does not transmit") << 20 << "X"
                                            << "1" << 0;
    QTest::newRow("bell manager hidden") << 20 << "O"
                                         << "0" << 0;
}

void tst_engine_progress::remindCall()
{
    QFETCH(int, remind);
    QFETCH(QString, send);
    QFETCH(QString, manager);
    QFETCH(int, frames);
    ZRCallFixture vF;
    vF.FSettings.GS_CallingType = QStringLiteral("cancel");
    vF.FSettings.GI_SecondsCountDown_DealingTime = 10;
    vF.FSettings.GI_SecondsCountDown_RemindCallTime = remind;
    vF.FSettings.GS_VisibleBellManager = manager;
    QList<QByteArray> vWritten;
    // Collects the frames that would go to the bell, so that their number and bytes can be
    // checked.
    vF.FEngine->zrSetRemindWriter([&vWritten](const QByteArray &aBytes) {
        vWritten << aBytes;
        return true;
    });
    const qint64 vId = zrOpenCall(vF, QStringLiteral("14"));
    // zrOpenCall adds the bell with "O", so the value under test is set afterwards. The "X" row
    // expects no frame, which means the reminder must heed the bell's value of now, not that of
    // the press.
    vF.zrExec(QStringLiteral("UPDATE T_BELL SET BEL_SEND=:S"), {{"S", send}});
    // Ticks come at seconds 0 to 29, each before the clock moves on. A reminder at second 20 is
    // met by one tick only, hence one frame and not ten.
    for (int i = 0; i < 30; ++i) {
        vF.FEngine->zrProgress().zrFlashBlock(zrState(vF, vId), ZRClock::zrNow());
        vF.FClock.zrAdvanceSeconds(1);
    }
    QCOMPARE(vWritten.size(), frames);
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows
    // and would swallow the 14.
    if (frames > 0)
        QCOMPARE(vWritten.first(), QByteArray("\x02"
                                              "14 AAAAAA\x03"));
}

void tst_engine_progress::completeDelay_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("after");

    // Each pending status has its own final one: 3 becomes 2, 5 becomes 4 and 7 becomes 6. The
    // delay is a lower bound, so a tick at second 6 still ends a call whose delay is 5.
    QTest::newRow("bell key, a second early") << "3" << 5 << 4 << "3";
    QTest::newRow("bell key, at the delay") << "3" << 5 << 5 << "2";
    QTest::newRow("mouse") << "5" << 5 << 6 << "4";
    QTest::newRow("mobile") << "7" << 5 << 5 << "6";
    QTest::newRow("delay 0, next tick") << "3" << 0 << 1 << "2";
    QTest::newRow("open call untouched") << "0" << 0 << 1 << "0";
}

void tst_engine_progress::completeDelay()
{
    QFETCH(QString, status);
    QFETCH(int, delay);
    QFETCH(int, seconds);
    QFETCH(QString, after);
    ZRCallFixture vF;
    vF.FSettings.GI_SecondsCountDown_CancelDelay = delay;
    const qint64 vId = zrOpenCall(vF, QStringLiteral("14"), status);
    // zrOpenCall stored the completion at the clock's now, so these seconds count from the
    // completion as well as from the call.
    vF.FClock.zrAdvanceSeconds(seconds);

    const ZRCallTick vTick = vF.FEngine->zrProgress().zrFlashBlock(zrState(vF, vId), ZRClock::zrNow());
    QCOMPARE(zrStatus(vF, vId), after);
    QCOMPARE(vTick.DBChanged, after != status);
    if (after != status) {
        // A final call leaves the screen.
        vF.zrRefresh();
        QCOMPARE(vF.FView.zrCallsOnScreen().zrCount(), 0);
    }
}

void tst_engine_progress::chipGroup_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("firstAfter");
    QTest::addColumn<QString>("secondAfter");

    // The first call leads the time and dealing steps; every call takes its completion delay.
    QTest::newRow("open first, pending second") << "0"
                                                << "3"
                                                << "3"
                                                << "2";
    // At second 20 the pending first call passes its delay of 5 and becomes 4. The open second
    // call is past the dealing time of 10 too but stays at 1, since only the first call takes the
    // dealing step.
    QTest::newRow("pending first, open second") << "5"
                                                << "1"
                                                << "4"
                                                << "1";
    // A received call in the lead holds back the dealing step for the group, so the open call
    // behind it is not completed.
    QTest::newRow("received first") << "8"
                                    << "0"
                                    << "8"
                                    << "0";
}

void tst_engine_progress::chipGroup()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, firstAfter);
    QFETCH(QString, secondAfter);
    ZRCallFixture vF;
    vF.FSettings.GB_UseChipGroup = true;
    vF.FSettings.GI_SecondsCountDown_DealingTime = 10;
    vF.FSettings.GI_SecondsCountDown_CancelDelay = 5;
    const qint64 vFirst = zrOpenCall(vF, QStringLiteral("14"), first);
    const qint64 vSecond = zrOpenCall(vF, QStringLiteral("28"), second);
    vF.FClock.zrAdvanceSeconds(20);

    // The order of the list decides who leads, not the status or the key. A first call completed
    // by this tick goes to 3 and no further; its delay starts only now.
    const ZRCallTick vTick =
        vF.FEngine->zrProgress().zrFlashChipGroup({zrState(vF, vFirst), zrState(vF, vSecond)}, ZRClock::zrNow());
    QCOMPARE(zrStatus(vF, vFirst), firstAfter);
    QCOMPARE(zrStatus(vF, vSecond), secondAfter);
    // One flag answers for the whole group: a change to either call sets it.
    QCOMPARE(vTick.DBChanged, firstAfter != first || secondAfter != second);
}

void tst_engine_progress::undefinedMonitoringType()
{
    ZRCallFixture vF;
    vF.FSettings.GS_CallingType = QStringLiteral("other");
    vF.FSettings.GI_SecondsCountDown_DealingTime = 10;
    const qint64 vId = zrOpenCall(vF, QStringLiteral("14"));
    // One second before the dealing time the calling type is not yet looked at, so this tick must
    // pass without an exception.
    vF.FClock.zrAdvanceSeconds(9);
    vF.FEngine->zrProgress().zrFlashBlock(zrState(vF, vId), ZRClock::zrNow());

    vF.FClock.zrAdvanceSeconds(1);
    // Stays empty if nothing is thrown, and the comparison below then fails.
    QString vMessage;
    try {
        vF.FEngine->zrProgress().zrFlashBlock(zrState(vF, vId), ZRClock::zrNow());
    } catch (const ZRException &vError) {
        vMessage = vError.message();
    }
    QCOMPARE(vMessage, QStringLiteral("ZRException\rUndefined MonitoringType: other"));
    // The exception has to come before any write, so the call is still new in the table.
    QCOMPARE(zrStatus(vF, vId), QStringLiteral("0"));
}

void tst_engine_progress::passTimeOfDays()
{
    ZRCallFixture vF;
    // With "cancel" the first tick does not complete this long overdue call, so the block and the
    // icon are asked about the same open call.
    vF.FSettings.GS_CallingType = QStringLiteral("cancel");
    const qint64 vId = zrOpenCall(vF, QStringLiteral("14"));
    // 93784 seconds: one day, two hours, three minutes and four seconds. The day count carries no
    // leading zero, the other parts have two digits.
    vF.FClock.zrAdvanceSeconds(((24 + 2) * 60 + 3) * 60 + 4);

    QCOMPARE(vF.FEngine->zrProgress().zrFlashBlock(zrState(vF, vId), ZRClock::zrNow()).PassTime,
             QStringLiteral("1:02:03:04"));
    QCOMPARE(vF.FEngine->zrProgress().zrFlashIcon(zrState(vF, vId), ZRClock::zrNow()).PassTime,
             QStringLiteral("1:02:03:04"));
}

void tst_engine_progress::viewTick_data()
{
    QTest::addColumn<QString>("useMapView");
    QTest::addColumn<bool>("chipGroup");

    QTest::newRow("stack, single") << "0" << false;
    QTest::newRow("stack, chip group") << "0" << true;
    QTest::newRow("map") << "1" << false;
}

void tst_engine_progress::viewTick()
{
    QFETCH(QString, useMapView);
    QFETCH(bool, chipGroup);
    ZRCallFixture vF;
    vF.FSettings.GS_UseMapView = useMapView;
    vF.FSettings.GB_UseChipGroup = chipGroup;
    vF.FSettings.GI_SecondsCountDown_DealingTime = 10;
    // With a delay of 0 a completed call becomes final on a later tick without a further wait.
    vF.FSettings.GI_SecondsCountDown_CancelDelay = 0;
    const qint64 vId = zrOpenCall(vF, QStringLiteral("14"));
    // Opening the call wrote to T_DATE_LIST as well; its events are cleared so that only those of
    // the ticks are counted.
    vF.FConnection.zrRun(QStringLiteral("DELETE FROM TST_EVENT"));
    ZRCallProgress &vProgress = vF.FEngine->zrProgress();

    // A tick with nothing to do must not write, or the unchanged table would raise an event each
    // second.
    QVERIFY(!vProgress.oroutine_FlashViewData(vF.FView.zrCallsOnScreen(), ZRClock::zrNow()).DBChanged);
    QCOMPARE(vF.zrEvents(), QStringList());

    vF.FClock.zrAdvanceSeconds(10);
    // The view still holds the new call; the tick finds the dealing time reached and writes status
    // 3, which gives exactly one event.
    QVERIFY(vProgress.oroutine_FlashViewData(vF.FView.zrCallsOnScreen(), ZRClock::zrNow()).DBChanged);
    QCOMPARE(zrStatus(vF, vId), QStringLiteral("3"));
    QCOMPARE(vF.zrEvents(), QStringList{QStringLiteral("T_DATE_LIST_AIUD")});

    // Without the refresh the next tick would still see a new call and not the completion it has
    // to finish.
    vF.zrRefresh();
    vF.FClock.zrAdvanceSeconds(1);
    QVERIFY(vProgress.oroutine_FlashViewData(vF.FView.zrCallsOnScreen(), ZRClock::zrNow()).DBChanged);
    QCOMPARE(zrStatus(vF, vId), QStringLiteral("2"));
    // The list has grown from one event to two, so the step to the final status was a single write
    // as well.
    QCOMPARE(vF.zrEvents().size(), 2);
}

// The functions defined below this line still run: QtTest finds them through the slots declared in
// the class.
QTEST_GUILESS_MAIN(tst_engine_progress)
#include "tst_engine_progress.moc"

void tst_engine_progress::storedDealingSecondsFollowEveryWrite_data()
{
    // These words steer the test by their beginning and end: "repeat, station" first repeats the
    // press and then completes at the station. Renaming one can send it down another branch.
    QTest::addColumn<QString>("write");
    // What the statistics counted from the two time texts: 0 without a completion time or a real one.
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("new call") << "new" << qint64(0);
    QTest::newRow("repeat") << "repeat" << qint64(0);
    QTest::newRow("bell key completion") << "bell key" << qint64(30);
    QTest::newRow("station completion (the log's too)") << "station" << qint64(45);
    // 20 seconds to the repeat, 5 after it and 20 more to the completion make 45: the count runs
    // from the first press, not from the repeat.
    QTest::newRow("completion after a repeat") << "repeat, station" << qint64(45);
    QTest::newRow("tick at the dealing time") << "tick" << qint64(10);
    // The final status comes at second 15, but the completion time stays that of second 10, so the
    // stored seconds stay 10.
    QTest::newRow("tick after the completion delay") << "tick, delay" << qint64(10);
    QTest::newRow("other station") << "other" << qint64(70);
    QTest::newRow("other station, a completion of no real day") << "other, no day" << qint64(0);
    QTest::newRow("other station takes the completion back") << "other, back" << qint64(0);
}

// The seconds stored with a call follow each way a call is written, this station's or another's.
void tst_engine_progress::storedDealingSecondsFollowEveryWrite()
{
    QFETCH(QString, write);
    QFETCH(qint64, seconds);
    ZRCallFixture vF;
    vF.FSettings.GI_SecondsCountDown_DealingTime = 10;
    vF.FSettings.GI_SecondsCountDown_CancelDelay = 5;
    const qint64 vId = zrOpenCall(vF, QStringLiteral("14"));
    // Writes over a connection of its own, past this engine. The statement does not name
    // CAL_DEALING_SECONDS, so the value must follow even when the writer knows nothing of it.
    const auto vOther = [&](const QString &aComplete) {
        ZRConnection vConnection;
        vConnection.zrAttach(vF.FDatabase.zrParams());
        vConnection.zrRun(
            QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='4', CAL_COMPLETE_TIME=:T WHERE CAL_ZRID=:ID"),
            {{"T", aComplete}, {"ID", vId}});
    };
    // Reads the state from the view at each use, so a tick after a write needs a refresh before
    // it.
    const auto vTick = [&] { vF.FEngine->zrProgress().zrFlashBlock(zrState(vF, vId), ZRClock::zrNow()); };
    if (write.startsWith(QLatin1String("repeat"))) {
        vF.FClock.zrAdvanceSeconds(20);
        vF.zrPress(cChip, QStringLiteral("14"));
        vF.FClock.zrAdvanceSeconds(5);
    }
    if (write == QLatin1String("bell key")) {
        vF.FClock.zrAdvanceSeconds(30);
        vF.zrPress(cChip, QStringLiteral("F4"));
    } else if (write.endsWith(QLatin1String("station"))) {
        // After a repeat 25 seconds have gone already, so 20 more bring both cases to 45.
        vF.FClock.zrAdvanceSeconds(write == QLatin1String("station") ? 45 : 20);
        vF.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vId, QStringLiteral("memo"));
    } else if (write.startsWith(QLatin1String("tick"))) {
        vF.FClock.zrAdvanceSeconds(10);
        vTick();
        QCOMPARE(zrStatus(vF, vId), QStringLiteral("3"));
        if (write.endsWith(QLatin1String("delay"))) {
            vF.zrRefresh();
            vF.FClock.zrAdvanceSeconds(5);
            vTick();
            QCOMPARE(zrStatus(vF, vId), QStringLiteral("2"));
        }
    } else if (write.startsWith(QLatin1String("other"))) {
        vF.FClock.zrAdvanceSeconds(70);
        // February has no 30th, so this text has the form of a time without being one, and the
        // stored seconds must be 0.
        vOther(write == QLatin1String("other, no day") ? QStringLiteral("26-02-30 10:00:00") : vF.zrNowText());
        // The second write clears the completion time again, and the 70 seconds stored by the
        // first must go back to 0.
        if (write == QLatin1String("other, back"))
            vOther(QString());
    }
    const QVariantMap vCall = zrCall(vF, vId);
    QCOMPARE(vCall.value(QStringLiteral("CAL_DEALING_SECONDS")).toLongLong(), seconds);
    // The texts' own difference, where both are times.
    const QString vComplete = vCall.value(QStringLiteral("CAL_COMPLETE_TIME")).toString().trimmed();
    // Checks the stored number against the one worked out from the row's own texts. Rows without a
    // completion, or with one that is no real day, have no difference to compare.
    if (!vComplete.isEmpty() && write != QLatin1String("other, no day"))
        QCOMPARE(ZRTimeText::zrSecondsBetween(vCall.value(QStringLiteral("CAL_CALL_TIME")).toString(), vComplete),
                 seconds);
}
