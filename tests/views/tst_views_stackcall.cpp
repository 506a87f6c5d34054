/*
 * Drives the stack call view against a test database and checks what its blocks, log grid, labels
 * and panels show. Each test builds a ZRStackFixture, puts settings and calls in place, and then
 * opens the view, because opening is what first reads them. After that a test changes something
 * through the engine, the clock, a widget or the settings and reads the result back from the
 * widgets or from the tables. Time moves only when a test advances the fixture's clock, so ages
 * and pass times are exact. Changes made through the engine reach the view when a test calls its
 * handler or has called zrFollowOwnCommits.
 */
#include "ZRTestCall.h"
#include "ZRTestViewOpen.h"
#include "tst_engine_calls_fixture.h"

#include "common/ZRNotifier.h"
#include "common/ZRTimeText.h"
#include "fixtures/ZRTestUserConfig.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRDataModule.h"
#include "ui/ZRContrast.h"
#include "views/Tf_StackCall.h"
#include "views/ZRCallBlock.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

namespace {

// One station with the stack view open on a fresh database, a test clock at aNow and the
// headless notifier answering its questions.
class ZRStackFixture
{
public:
    explicit ZRStackFixture(const QDateTime &aNow = QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)))
    {
        // The clock is set before anything else so that whatever asks for the time from here on
        // gets aNow.
        FCalls.FClock.zrSet(aNow);
        FSettings.LoadSettings();
        FSettings.zrLoadUserSettings();
        ZRNotifier::zrSetInstance(&FNotifier);
    }
    ~ZRStackFixture()
    {
        // The engine lets go of the view before the view is destroyed, so it holds no pointer to a
        // dead object. The notifier is taken out last, which keeps it in place while the view
        // closes.
        FCalls.FEngine->zrSetView(nullptr);
        FView.reset();
        ZRNotifier::zrSetInstance(nullptr);
    }

    // The view is owned by FView, so the reference is good only as long as the fixture lives.
    // Calls and settings that the first display should contain have to be in place before this.
    Tf_StackCall &zrOpen() { return zrOpenTestView(FView, FCalls, FSettings); }

    // A bell of chip aChip (key 14) and its call aAge seconds old with status aStatus; pending
    // calls were completed aAge / 2 seconds ago.
    void zrCall(qint64 aId, const QString &aChip, qint64 aAge, const QString &aStatus = QStringLiteral("0"),
                bool aBell = true)
    {
        // Without a bell the call row still carries its chip and display text, which is how a call
        // whose bell has been deleted is set up.
        if (aBell) {
            ZRTestBell vBell;
            vBell.BEL_CHIP = aChip;
            vBell.BEL_PC_DISPLAY1 = aChip;
            FCalls.zrAddBell(vBell);
        }
        const QDateTime vNow = ZRClock::zrNow();
        // Statuses 3, 5 and 7 get a completion time and the others an empty one. A call of status
        // 3 and age 400 is thus called 400 seconds ago and completed 200 seconds ago.
        const bool vPending = QStringList{"3", "5", "7"}.contains(aStatus);
        zrInsertCall(FCalls.FConnection, aId, ZRTimeText::zrFromDateTime(vNow.addSecs(-aAge)),
                     {{"CAL_BELL_CHIP", aChip},
                      {"CAL_STATUS", aStatus},
                      {"CAL_DISPLAY1", aChip},
                      {"CAL_COMPLETE_TIME", vPending ? ZRTimeText::zrFromDateTime(vNow.addSecs(-aAge / 2)) : ""}});
    }

    // The ids the blocks show, in block order ("-1" for an empty block).
    QStringList zrShown() const
    {
        // An empty block counts as an entry too, so the list is as long as the number of blocks
        // and also shows how the view is laid out.
        QStringList vIds;
        for (const ZRCallBlock *vBlock : FView->olCallBlock())
            vIds << QString::number(vBlock->zrCAL_ZRID());
        return vIds;
    }

    // The log grid's column of that caption, row by row.
    QStringList zrLog(const QString &aCaption) const
    {
        // Only rows the model has already loaded are read, so a long log gives just its fetched
        // pages. Hidden columns are passed over, and values are trimmed so that padding from the
        // database does not matter in comparisons.
        auto *vGrid = FView->findChild<QTableView *>(QStringLiteral("dgrd_Log"));
        QAbstractItemModel *vModel = vGrid->model();
        int vColumn = -1;
        for (int i = 0; i < vModel->columnCount(); ++i) {
            if (!vGrid->isColumnHidden(i) && vModel->headerData(i, Qt::Horizontal).toString() == aCaption)
                vColumn = i;
        }
        QStringList vValues;
        for (int r = 0; r < vModel->rowCount(); ++r)
            vValues << vModel->index(r, vColumn).data().toString().trimmed();
        return vValues;
    }

    // The label has to exist under that object name, since the pointer found is used without a
    // check.
    QString zrText(const QString &aLabel) const { return FView->findChild<QLabel *>(aLabel)->text(); }

    // The leading :: is needed: inside the class the plain name would find this member instead of
    // the free function. It takes the open view, so zrOpen has to come first.
    void zrFollowOwnCommits() { ::zrFollowOwnCommits(FView, FCalls); }

    // What a person sees of the calls: each block's call, status and text, the log's rows, the
    // call count and the chart's count.
    QStringList zrScreen() const
    {
        QStringList vScreen;
        for (const ZRCallBlock *vBlock : FView->olCallBlock())
            vScreen
                << QStringLiteral("%1 %2 %3").arg(vBlock->zrCAL_ZRID()).arg(vBlock->zrStatus(), vBlock->zrDisplay1());
        vScreen << zrLog(QStringLiteral("DISPLAY")).join(QLatin1Char(','))
                << zrLog(QStringLiteral("RESPONSE TIME")).join(QLatin1Char(','))
                << zrText(QStringLiteral("lbl_CallCountCount")) << zrText(QStringLiteral("lbl_CallCountChart"));
        return vScreen;
    }

    // Members are built in this order and destroyed in reverse. FSettings is made from FMainForm
    // and FInstallation, so both stand before it, and FView comes after the objects it is opened
    // with.
    ZRTestUserConfig FConfig;
    ZRCallFixture FCalls;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRHeadlessNotifier FNotifier;
    std::unique_ptr<Tf_StackCall> FView;
};

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Every test makes its own fixture, so no view, clock or settings object is
// carried from one to the next.
class tst_views_stackcall : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test and again before each data row, so the server requirement
    // is applied every time.
    void init() { ZR_REQUIRE_SERVER(); }

    void layout_data();
    void layout();
    void relayoutOnSettingChange();
    void position_data();
    void position();
    void deletedBellOnlyInLog();
    void passTimeOfDays();
    void countDropsAtCompletion();
    void tickCompletesOverdueCall();
    void logRange();
    void logDatesStayOnToday();
    void memoSavedOnLeave();
    void emptyLogDisablesFields();
    void deleteAll();
    void doubleClickInLogCompletes();
    void undefinedDeviceMode();
    void undefinedPositionLeavesBlocksEmpty();
    void keysToggleAndWriteSettings();
    void longTitleStaysInItsLabel();
    void panelKeysPassDateEditors();
    void selectedOpenCallStaysRed();
    void ownChangesShowWhatAFullReadShows_data();
    void ownChangesShowWhatAFullReadShows();
    void logReadsAPageAtATime();
};

