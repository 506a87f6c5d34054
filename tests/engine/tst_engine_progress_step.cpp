/*
 * Checks the functions that decide what a call needs at a given second, on call states built in
 * memory. The helpers turn ages in seconds into time texts and supply the thresholds; the planning
 * functions answer with a plan that holds the tick to show, the call to complete or remind, and
 * the calls to make final. Each test sets up its clock first, because the helpers and the planning
 * calls take their now from it. The last tests replace the plain time by a ZRTickTimes that is
 * kept from tick to tick.
 */
#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallProgressStep.h"
#include "fixtures/ZRTestClock.h"

#include <QtTest>

namespace {

using ZRFinals = QList<QPair<qint64, QString>>;

// A call opened aCallAgo seconds before the clock's now; pending ones completed aCompleteAgo
// seconds before it.
ZRCallState call(qint64 aCAL_ZRID, const QString &aStatus, int aCallAgo, int aCompleteAgo = 0)
{
    // Read once, so that call time and completion time are measured from the same instant.
    const QDateTime vNow = ZRClock::zrNow();
    // aCompleteAgo counts only for statuses 3, 5 and 7; other calls get an empty completion time
    // whatever is passed.
    const bool vPending = QStringList{"3", "5", "7"}.contains(aStatus);
    return ZRCallState{aCAL_ZRID, aStatus, ZRTimeText::zrFromDateTime(vNow.addSecs(-aCallAgo)),
                       vPending ? ZRTimeText::zrFromDateTime(vNow.addSecs(-aCompleteAgo)) : QString()};
}

ZRCallSettings settings(const QString &aCallingType = QStringLiteral("normal"))
{
    // The three thresholds are apart on purpose of the rows: at second 30 a call is due but not
    // yet reminded, at 40 both hold. Tests that need other values change the copy they get.
    ZRCallSettings vSettings;
    vSettings.GS_CallingType = aCallingType;
    vSettings.GI_SecondsCountDown_DealingTime = 30;
    vSettings.GI_SecondsCountDown_RemindCallTime = 40;
    vSettings.GI_SecondsCountDown_CancelDelay = 5;
    return vSettings;
}

} // namespace