void tst_views_stackcall::layout_data()
{
    QTest::addColumn<int>("mainWidth");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QStringList>("shown");
    // Three columns by two rows plus the main block make 7 places. With 8 calls the newest, 8,
    // takes the main block and the oldest, 1, finds no place.
    QTest::newRow("3x2 and the main block: an eighth call not shown")
        << 60 << 3 << 2 << 8 << QStringList{"8", "7", "6", "5", "4", "3", "2"};
    QTest::newRow("no main block: the first call top left") << 0 << 2 << 1 << 1 << QStringList{"1", "-1"};
    // Seven blocks are expected, the main one and six more, which is what 6 columns and 1 row give
    // for the requested 7 and 0.
    QTest::newRow("counts at their clamps") << 60 << 7 << 0 << 2 << QStringList{"2", "1", "-1", "-1", "-1", "-1", "-1"};
}

void tst_views_stackcall::layout()
{
    QFETCH(int, mainWidth);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, calls);
    QFETCH(QStringList, shown);
    ZRStackFixture vF;
    vF.FSettings.SetGI_PercentageWidth_MainCallArea(mainWidth);
    vF.FSettings.SetGI_SubCallCount_Col(columns);
    vF.FSettings.SetGI_SubCallCount_Row(rows);
    // A higher id means a younger call: call 1 is 99 seconds old and call 8 is 92, so the newest
    // first order is the descending order of ids.
    for (int i = 1; i <= calls; ++i)
        vF.zrCall(i, QStringLiteral("C0000%1").arg(i), 100 - i);
    Tf_StackCall &vView = vF.zrOpen();
    QCOMPARE(vF.zrShown(), shown);
    // With a main width of 0 the first block is an ordinary one, and its narrower border of 10
    // instead of 16 shows that the look follows the kind of block.
    QCOMPARE(vView.olCallBlock().first()->zrIsMainCallCell(), mainWidth != 0);
    QCOMPARE(vView.olCallBlock().first()->zrLook().BorderWidth, mainWidth != 0 ? 16 : 10);
    // Every call is counted, shown or not.
    QCOMPARE(vF.zrText(QStringLiteral("lbl_CallCountCount")), QString::number(calls));
}

void tst_views_stackcall::relayoutOnSettingChange()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("C00001"), 60);
    Tf_StackCall &vView = vF.zrOpen();
    // No counts are set beforehand, so 13 is the layout of the default settings: the main block
    // and 12 others.
    QCOMPARE(vView.olCallBlock().size(), 13);
    vF.FSettings.SetGI_SubCallCount_Col(1);
    vF.FSettings.SetGI_SubCallCount_Row(3);
    // The open view lays itself out again from within the setters, with no refresh asked for. One
    // column by three rows plus the main block gives 4, and call 1 has to be back in the first of
    // the new blocks.
    QCOMPARE(vView.olCallBlock().size(), 4);
    QCOMPARE(vF.zrShown(), (QStringList{"1", "-1", "-1", "-1"}));
}

void tst_views_stackcall::position_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QStringList>("shown");
    // Open calls go by their last action, the pending one by its call time.
    QTest::newRow("TOP: the newest in the main block") << "TOP" << QStringList{"3", "1", "2"};
    // The value is in lower case here and in upper case above, so the position has to be
    // recognised whatever its case.
    QTest::newRow("BOTTOM: the oldest in the main block") << "bottom" << QStringList{"2", "1", "3"};
}

void tst_views_stackcall::position()
{
    QFETCH(QString, position);
    QFETCH(QStringList, shown);
    ZRStackFixture vF;
    vF.FSettings.SetGS_Position_NewCall(position);
    vF.FSettings.SetGI_SubCallCount_Col(1);
    vF.FSettings.SetGI_SubCallCount_Row(2);
    vF.zrCall(1, QStringLiteral("C00001"), 300);
    vF.zrCall(2, QStringLiteral("C00002"), 400, QStringLiteral("3"));
    vF.zrCall(3, QStringLiteral("C00003"), 100);
    // Call 1 gets an action 200 seconds ago. The sorting times are then 100 seconds ago for call
    // 3, 200 for call 1 and 400 for call 2, which gives 3, 1, 2 from the newest and 2, 1, 3 from
    // the oldest.
    vF.FCalls.zrExec(QStringLiteral("UPDATE T_DATE_LIST SET CAL_ACTION_TIME=:T WHERE CAL_ZRID=1"),
                     {{"T", ZRTimeText::zrFromDateTime(ZRClock::zrNow().addSecs(-200))}});
    vF.zrOpen();
    QCOMPARE(vF.zrShown(), shown);
}

void tst_views_stackcall::deletedBellOnlyInLog()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("C00001"), 60);
    // Call 2 is the newer one, so it would take the first block if its missing bell did not keep
    // it out. The log lists it all the same, on top.
    vF.zrCall(2, QStringLiteral("C00002"), 30, QStringLiteral("1"), false);
    vF.zrOpen();
    QCOMPARE(vF.zrShown().mid(0, 2), (QStringList{"1", "-1"}));
    QCOMPARE(vF.zrLog(QStringLiteral("DISPLAY")), (QStringList{"C00002", "C00001"}));
}

void tst_views_stackcall::passTimeOfDays()
{
    ZRStackFixture vF;
    // The age is 26 hours, 3 minutes and 4 seconds, or 93784 seconds. The 24 full hours become the
    // leading day, leaving 1:02:03:04.
    vF.zrCall(1, QStringLiteral("C00001"), ((24 + 2) * 60 + 3) * 60 + 4);
    Tf_StackCall &vView = vF.zrOpen();
    QCOMPARE(vView.olCallBlock().first()->zrPassTime(), QStringLiteral("1:02:03:04"));
}

void tst_views_stackcall::countDropsAtCompletion()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("C00001"), 60);
    vF.zrCall(2, QStringLiteral("C00002"), 50);
    Tf_StackCall &vView = vF.zrOpen();
    QCOMPARE(vF.zrText(QStringLiteral("lbl_CallCountCount")), QStringLiteral("2"));
    // The completion goes through the engine alone, so the view is told by hand on the next line.
    // Until then its labels keep the old count.
    vF.FCalls.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), 2, QString());
    vView.zrOnCallsChanged();
    // The count and the blocks follow different rules: a completed call leaves the count at once
    // but keeps its block for a while.
    QCOMPARE(vF.zrText(QStringLiteral("lbl_CallCountCount")), QStringLiteral("1"));
    // The completed call stays in its block, steady, until the completion delay has passed.
    QCOMPARE(vF.zrShown().mid(0, 2), (QStringList{"2", "1"}));
    QCOMPARE(vView.olCallBlock().at(0)->zrStatus(), QStringLiteral("5"));
}