// The per-second progression's decisions, without a database: pass time, bar, the dealing-time
// action and the completion delay, on the test clock.
class tst_engine_progress_step : public QObject
{
    Q_OBJECT

private slots:
    void timeStep_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("callAgo");
        QTest::addColumn<int>("completeAgo");
        QTest::addColumn<int>("dealing");
        QTest::addColumn<QString>("passTime");
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<bool>("reached");
        QTest::newRow("new call counts on") << "0" << 5 << 0 << 30 << "00:00:05" << qint64(5) << false;
        QTest::newRow("a second early") << "1" << 29 << 0 << 30 << "00:00:29" << qint64(29) << false;
        QTest::newRow("at the dealing time") << "1" << 30 << 0 << 30 << "00:00:30" << qint64(30) << true;
        // The bar ends at the dealing time, 30, while the pass time runs on to 100 seconds.
        QTest::newRow("bar stays full") << "8" << 100 << 0 << 30 << "00:01:40" << qint64(30) << true;
        // Called 100 seconds ago and completed 88 seconds ago gives 12 seconds, measured up to the
        // completion and not to now. The dealing time therefore counts as not reached.
        QTest::newRow("pending stands still") << "3" << 100 << 88 << 30 << "00:00:12" << qint64(12) << false;
        // With a dealing time of 0 a call is due in the second it is opened.
        QTest::newRow("dealing time 0") << "0" << 0 << 0 << 0 << "00:00:00" << qint64(0) << true;
        // The bar does not follow a negative dealing time below 0, and the call counts as due.
        QTest::newRow("negative dealing time") << "0" << 3 << 0 << -5 << "00:00:03" << qint64(0) << true;
        QTest::newRow("days") << "0" << 93784 << 0 << 30 << "1:02:03:04" << qint64(30) << true;
    }
    void timeStep()
    {
        QFETCH(QString, status);
        QFETCH(int, callAgo);
        QFETCH(int, completeAgo);
        QFETCH(int, dealing);
        QFETCH(QString, passTime);
        QFETCH(qint64, bar);
        QFETCH(bool, reached);
        // Must stand before call(), which reads the clock to build its time texts.
        ZRTestClock vClock;
        ZRCallSettings vSettings = settings();
        vSettings.GI_SecondsCountDown_DealingTime = dealing;
        const ZRCallTick vTick = zrCallTimeStep(call(7, status, callAgo, completeAgo), ZRClock::zrNow(), vSettings);
        QCOMPARE(vTick.PassTime, passTime);
        QCOMPARE(vTick.BarPosition, bar);
        QCOMPARE(vTick.DealingReached, reached);
        // The time step only works out values to show; completing a call is decided elsewhere,
        // even when the dealing time is reached.
        QVERIFY(!vTick.DBChanged);
    }

    void dealingAction_data()
    {
        QTest::addColumn<QString>("callingType");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("callAgo");
        QTest::addColumn<QString>("manager");
        QTest::addColumn<bool>("warningSound");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("remind");
        QTest::addColumn<bool>("warning");
        // The type is spelled in different cases through these rows, since its letters' case must
        // not matter.
        QTest::newRow("normal completes a new call") << "normal"
                                                     << "0" << 30 << "0" << true << true << false << false;
        QTest::newRow("normal completes a recall") << "Normal"
                                                   << "1" << 31 << "0" << true << true << false << false;
        QTest::newRow("normal leaves a received call") << "normal"
                                                       << "8" << 99 << "0" << true << false << false << false;
        QTest::newRow("normal, before the dealing time") << "normal"
                                                         << "0" << 29 << "0" << true << false << false << false;
        QTest::newRow("cancel warns") << "cancel"
                                      << "1" << 30 << "0" << true << false << false << true;
        QTest::newRow("cancel, received: no warning") << "CANCEL"
                                                      << "8" << 30 << "0" << true << false << false << false;
        QTest::newRow("cancel, warning sound off") << "cancel"
                                                   << "0" << 30 << "0" << false << false << false << false;
        // The reminder does not replace the warning: at second 40 the call gets both.
        QTest::newRow("remind at its second") << "cancel"
                                              << "0" << 40 << "1" << true << false << true << true;
        // The reminder's second is matched exactly, so a tick at 41 does not make up for a missed
        // one. This keeps a long open call from being reminded again each second.
        QTest::newRow("remind, a second late") << "cancel"
                                               << "0" << 41 << "1" << true << false << false << true;
        // A hidden bell manager holds back the reminder but leaves the warning as it is.
        QTest::newRow("remind, manager hidden") << "cancel"
                                                << "0" << 40 << "0" << true << false << false << true;
    }
    void dealingAction()
    {
        QFETCH(QString, callingType);
        QFETCH(QString, status);
        QFETCH(int, callAgo);
        QFETCH(QString, manager);
        QFETCH(bool, warningSound);
        QFETCH(bool, complete);
        QFETCH(bool, remind);
        QFETCH(bool, warning);
        ZRTestClock vClock;
        ZRCallSettings vSettings = settings(callingType);
        vSettings.GS_VisibleBellManager = manager;
        vSettings.GB_WarningSound = warningSound;
        const ZRCallState vCall = call(7, status, callAgo);
        // The block and the icon decide alike for an open call.
        for (const ZRCallPlan &vPlan :
             {zrPlanBlock(vCall, ZRClock::zrNow(), vSettings), zrPlanIcon(vCall, ZRClock::zrNow(), vSettings)}) {
            // A plan names the call by its id, here 7, and uses -1 where there is nothing to do.
            QCOMPARE(vPlan.Complete, complete ? qint64(7) : qint64(-1));
            QCOMPARE(vPlan.Remind, remind ? qint64(7) : qint64(-1));
            QCOMPARE(vPlan.Tick.Warning, warning);
            // Finals are for calls already pending; even one being completed by this very plan
            // does not appear there.
            QVERIFY(vPlan.Finals.isEmpty());
        }
    }

    void undefinedCallingTypeRaisesAtTheDealingTime()
    {
        ZRTestClock vClock;
        const ZRCallSettings vSettings = settings(QStringLiteral("abort"));
        // At second 29 the unknown type goes unnoticed, because it is read only once the dealing
        // time is reached.
        QVERIFY(zrPlanBlock(call(7, "0", 29), ZRClock::zrNow(), vSettings).Complete < 0);
        QString vMessage;
        try {
            // The result is not used: this call is made for its exception, and without one
            // vMessage stays empty and the comparison fails.
            zrPlanBlock(call(7, "0", 30), ZRClock::zrNow(), vSettings);
        } catch (const ZRException &vError) {
            vMessage = vError.message();
        }
        QCOMPARE(vMessage, QStringLiteral("ZRException\rUndefined MonitoringType: abort"));
    }

    void completionDelay_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("completeAgo");
        QTest::addColumn<QString>("final");
        QTest::newRow("bell key, a second early") << "3" << 5 << 4 << "";
        QTest::newRow("bell key, at the delay") << "3" << 5 << 5 << "2";
        QTest::newRow("mouse") << "5" << 5 << 6 << "4";
        QTest::newRow("mobile") << "7" << 5 << 5 << "6";
        // Completed in this very second, the call is already final, since a delay of 0 has passed
        // at once.
        QTest::newRow("delay 0") << "3" << 0 << 0 << "2";
        QTest::newRow("open call") << "0" << 0 << 0 << "";
        // A final status has no further step, so the call must not be listed again.
        QTest::newRow("final already") << "2" << 0 << 0 << "";
    }
    void completionDelay()
    {
        QFETCH(QString, status);
        QFETCH(int, delay);
        QFETCH(int, completeAgo);
        QFETCH(QString, final);
        ZRTestClock vClock;
        ZRCallSettings vSettings = settings();
        vSettings.GI_SecondsCountDown_CancelDelay = delay;
        // Long past the dealing time: a pending call never gets the dealing action.
        const ZRCallState vCall = call(7, status, 100, completeAgo);
        // An empty text in the data stands for no final step, so the expected list is then empty
        // too.
        const ZRFinals vExpected = final.isEmpty() ? ZRFinals() : ZRFinals{{7, final}};
        const ZRCallPlan vBlock = zrPlanBlock(vCall, ZRClock::zrNow(), vSettings);
        QCOMPARE(vBlock.Finals, vExpected);
        // The open call is left out: it is 100 seconds old with a dealing time of 30, so the
        // normal type rightly completes it and Complete is 7, not -1.
        if (status != QLatin1String("0")) {
            QCOMPARE(vBlock.Complete, qint64(-1));
            QCOMPARE(zrPlanIcon(vCall, ZRClock::zrNow(), vSettings).Finals, vExpected);
        }
    }

    void chipGroupLeadsWithTheFirstCall()
    {
        ZRTestClock vClock;
        // Call 1 leads and is due at 30. Call 2 is older but gets no action. With a delay of 5,
        // calls 3 and 5, completed 9 and 5 seconds ago, become final, while call 4, completed 1
        // second ago, waits.
        const QList<ZRCallState> vCalls{call(1, "0", 30), call(2, "1", 60), call(3, "5", 60, 9), call(4, "3", 60, 1),
                                        call(5, "7", 60, 5)};
        const ZRCallPlan vPlan = zrPlanChipGroup(vCalls, ZRClock::zrNow(), settings());
        QCOMPARE(vPlan.Tick.PassTime, QStringLiteral("00:00:30"));
        QCOMPARE(vPlan.Complete, qint64(1));
        // The finals stand in the order of the calls passed in, which this comparison relies on.
        QCOMPARE(vPlan.Finals, (ZRFinals{{3, QStringLiteral("4")}, {5, QStringLiteral("6")}}));

        // The first call before its dealing time: the others' times do not count.
        const ZRCallPlan vEarly = zrPlanChipGroup({call(1, "0", 10), call(2, "1", 60)}, ZRClock::zrNow(), settings());
        QVERIFY(!vEarly.Tick.DealingReached);
        QCOMPARE(vEarly.Complete, qint64(-1));
        // An empty group is allowed and gives an empty pass time.
        QCOMPARE(zrPlanChipGroup({}, ZRClock::zrNow(), settings()).Tick.PassTime, QString());
    }

    // The tick of the test clock moves the decisions on, one second at a time.
    void aCallRunsItsCourseOnTheClock()
    {
        ZRTestClock vClock;
        const ZRCallSettings vSettings = settings();
        const ZRCallState vCall = call(7, "0", 0);
        int vSeconds = 0;
        // The limit of 100 ends the loop if no completion ever comes; the comparison with 30 then
        // reports it.
        while (zrPlanBlock(vCall, ZRClock::zrNow(), vSettings).Complete < 0 && vSeconds < 100) {
            vClock.zrAdvanceSeconds(1);
            ++vSeconds;
        }
        QCOMPARE(vSeconds, 30);
        // Plays the part of the stored call after its completion: same call time, status 3 and the
        // clock's now as completion time.
        ZRCallState vCompleted = vCall;
        vCompleted.CAL_STATUS = QStringLiteral("3");
        vCompleted.CAL_COMPLETE_TIME = ZRTimeText::zrFromDateTime(ZRClock::zrNow());
        // Four of the five delay seconds: not final yet. The one added below makes it due.
        vClock.zrAdvanceSeconds(4);
        QVERIFY(zrPlanBlock(vCompleted, ZRClock::zrNow(), vSettings).Finals.isEmpty());
        vClock.zrAdvanceSeconds(1);
        QCOMPARE(zrPlanBlock(vCompleted, ZRClock::zrNow(), vSettings).Finals, (ZRFinals{{7, QStringLiteral("2")}}));
        // The clock stands 35 seconds after the call, but the pass time stays at the 30 seconds
        // the call took.
        QCOMPARE(zrPlanBlock(vCompleted, ZRClock::zrNow(), vSettings).Tick.PassTime, QStringLiteral("00:00:30"));
    }

    // The times kept from tick to tick answer what the texts answer read afresh.
    void tickTimesAnswerAsTheTexts_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("seconds") << "26-12-31 11:59:30"
                                 << "26-12-31 12:00:00";
        QTest::newRow("backwards") << "26-12-31 12:00:00"
                                   << "26-12-31 11:58:00";
        QTest::newRow("a day") << "26-12-30 12:00:00"
                               << "26-12-31 12:00:01";
        // Texts that are empty or no time have no expected number here; the kept times only have
        // to give the same answer as the text functions.
        QTest::newRow("no time") << ""
                                 << "26-12-31 12:00:00";
        QTest::newRow("not a time") << "26-13-31 12:00:00"
                                    << "26-12-31 12:00:00";
        QTest::newRow("neither") << ""
                                 << "";
    }
    void tickTimesAnswerAsTheTexts()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        ZRTestClock vClock;
        // Kept over the three ticks, so that the same texts are asked for again after the time has
        // moved on, not just once.
        ZRTickTimes vTimes(ZRClock::zrNow());
        for (int vTick = 0; vTick < 3; ++vTick) {
            // A quarter of a second past the full one, so that both ways must also treat part
            // seconds alike.
            const QDateTime vNow = ZRClock::zrNow().addMSecs(250);
            // Sets the now that zrSecondsTo measures against, so it has to come before the
            // questions of each tick.
            vTimes.zrTick(vNow);
            QCOMPARE(vTimes.zrSecondsTo(from), ZRTimeText::zrSecondsBetween(ZRTimeText::zrToDateTime(from), vNow));
            QCOMPARE(vTimes.zrSecondsTo(to), ZRTimeText::zrSecondsBetween(ZRTimeText::zrToDateTime(to), vNow));
            QCOMPARE(vTimes.zrSecondsBetween(from, to), ZRTimeText::zrSecondsBetween(from, to));
            // The third tick comes an hour after the second, so the kept times are also tried on a
            // jump and not only on steps of one second.
            vClock.zrAdvanceSeconds(vTick == 1 ? 3600 : 1);
        }
    }

    // One set of kept times through the ticks of a call: the dealing time comes at its second,
    // and a call that left for a tick and came back counts from its own time.
    void tickTimesThroughTheTicks()
    {
        ZRTestClock vClock;
        const ZRCallSettings vSettings = settings();
        const ZRCallState vCall = call(7, "0", 0);
        const ZRCallState vOther = call(8, "0", 10);
        // Built without a time; the zrTick at the top of the loop supplies it before the first
        // plan is asked for.
        ZRTickTimes vTimes;
        int vSeconds = 0;
        for (;;) {
            vTimes.zrTick(ZRClock::zrNow());
            // The other call is left out at seconds 3, 10, 17 and 24. At second 4 it is back and
            // must show 14 seconds: its head start of 10 plus 4.
            if (vSeconds % 7 != 3)
                QCOMPARE(zrPlanBlock(vOther, vTimes, vSettings).Tick.PassTime,
                         ZRTimeText::zrElapsedText(vSeconds + 10));
            // Asked before the clock moves, so vSeconds is the age of the call at the tick that
            // completes it. The limit of 100 stops a run in which that never happens.
            if (zrPlanBlock(vCall, vTimes, vSettings).Complete >= 0 || vSeconds >= 100)
                break;
            vClock.zrAdvanceSeconds(1);
            ++vSeconds;
        }
        QCOMPARE(vSeconds, 30);
    }
};

QTEST_GUILESS_MAIN(tst_engine_progress_step)
#include "tst_engine_progress_step.moc"