void tst_views_stackcall::tickCompletesOverdueCall()
{
    ZRStackFixture vF;
    vF.FCalls.FSettings.GS_CallingType = QStringLiteral("normal");
    // The limit is set in two separate objects, the settings of FCalls and those the view was
    // given, so that both work with the same 30 seconds.
    vF.FCalls.FSettings.GI_SecondsCountDown_DealingTime = 30;
    vF.FSettings.SetGI_SecondsCountDown_DealingTime(30);
    // At 31 seconds this call is just over the limit of 30, while call 2 at 10 seconds is well
    // within it.
    vF.zrCall(1, QStringLiteral("C00001"), 31);
    vF.zrCall(2, QStringLiteral("C00002"), 10);
    Tf_StackCall &vView = vF.zrOpen();
    vView.Timer_UpdateViewDataTimer();
    QCOMPARE(vF.FCalls.zrRows(QStringLiteral("SELECT CAL_STATUS FROM T_DATE_LIST ORDER BY CAL_ZRID"))
                 .value(0)
                 .value("CAL_STATUS")
                 .toString(),
             QStringLiteral("3"));
    // One event in the list shows that the single tick announced its change exactly once.
    QCOMPARE(vF.FCalls.zrEvents(), QStringList{QStringLiteral("T_DATE_LIST_AIUD")});
}

void tst_views_stackcall::logRange()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("C00001"), 40 * 86400); // open since last month
    vF.zrCall(2, QStringLiteral("C00002"), 5 * 86400, QStringLiteral("2"));
    vF.zrCall(3, QStringLiteral("C00003"), 2 * 86400, QStringLiteral("4"));
    Tf_StackCall &vView = vF.zrOpen();
    // Call 2, five days old, lies before the start of the initial range, and call 3, two days old,
    // lies inside it. Call 1 is listed at 40 days because an open call is shown whatever the
    // range.
    QCOMPARE(vF.zrLog(QStringLiteral("DISPLAY")), (QStringList{"C00003", "C00001"}));
    auto *vFrom = vView.findChild<QDateEdit *>(QStringLiteral("edt_DateFromLog"));
    // Changing the date is enough to read the log again. Six days back takes in call 2, which then
    // stands between the other two by age.
    vFrom->setDate(ZRClock::zrNow().date().addDays(-6));
    QCOMPARE(vF.zrLog(QStringLiteral("DISPLAY")), (QStringList{"C00003", "C00002", "C00001"}));
    // The last row is call 1, the oldest. The grid shows its call time without the first three
    // characters of the stored text.
    QCOMPARE(vF.zrLog(QStringLiteral("CALL TIME")).last(),
             ZRTimeText::zrFromDateTime(ZRClock::zrNow().addSecs(-40 * 86400)).mid(3));
}

void tst_views_stackcall::logDatesStayOnToday()
{
    ZRStackFixture vF;
    Tf_StackCall &vView = vF.zrOpen();
    const QDate vToday = ZRClock::zrNow().date();
    auto *vFromLog = vView.findChild<QDateEdit *>(QStringLiteral("edt_DateFromLog"));
    {
        // The signals are held back so that the view does not react to the future date itself. The
        // refresh below then has to find it in the editor and bring it back to today.
        const QSignalBlocker vBlock(vFromLog);
        vFromLog->setDate(vToday.addDays(2));
    }
    vView.btn_RefreshLogClick();
    QCOMPARE(vFromLog->date(), vToday);

    // The charts never reach back more than 7 days.
    vView.Timer_UpdateViewDataTimer();
    auto *vFromChart = vView.findChild<QDateEdit *>(QStringLiteral("edt_DateFromChart"));
    vFromChart->setDate(vToday.addDays(-10));
    // Today counts as one of the 7 days, so the earliest start is 6 days back, and a request for
    // 10 days ends there.
    QCOMPARE(vFromChart->date(), vToday.addDays(-6));

    // Past midnight the end of both ranges follows.
    vF.FCalls.FClock.zrAdvanceSeconds(86400);
    // From 10:00 a full day ahead is 10:00 tomorrow, and the tick is what makes the view notice
    // the new date.
    vView.Timer_UpdateViewDataTimer();
    QCOMPARE(vView.findChild<QDateEdit *>(QStringLiteral("edt_DateToLog"))->date(), vToday.addDays(1));
    QCOMPARE(vView.findChild<QDateEdit *>(QStringLiteral("edt_DateToChart"))->date(), vToday.addDays(1));
}

void tst_views_stackcall::memoSavedOnLeave()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("C00001"), 60);
    Tf_StackCall &vView = vF.zrOpen();
    // Focus is given only within an active window, and this test depends on the memo field gaining
    // and losing it.
    QVERIFY(QTest::qWaitForWindowActive(&vView));
    auto *vMemo = vView.findChild<QPlainTextEdit *>(QStringLiteral("edt_Memo"));
    vMemo->setFocus();
    QTRY_VERIFY(vMemo->hasFocus());
    // The apostrophe is there on purpose: it would end a quoted SQL text early if the memo were
    // not passed to the database properly.
    QTest::keyClicks(vMemo, QStringLiteral("it's done"));
    // Moving the focus away is what saves the memo; the button is not clicked.
    vView.findChild<QPushButton *>(QStringLiteral("btn_SaveMemo"))->setFocus();
    QTRY_COMPARE(vF.FCalls.zrCalls().value(0).value("CAL_COMPLETE_MEMO").toString(), QStringLiteral("it's done"));
    // Saving writes the database but leaves the grid's row as it was read, so the column is still
    // one empty value until the refresh.
    QCOMPARE(vF.zrLog(QStringLiteral("MEMO")), QStringList{QString()});
    vView.btn_RefreshLogClick();
    QCOMPARE(vF.zrLog(QStringLiteral("MEMO")), QStringList{QStringLiteral("it's done")});
}

void tst_views_stackcall::emptyLogDisablesFields()
{
    ZRStackFixture vF;
    Tf_StackCall &vView = vF.zrOpen();
    auto *vMemo = vView.findChild<QPlainTextEdit *>(QStringLiteral("edt_Memo"));
    QVERIFY(!vMemo->isEnabled());
    QCOMPARE(vMemo->toPlainText(), QString());
    // The search covers every combo box below the view, so one added later is held to the same
    // rule when no call is selected.
    for (QComboBox *vSection : vView.findChildren<QComboBox *>()) {
        QVERIFY(!vSection->isEnabled());
        QCOMPARE(vSection->currentText(), QString());
    }
}

void tst_views_stackcall::deleteAll()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("C00001"), 60);
    vF.zrCall(2, QStringLiteral("C00002"), 86400 * 2, QStringLiteral("2"));
    vF.zrCall(3, QStringLiteral("C00003"), 86400 * 20, QStringLiteral("2"));
    Tf_StackCall &vView = vF.zrOpen();
    vF.zrFollowOwnCommits();
    // The answer has to be queued before the action is triggered, because the question is asked
    // and answered inside trigger.
    vF.FNotifier.zrQueueAnswer(ZRConfirmAnswer{true, QString()});
    auto *vDelete = vView.findChild<QAction *>(QStringLiteral("DeleteAll1"));
    vDelete->trigger();
    // The open call and the listed one went; the one outside the range stays.
    QCOMPARE(vF.FCalls.zrCalls().size(), 1);
    QCOMPARE(vF.FCalls.zrCalls().value(0).value("CAL_ZRID").toLongLong(), 3);
    QCOMPARE(vF.FCalls.zrEvents(), QStringList{QStringLiteral("T_DATE_LIST_AIUD")});
    QCOMPARE(vF.zrLog(QStringLiteral("DISPLAY")), QStringList());
    // The call of two days ago leaves the chart at once too.
    QCOMPARE(vF.zrText(QStringLiteral("lbl_CallCountChart")), QStringLiteral("0"));
}

void tst_views_stackcall::doubleClickInLogCompletes()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("C00001"), 60);
    Tf_StackCall &vView = vF.zrOpen();
    vF.FNotifier.zrQueueAnswer(ZRConfirmAnswer{true, QStringLiteral("by phone")});
    auto *vGrid = vView.findChild<QTableView *>(QStringLiteral("dgrd_Log"));
    // The signal is emitted directly, so no cell has to be visible or hit by the mouse. The text
    // of the queued answer ends up as the completion memo.
    vGrid->doubleClicked(vGrid->model()->index(0, 1));
    const QVariantMap vCall = vF.FCalls.zrCalls().value(0);
    QCOMPARE(vCall.value("CAL_STATUS").toString().trimmed(), QStringLiteral("5"));
    QCOMPARE(vCall.value("CAL_COMPLETE_MEMO").toString(), QStringLiteral("by phone"));
}

void tst_views_stackcall::undefinedDeviceMode()
{
    ZRStackFixture vF;
    vF.FSettings.SetGS_Device(QStringLiteral("3"));
    // The setter accepts the value, and it is opening the view that throws.
    QVERIFY_THROWS_EXCEPTION(ZRException, vF.zrOpen());
}

void tst_views_stackcall::undefinedPositionLeavesBlocksEmpty()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("C00001"), 60);
    Tf_StackCall &vView = vF.zrOpen();
    QCOMPARE(vF.zrShown().first(), QStringLiteral("1"));
    // The catalogue refuses such a value; a database or file may still hold one.
    QVERIFY_THROWS_EXCEPTION(ZRException, vF.FSettings.SetGS_Position_NewCall(QStringLiteral("MIDDLE")));
    // The setter throws either way. Only if the value was stored nevertheless can the view be
    // tested with it, so otherwise the rest is skipped.
    if (vF.FSettings.GS_Position_NewCall() != QLatin1String("MIDDLE"))
        QSKIP("the catalogue keeps the old position");
    QVERIFY_THROWS_EXCEPTION(ZRException, vView.oroutine_UpdateViewData());
    // The first block showed call 1 before the failed update. It has to be empty now, so that no
    // outdated call stays on the screen.
    QCOMPARE(vF.zrShown().first(), QStringLiteral("-1"));
}

void tst_views_stackcall::keysToggleAndWriteSettings()
{
    ZRStackFixture vF;
    Tf_StackCall &vView = vF.zrOpen();
    QVERIFY(QTest::qWaitForWindowActive(&vView));
    auto *vLog = vView.findChild<QWidget *>(QStringLiteral("pnl_Log"));
    auto *vChart = vView.findChild<QWidget *>(QStringLiteral("pnl_Chart"));
    QVERIFY(vLog->isVisible());
    QTest::keyClick(&vView, Qt::Key_L, Qt::ShiftModifier);
    QVERIFY(!vLog->isVisible());
    QVERIFY(!vF.FSettings.GB_VisibleLog());
    QTest::keyClick(&vView, Qt::Key_C, Qt::ShiftModifier);
    QVERIFY(!vChart->isVisible());
    QVERIFY(!vF.FSettings.GB_VisibleChart());
    // The designed minimum, as far as the screen has room for it with the window's frame.
    const int vScreen =
        vView.screen()->availableGeometry().width() - (vView.frameGeometry().width() - vView.geometry().width());
    // With both panels hidden the minimum is 1024, and the log adds 300 to it. On a screen with
    // room for 1278 the later value would be 1278 instead of 1324.
    QCOMPARE(vView.minimumWidth(), qMin(1024, vScreen));
    QTest::keyClick(&vView, Qt::Key_L, Qt::ShiftModifier);
    QVERIFY(vLog->isVisible());
    QCOMPARE(vView.minimumWidth(), qMin(1324, vScreen));
}

// A date editor has the focus: the panel keys still reach the window, and after Shift+L the
// log comes back by the same key.
void tst_views_stackcall::panelKeysPassDateEditors()
{
    ZRStackFixture vF;
    Tf_StackCall &vView = vF.zrOpen();
    QVERIFY(QTest::qWaitForWindowActive(&vView));
    auto *vLog = vView.findChild<QWidget *>(QStringLiteral("pnl_Log"));
    auto *vChart = vView.findChild<QWidget *>(QStringLiteral("pnl_Chart"));
    // The receiver is looked up at each press, since hiding a panel can move the focus to another
    // widget.
    const auto vPress = [](Qt::Key aKey) { QTest::keyClick(QApplication::focusWidget(), aKey, Qt::ShiftModifier); };
    vView.findChild<QDateEdit *>(QStringLiteral("edt_DateFromLog"))->setFocus();
    QTRY_VERIFY(QApplication::focusWidget());
    vPress(Qt::Key_L);
    QVERIFY(!vLog->isVisible());
    vView.findChild<QDateEdit *>(QStringLiteral("edt_DateFromChart"))->setFocus();
    vPress(Qt::Key_L);
    QVERIFY(vLog->isVisible());
    vPress(Qt::Key_C);
    QVERIFY(!vChart->isVisible());
    // The chart was hidden while its own date editor had the focus. Something else must hold it
    // now, or the next key would have no widget to go to.
    QVERIFY(QApplication::focusWidget());
    vPress(Qt::Key_C);
    QVERIFY(vChart->isVisible());
    vPress(Qt::Key_M);
    QVERIFY(!vF.FSettings.GB_VisibleMemo());
}

// The selected open call stays red, a shade darker, with text that reads on it.
void tst_views_stackcall::selectedOpenCallStaysRed()
{
    ZRStackFixture vF;
    vF.zrCall(1, QStringLiteral("AAAAAA"), 30);
    vF.zrCall(2, QStringLiteral("BBBBBB"), 20);
    Tf_StackCall &vView = vF.zrOpen();
    auto *vGrid = vView.findChild<QTableView *>(QStringLiteral("dgrd_Log"));
    vGrid->setFocus();
    vGrid->selectRow(0);
    const auto vFill = [vGrid](int aRow) {
        // The column is the leftmost one on the screen, which need not be column 0 of the model.
        // The pixel lies just inside the cell's corner, where it shows the background and not the
        // text.
        const QRect vCell = vGrid->visualRect(vGrid->model()->index(aRow, vGrid->horizontalHeader()->logicalIndex(0)));
        return vGrid->viewport()->grab().toImage().pixelColor(vCell.left() + 1, vCell.top() + 1);
    };
    QTRY_VERIFY(vGrid->selectionModel()->isRowSelected(0));
    const QColor vSelected = vFill(0);
    const QColor vOther = vFill(1);
    QCOMPARE(vOther, QColor(255, 0, 0));
    // The shade is tested by limits, red above 100 and green and blue below 40, so a slightly
    // different dark red still passes.
    QVERIFY2(vSelected.red() > 100 && vSelected.green() < 40 && vSelected.blue() < 40, qPrintable(vSelected.name()));
    QVERIFY(vSelected != vOther);
    for (const QColor &vRow : {vSelected, vOther})
        QVERIFY(ZRContrast::zrRatio(ZRContrast::zrTextOn(vRow), vRow) >= ZRContrast::zrTextRatio);
}

void tst_views_stackcall::longTitleStaysInItsLabel()
{
    ZRStackFixture vF;
    vF.FSettings.SetGS_Title(QString(500, QLatin1Char('W')));
    Tf_StackCall &vView = vF.zrOpen();
    auto *vTitle = vView.findChild<QLabel *>(QStringLiteral("lbl_Title"));
    QVERIFY(vTitle->fontMetrics().horizontalAdvance(vTitle->text()) <= vTitle->width());
    // The text has to be shortened to the label's width and end in the ellipsis character, so a
    // reader can see that something was cut off.
    QVERIFY(vTitle->text().endsWith(QChar(0x2026)));
}

void tst_views_stackcall::ownChangesShowWhatAFullReadShows_data()
{
    QTest::addColumn<QStringList>("actions");
    // "press <chip>": key 14 of that bell; "complete <id>": by mouse; "tick": a second passes.
    QTest::newRow("new calls") << QStringList{"press C00001", "press C00002", "press C00003"};
    QTest::newRow("a recall moves its call") << QStringList{"press C00001", "press C00002", "tick", "press C00001"};
    QTest::newRow("completion") << QStringList{"press C00001", "press C00002", "complete 1", "tick", "press C00003"};
    // The six ticks move the clock on by six seconds, so the screen is compared both while the
    // completed call is still shown and as it leaves.
    QTest::newRow("the tick ends a completed call")
        << QStringList{"press C00001", "press C00002", "complete 0", "tick", "tick", "tick", "tick", "tick", "tick"};
    // Two columns by two rows and the main block hold 5 calls. The eight presses push calls out,
    // and the completion works on a stack that is already too full.
    QTest::newRow("more calls than blocks")
        << QStringList{"press C00001", "press C00002", "press C00003", "press C00004", "press C00005",
                       "press C00006", "press C00007", "press C00008", "complete 2"};
}

void tst_views_stackcall::ownChangesShowWhatAFullReadShows()
{
    QFETCH(QStringList, actions);
    ZRStackFixture vF;
    vF.FSettings.SetGI_SubCallCount_Col(2);
    vF.FSettings.SetGI_SubCallCount_Row(2);
    for (int i = 1; i <= 8; ++i) {
        ZRTestBell vBell;
        vBell.BEL_CHIP = QStringLiteral("C0000%1").arg(i);
        vBell.BEL_PC_DISPLAY1 = QStringLiteral("Room %1").arg(i);
        vF.FCalls.zrAddBell(vBell);
    }
    // A call of yesterday in the log and the charts.
    vF.zrCall(100, QStringLiteral("Y00001"), 86400, QStringLiteral("2"));
    Tf_StackCall &vView = vF.zrOpen();
    vF.zrFollowOwnCommits();
    auto *vGrid = vView.findChild<QTableView *>(QStringLiteral("dgrd_Log"));
    // The spy starts after the view is open, so the first filling of the log is not counted.
    QSignalSpy vResets(vGrid->model(), &QAbstractItemModel::modelReset);
    for (const QString &vAction : actions) {
        const QStringList vWords = vAction.split(QLatin1Char(' '));
        if (vWords.at(0) == QLatin1String("press")) {
            vF.FCalls.zrPress(vWords.at(1), QStringLiteral("14"));
        } else if (vWords.at(0) == QLatin1String("complete")) {
            const QList<QVariantMap> vCalls = vF.FCalls.zrCalls();
            // The number after "complete" is a zero-based position in the list from zrCalls, and
            // the CAL_ZRID found there is the call completed.
            vF.FCalls.FEngine->zrCompletion().routine_DoMouseCancel(
                ZRClock::zrNow(), vCalls.at(vWords.at(1).toInt()).value(QStringLiteral("CAL_ZRID")).toLongLong(),
                QString());
        } else {
            // The clock moves before the timer handler runs, so the tick already works with the
            // new second.
            vF.FCalls.FClock.zrAdvanceSeconds(1);
            vView.Timer_UpdateViewDataTimer();
        }
        // The order of the three readings matters: first the screen after the view's own update,
        // then after reading changes, then after a full read. A full read done earlier would hide
        // a mistake of the incremental update.
        const QStringList vIncremental = vF.zrScreen();
        // Another station's change event reads what changed since its last read: nothing new.
        vView.zrOnCallsChanged();
        QCOMPARE(vF.zrScreen(), vIncremental);
        vView.zrRefreshAll();
        QCOMPARE(vF.zrScreen(), vIncremental);
    }
    // Yesterday's call is in the range and there are fewer rows than one page, so the log has to
    // hold every call of the table.
    QCOMPARE(vF.zrLog(QStringLiteral("DISPLAY")).size(), vF.FCalls.zrCount(QStringLiteral("T_DATE_LIST")));
    // The log changed by rows: its grid never started over.
    QCOMPARE(vResets.count(), 0);
}

void tst_views_stackcall::logReadsAPageAtATime()
{
    ZRStackFixture vF;
    ZRTestBell vBell;
    vBell.BEL_CHIP = QStringLiteral("C00001");
    vF.FCalls.zrAddBell(vBell);
    for (int i = 1; i <= 250; ++i)
        zrInsertCall(
            vF.FCalls.FConnection, i, ZRTimeText::zrFromDateTime(ZRClock::zrNow().addSecs(-3600 - 250 + i)),
            {{"CAL_BELL_CHIP", "C00001"}, {"CAL_STATUS", "2"}, {"CAL_DISPLAY1", QStringLiteral("Call %1").arg(i)}});
    Tf_StackCall &vView = vF.zrOpen();
    vF.zrFollowOwnCommits();
    auto *vGrid = vView.findChild<QTableView *>(QStringLiteral("dgrd_Log"));
    QCOMPARE(vGrid->model()->rowCount(), 100);
    QCOMPARE(vF.zrLog(QStringLiteral("DISPLAY")).first(), QStringLiteral("Call 250"));
    // The person works on the second row; a new call comes on top.
    vGrid->setCurrentIndex(vGrid->model()->index(1, vGrid->horizontalHeader()->logicalIndex(0)));
    QCOMPARE(vView.findChild<QPlainTextEdit *>(QStringLiteral("edt_Memo"))->isEnabled(), true);
    vF.FCalls.zrPress(QStringLiteral("C00001"), QStringLiteral("14"));
    QCOMPARE(vGrid->model()->rowCount(), 101);
    // The row added on top moves the current one from 1 to 2. Text and selection have to move with
    // it, or the memo typed next would belong to another call.
    QCOMPARE(vGrid->currentIndex().row(), 2);
    QCOMPARE(vF.zrLog(QStringLiteral("DISPLAY")).at(2), QStringLiteral("Call 249"));
    QVERIFY(vGrid->selectionModel()->isSelected(vGrid->currentIndex()));
    // Scrolled to its end, the log reads the next page, and the last one.
    QScrollBar *vBar = vGrid->verticalScrollBar();
    // The end is scrolled to anew on each try, because the bar's maximum grows with every page
    // that is loaded.
    const auto vScrolledToEnd = [vBar, vGrid] {
        vBar->setValue(vBar->maximum());
        return vGrid->model()->rowCount();
    };
    // The 101 rows grow by a page of 100 to 201, and the 50 that remain make 251: the 250 inserted
    // calls and the new one.
    QTRY_COMPARE(vScrolledToEnd(), 201);
    QTRY_COMPARE(vScrolledToEnd(), 251);
    QCOMPARE(vF.zrLog(QStringLiteral("DISPLAY")).last(), QStringLiteral("Call 1"));
    QVERIFY(!vGrid->model()->canFetchMore(QModelIndex()));
}

// QTEST_MAIN supplies the main function with the application object the widgets need. The moc file
// is included because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_views_stackcall)
#include "tst_views_stackcall.moc"
