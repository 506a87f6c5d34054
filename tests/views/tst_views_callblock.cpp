/*
 * Drives a call block with a clock the tests set by hand and checks what it paints, pixel by
 * pixel. Most tests build a block, call its zrFlash as the second's tick and then read colours
 * either from a fresh grab of the widget or from what the window shows. The second on the clock
 * picks the phase: odd seconds show the flash colours, even seconds the resting ones, so a test
 * sets the clock before it builds or ticks a block. The fixture supplies clock, settings and
 * engine, and is built anew for each run of a test.
 */
#include "tst_engine_calls_fixture.h"

#include "common/ZRNotifier.h"
#include "common/ZRTimeText.h"
#include "ui/ZRContrast.h"
#include "views/ZRCallBlock.h"
#include "views/ZRCallBlockLook.h"
#include "views/ZRFontFit.h"
#include "views/ZRViewColor.h"

#include <QtTest>

namespace {

// The colours differ from one another, so an exact pixel comparison tells which of the settings in
// zrDefaults painted it.
const QColor cRed(255, 0, 0);
const QColor cWhite(255, 255, 255);
const QColor cBlue(0, 0, 255);
const QColor cOrange(255, 152, 0);
const QColor cGreen(0, 128, 0);
const QColor cGray(128, 128, 128);
// The bar's colour while the call is still under its dealing time; overdueLayout expects it at 59
// s.
const QColor cLight = ZRViewColor::zrQColor(ZRViewColor::clLight);

// The catalogue's defaults, as a fresh installation draws.
ZRCallBlockSettings zrDefaults()
{
    // FlashBlock and FlashBorder are not set here. The tests count on the struct's own values:
    // colors() expects the fill to flash without asking for it, while it sets FlashBorder itself.
    // Border and fill share one flash colour per state, so with FlashBorder on a new call is red
    // on both.
    ZRCallBlockSettings v;
    v.ColorDefaultBorder = cGray;
    v.ColorDefaultBlock = cWhite;
    v.ColorFlashBorderCall = cRed;
    v.ColorFlashBorderReCall = cBlue;
    v.ColorFlashBorderReceive = cOrange;
    v.ColorFlashBorderComplete = cGreen;
    v.ColorFlashBlockCall = cRed;
    v.ColorFlashBlockReCall = cBlue;
    v.ColorFlashBlockReceive = cOrange;
    v.ColorFlashBlockComplete = cGreen;
    // Black in all four places, so the red first row in badBellColor can only come from the bell's
    // colour.
    v.ColorFont = {Qt::black, Qt::black, Qt::black, Qt::black};
    return v;
}

// One sampled pixel for each area. The tests compare them for equality, so a sample has to lie on
// plain colour, clear of letters and rounded corners.
struct ZRPixels
{
    QColor Fill;
    QColor Border;
    QColor Bar;
};

// The block as a person sees it: the fill beside the text of row 1, the middle of the left
// border, and the start of the bar.
ZRPixels zrRead(ZRCallBlock &aBlock)
{
    // grab() renders the widget at once, shown or not, so the tests that use zrRead need neither a
    // visible window nor a turn of the event loop. The rectangles below are in widget coordinates
    // and match the image's pixels at a device pixel ratio of 1.
    const QImage vImage = aBlock.grab().toImage();
    const QRect vPanel = ZRCallBlockGeometry::zrPanel(aBlock.rect());
    // The look is read at every call because a tick can change the row heights: row 4, the bar,
    // doubles once the call is overdue, and the sample point has to move with it.
    const ZRCallBlockLook &vLook = aBlock.zrLook();
    const QRect vGrid = ZRCallBlockGeometry::zrGrid(aBlock.rect(), vLook.zrRounding());
    const QRect vRow1 = ZRCallBlockGeometry::zrRow(vGrid, vLook.RowPercent, 1);
    const QRect vBar = ZRCallBlockGeometry::zrRow(vGrid, vLook.RowPercent, 4);
    return ZRPixels{vImage.pixelColor(vGrid.left() + 1, vRow1.center().y()),
                    vImage.pixelColor(vPanel.left() + vLook.BorderWidth / 2, vPanel.center().y()),
                    vImage.pixelColor(vBar.left() + 3, vBar.center().y())};
}

// What the window shows of aWidget, not a fresh rendering: the offscreen screen hands out its
// backing store.
QImage zrOnScreen(QWidget &aWidget)
{
    // A block without a parent is its own window and is cut out at (0, 0); one inside ZRTwoBlocks
    // is cut out at its place on the panel.
    QWidget *vWindow = aWidget.window();
    // Both sides of a later image comparison need the same format, so everything is brought to
    // RGB32; tickLeavesNoStalePixels converts its grab in the same way.
    const QImage vWhole =
        vWindow->screen()->grabWindow(vWindow->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return vWhole.copy(QRect(aWidget.mapTo(vWindow, QPoint(0, 0)), aWidget.size()));
}

ZRBlockCall zrCall(qint64 aId, const QString &aStatus, const QString &aDisplay1, const QString &aUser,
                   const QDateTime &aCallTime)
{
    ZRBlockCall vCall;
    vCall.CAL_ZRID = aId;
    vCall.BellChip = QStringLiteral("AAAAAA");
    vCall.CallTime = ZRTimeText::zrFromDateTime(aCallTime);
    // A pending completion carries a cancel time, here five seconds after the call: a call opened
    // 10 s ago was cancelled 5 s ago. For other statuses the field keeps its initial value.
    if (QStringList{"3", "5", "7"}.contains(aStatus))
        vCall.CancelTime = ZRTimeText::zrFromDateTime(aCallTime.addSecs(5));
    vCall.Status = aStatus;
    vCall.Display1 = aDisplay1;
    vCall.Display2 = QStringLiteral("Bed 3");
    vCall.ReceiveUser = aUser;
    vCall.BellColorCall = QStringLiteral("clRed");
    return vCall;
}

// Two blocks of one size side by side on a panel of one colour, as the stack view lays them.
struct ZRTwoBlocks
{
    ZRTwoBlocks(const ZRCallBlockSettings &aSettings, ZRCallEngine &aEngine)
    {
        // The panel's colour is neither the blocks' resting white nor their grey border.
        ZRViewColor::zrSetBackground(&FPanel, QColor(230, 230, 240));
        // The panel is the parent and deletes both blocks; the pointers are valid only as long as
        // this object lives.
        First = new ZRCallBlock(&FPanel, false, 10, aSettings, aEngine);
        Second = new ZRCallBlock(&FPanel, false, 10, aSettings, aEngine);
        // Equal sizes let the image of one block be compared directly with that of the other.
        First->setGeometry(0, 0, 400, 300);
        Second->setGeometry(400, 0, 400, 300);
        FPanel.resize(800, 300);
        // Shown last: children created before their parent is shown appear with it, while later
        // ones would need a show() of their own.
        FPanel.show();
    }
    // The tick of aBlock at the clock's now.
    static void zrFlash(ZRCallBlock &aBlock)
    {
        // The tick demands both results, but the tests that use this helper look only at the
        // pictures and the pass time.
        bool vChanged = false;
        bool vWarning = false;
        aBlock.zrFlash(ZRClock::zrNow(), vChanged, vWarning);
    }

    QWidget FPanel;
    ZRCallBlock *First = nullptr;
    ZRCallBlock *Second = nullptr;
};

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs init() and cleanup()
// around every data row, so no row inherits the clock or settings of the one before. The blocks
// are locals of the test bodies and are gone before cleanup() frees the engine they were given.
class tst_views_callblock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { FFixture.reset(); }

    void colors_data();
    void colors();
    void overdueLayout();
    void overdueShowsInBothPhases_data();
    void overdueShowsInBothPhases();
    void emptiedBlockLooksEmpty_data();
    void emptiedBlockLooksEmpty();
    void emptyBlockShowsNoCall();
    void badBellColor();
    void doubleClickCompletes();
    void textsFitTheirRows();
    void changedCallShowsItsOwnLook_data();
    void changedCallShowsItsOwnLook();
    void tickLeavesNoStalePixels_data();
    void tickLeavesNoStalePixels();

private:
    // A block of 400 x 300 holding one call (or, with aStatuses, the calls of one chip) opened
    // aAge seconds before the clock's now.
    std::unique_ptr<ZRCallBlock> zrBlock(const ZRCallBlockSettings &aSettings, const QString &aStatus,
                                         const QStringList &aStatuses, qint64 aAge);

    std::unique_ptr<ZRCallFixture> FFixture;
};

void tst_views_callblock::init()
{
    ZR_REQUIRE_SERVER();
    // The settings below are changed on the new fixture before a test builds its first block.
    FFixture = std::make_unique<ZRCallFixture>();
    // "cancel" never completes by itself: what the tick draws is all that happens.
    FFixture->FSettings.GS_CallingType = QStringLiteral("cancel");
    FFixture->FSettings.GB_WarningSound = true;
    // The limit the overdue tests work against: 59 s is still in time, 60 s is overdue.
    FFixture->FSettings.GI_SecondsCountDown_DealingTime = 60;
}

std::unique_ptr<ZRCallBlock> tst_views_callblock::zrBlock(const ZRCallBlockSettings &aSettings, const QString &aStatus,
                                                          const QStringList &aStatuses, qint64 aAge)
{
    auto vBlock = std::make_unique<ZRCallBlock>(nullptr, false, 10, aSettings, *FFixture->FEngine);
    vBlock->resize(400, 300);
    // One reading of the clock serves all times, so the age is exact: at 07:08:10 an age of 59
    // gives a call time of 07:07:11.
    const QDateTime vNow = ZRClock::zrNow();
    const QString vCallTime = ZRTimeText::zrFromDateTime(vNow.addSecs(-aAge));
    const bool vPending = QStringList{"3", "5", "7"}.contains(aStatus);
    // A made-up id, good enough for drawing; doubleClickCompletes replaces it with the id of a
    // real call.
    vBlock->setZrCAL_ZRID(101);
    // The four lists run in parallel, entry i of each describing the same call. With aStatuses
    // empty they stay empty and aStatus alone decides the look.
    for (int i = 0; i < aStatuses.size(); ++i) {
        vBlock->zrCAL_ZRIDs() << QString::number(101 + i);
        vBlock->zrCAL_Statuses() << aStatuses.at(i);
        vBlock->zrCAL_CallTimes() << vCallTime;
        // A call that is not pending still gets an empty entry, or the cancel times would slip
        // against the ids.
        vBlock->zrCAL_CancelTimes() << (QStringList{"3", "5", "7"}.contains(aStatuses.at(i))
                                            ? ZRTimeText::zrFromDateTime(vNow)
                                            : QString());
    }
    vBlock->setZrBellChip(QStringLiteral("AAAAAA"));
    vBlock->setZrCallTime(vCallTime, vNow);
    vBlock->setZrCancelTime(vPending ? ZRTimeText::zrFromDateTime(vNow) : QString());
    vBlock->setZrStatus(aStatus);
    vBlock->setZrDisplay1(QStringLiteral("Room 12"));
    vBlock->setZrDisplay2(QStringLiteral("Bed 3"));
    vBlock->setZrReceiveUser(QString());
    vBlock->setZrBellColorCall(QStringLiteral("clRed"));
    return vBlock;
}

void tst_views_callblock::colors_data()
{
    // The odd columns hold what is expected in the flash phase, the even ones what is expected in
    // the resting phase.
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("statuses"); // chip-group mode when not empty
    QTest::addColumn<bool>("flashBorder");
    QTest::addColumn<QColor>("oddFill");
    QTest::addColumn<QColor>("oddBorder");
    QTest::addColumn<QColor>("evenFill");
    QTest::addColumn<QColor>("evenBorder");

    QTest::newRow("new call red, then the default block")
        << "0" << QStringList() << false << cRed << cGray << cWhite << cGray;
    QTest::newRow("recall blue") << "1" << QStringList() << false << cBlue << cGray << cWhite << cGray;
    QTest::newRow("received orange") << "8" << QStringList() << false << cOrange << cGray << cWhite << cGray;
    // A pending completion does not blink: the fill is green in both phases, and with FlashBorder
    // on so is the border.
    QTest::newRow("pending steady green") << "3" << QStringList() << false << cGreen << cGray << cGreen << cGray;
    QTest::newRow("flash border on") << "0" << QStringList() << true << cRed << cRed << cWhite << cGray;
    QTest::newRow("pending border green with flash border")
        << "5" << QStringList() << true << cGreen << cGreen << cGreen << cGreen;
    // The block's own status is 0 in the group rows, yet the expected colour follows the list: a
    // recall wins over a new call, a received call over a new one, and a pending one over both.
    QTest::newRow("chip group recall and new in recall colours")
        << "0" << QStringList{"0", "1"} << false << cBlue << cGray << cWhite << cGray;
    QTest::newRow("chip group received before new")
        << "0" << QStringList{"0", "8"} << false << cOrange << cGray << cWhite << cGray;
    QTest::newRow("chip group with one pending steady green")
        << "0" << QStringList{"0", "1", "3"} << false << cGreen << cGray << cGreen << cGray;
}

void tst_views_callblock::colors()
{
    QFETCH(QString, status);
    QFETCH(QStringList, statuses);
    QFETCH(bool, flashBorder);
    QFETCH(QColor, oddFill);
    QFETCH(QColor, oddBorder);
    QFETCH(QColor, evenFill);
    QFETCH(QColor, evenBorder);

    ZRCallBlockSettings vSettings = zrDefaults();
    vSettings.FlashBorder = flashBorder;
    // Second 11 is odd, so the first tick falls in the flash phase, as the loop below assumes.
    FFixture->FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 11)));
    auto vBlock = zrBlock(vSettings, status, statuses, 10);
    // Seconds 11, 12 and 13. The third tick shows that the flash comes back after the resting
    // phase.
    for (const bool vOdd : {true, false, true}) {
        bool vChanged = false;
        bool vWarning = false;
        vBlock->zrFlash(ZRClock::zrNow(), vChanged, vWarning);
        const ZRPixels vPixels = zrRead(*vBlock);
        QCOMPARE(vPixels.Fill, vOdd ? oddFill : evenFill);
        QCOMPARE(vPixels.Border, vOdd ? oddBorder : evenBorder);
        QVERIFY(!vChanged);
        FFixture->FClock.zrAdvanceSeconds(1);
    }
}

void tst_views_callblock::overdueLayout()
{
    FFixture->FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));
    // Second 10 is even and the call is 59 s old: the resting phase, one second short of the
    // dealing time.
    auto vBlock = zrBlock(zrDefaults(), QStringLiteral("1"), QStringList(), 59);
    bool vChanged = false;
    bool vWarning = false;
    vBlock->zrFlash(ZRClock::zrNow(), vChanged, vWarning);
    // The heights before the call is overdue are kept, so the checks below hold for whatever
    // proportions the look uses.
    const int vDisplay1 = vBlock->zrLook().RowPercent[0];
    const int vBar = vBlock->zrLook().RowPercent[4];
    QVERIFY(!vWarning);
    QCOMPARE(zrRead(*vBlock).Bar, cLight);

    // One second later, in the odd phase, the dealing time is reached: a bar of twice the height,
    // white on the recall's blue, where red would not stand out; Display1 smaller by what the
    // bar gained, the warning asked for.
    FFixture->FClock.zrAdvanceSeconds(1);
    vBlock->zrFlash(ZRClock::zrNow(), vChanged, vWarning);
    QVERIFY(vWarning);
    QCOMPARE(vBlock->zrLook().RowPercent[4], 2 * vBar);
    // The first row pays for the bar's growth and their sum stays the same: heights of 30 and 8,
    // for instance, would become 22 and 16.
    QCOMPARE(vBlock->zrLook().RowPercent[0], vDisplay1 - vBar);
    QCOMPARE(zrRead(*vBlock).Bar, cWhite);
    QCOMPARE(vBlock->zrPassTime(), QStringLiteral("00:01:00"));

    // Red on the resting white.
    FFixture->FClock.zrAdvanceSeconds(1);
    vBlock->zrFlash(ZRClock::zrNow(), vChanged, vWarning);
    QCOMPARE(zrRead(*vBlock).Bar, cRed);
    QCOMPARE(vBlock->zrLook().RowPercent[4], 2 * vBar);
}

void tst_views_callblock::overdueShowsInBothPhases_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("new") << "0";
    QTest::newRow("recall") << "1";
    QTest::newRow("received") << "8";
    QTest::newRow("pending") << "3";
}

void tst_views_callblock::overdueShowsInBothPhases()
{
    QFETCH(QString, status);
    FFixture->FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 11)));
    // 120 s is twice the dealing time, so both ticks, at seconds 11 and 12, draw the overdue bar.
    auto vBlock = zrBlock(zrDefaults(), status, QStringList(), 120);
    for (int vPhase = 0; vPhase < 2; ++vPhase) {
        bool vChanged = false;
        bool vWarning = false;
        vBlock->zrFlash(ZRClock::zrNow(), vChanged, vWarning);
        const ZRPixels vPixels = zrRead(*vBlock);
        // The bar stands out from the fill around it as a shape must (3:1).
        QVERIFY2(ZRContrast::zrRatio(vPixels.Bar, vPixels.Fill) >= ZRContrast::zrShapeRatio,
                 qPrintable(vPixels.Bar.name() + QStringLiteral(" on ") + vPixels.Fill.name()));
        FFixture->FClock.zrAdvanceSeconds(1);
    }
}

void tst_views_callblock::emptiedBlockLooksEmpty_data()
{
    QTest::addColumn<int>("second"); // of its last picture with the call
    QTest::newRow("emptied after resting") << 12;
    QTest::newRow("emptied after flashing") << 13;
}

void tst_views_callblock::emptiedBlockLooksEmpty()
{
    QFETCH(int, second);
    const auto vOnScreen = [](QWidget &aWindow) { return zrOnScreen(aWindow); };
    // Two ticks with the call follow, the last one at the given second. For 12 they fall at 11 and
    // 12, and the block is emptied at 13; for 13 everything is one second later, so the last
    // picture is a flashing one.
    FFixture->FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(7, 8, second - 1)));
    // A block that never held a call, beside it.
    ZRCallBlock vEmpty(nullptr, false, 10, zrDefaults(), *FFixture->FEngine);
    vEmpty.resize(400, 300);
    vEmpty.show();
    auto vBlock = zrBlock(zrDefaults(), QStringLiteral("0"), QStringList(), 10);
    vBlock->show();
    // Before a window is exposed there is nothing of it on the screen to compare.
    QVERIFY(QTest::qWaitForWindowExposed(vBlock.get()));
    QVERIFY(QTest::qWaitForWindowExposed(&vEmpty));
    bool vChanged = false;
    bool vWarning = false;
    for (int i = 0; i < 2; ++i) {
        vBlock->zrFlash(ZRClock::zrNow(), vChanged, vWarning);
        // A repaint reaches the window through the event loop, so the check is repeated while
        // events are processed. It also makes sure that the call was really visible before the
        // block is emptied.
        QTRY_VERIFY(vOnScreen(*vBlock) != vOnScreen(vEmpty));
        FFixture->FClock.zrAdvanceSeconds(1);
    }
    vBlock->zrSetEmpty();
    // The tick after emptying must not bring anything of the old call back.
    vBlock->zrFlash(ZRClock::zrNow(), vChanged, vWarning);
    QTRY_VERIFY(vOnScreen(*vBlock) == vOnScreen(vEmpty));
}

void tst_views_callblock::emptyBlockShowsNoCall()
{
    ZRCallBlock vBlock(nullptr, true, 16, zrDefaults(), *FFixture->FEngine);
    vBlock.resize(400, 300);
    QVERIFY(vBlock.zrIsEmpty());
    QCOMPARE(vBlock.zrCAL_ZRID(), -1);
    QCOMPARE(zrRead(vBlock).Fill, cWhite);
    // Both start as true, so the checks below pass only if the tick itself writes false.
    bool vChanged = true;
    bool vWarning = true;
    vBlock.zrFlash(ZRClock::zrNow(), vChanged, vWarning);
    QVERIFY(!vChanged);
    QVERIFY(!vWarning);
    QCOMPARE(zrRead(vBlock).Fill, cWhite);
    // Nothing to complete: no question is asked.
    QTest::mouseDClick(&vBlock, Qt::LeftButton);
}

void tst_views_callblock::badBellColor()
{
    ZRHeadlessNotifier vNotifier;
    // The notifier has to be in place before the bad name is set, because the message comes during
    // the setter.
    ZRNotifier::zrSetInstance(&vNotifier);
    ZRCallBlockSettings vSettings = zrDefaults();
    vSettings.ColorFlashBlockUseBellSettingCall = true;
    vSettings.ColorFontUseBellSetting[0] = true;
    FFixture->FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 11)));
    auto vBlock = zrBlock(vSettings, QStringLiteral("0"), QStringList(), 10);
    vBlock->setZrBellColorCall(QStringLiteral("notacolour"));
    // Taken out before the checks: a failing QCOMPARE returns at once and would leave a pointer to
    // a dead local behind.
    ZRNotifier::zrSetInstance(nullptr);
    // Comparing the whole list also proves that there was exactly one message.
    QCOMPARE(vNotifier.zrShowingMessages(), QStringList{QStringLiteral("Error Bell Call Color: @notacolour@")});
    // The refused name does not stay in the block, and the row and fill below are drawn in this
    // red.
    QCOMPARE(vBlock->zrBellColorCall(), QStringLiteral("clRed"));
    QCOMPARE(vBlock->zrLook().Rows[0].Color, cRed);
    bool vChanged = false;
    bool vWarning = false;
    vBlock->zrFlash(ZRClock::zrNow(), vChanged, vWarning);
    QCOMPARE(zrRead(*vBlock).Fill, cRed);
}

void tst_views_callblock::doubleClickCompletes()
{
    ZRTestBell vBell;
    FFixture->zrAddBell(vBell);
    // The press opens a real call, whose id is then read from the first place of the calls on
    // screen.
    FFixture->zrPress(vBell.BEL_CHIP, vBell.BEL_KEY16);
    const qint64 vId = FFixture->FView.zrCallsOnScreen().zrCAL_ZRID(0);
    auto vBlock = zrBlock(zrDefaults(), QStringLiteral("0"), QStringList(), 10);
    vBlock->setZrCAL_ZRID(vId);

    ZRHeadlessNotifier vNotifier;
    // Queued before the click, since mouseDClick delivers the events directly and the block asks
    // its question within that call.
    vNotifier.zrQueueAnswer(ZRConfirmAnswer{true, QStringLiteral("checked")});
    ZRNotifier::zrSetInstance(&vNotifier);
    // The middle of the 400 x 300 block.
    QTest::mouseDClick(vBlock.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    ZRNotifier::zrSetInstance(nullptr);
    const QVariantMap vCall = FFixture->zrCalls().value(0);
    // Confirming moves the stored call from new to status 5 and saves the memo typed in the
    // answer. The status is trimmed so that padding does not matter.
    QCOMPARE(vCall.value("CAL_STATUS").toString().trimmed(), QStringLiteral("5"));
    QCOMPARE(vCall.value("CAL_COMPLETE_MEMO").toString(), QStringLiteral("checked"));
}

void tst_views_callblock::textsFitTheirRows()
{
    FFixture->FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 11)));
    auto vBlock = zrBlock(zrDefaults(), QStringLiteral("0"), QStringList(), 10);
    // The size of a single short line is the measure for the two-line text below.
    const int vOneLine = vBlock->zrLook().Rows[0].PixelSize;
    QVERIFY(vOneLine > 20);
    // Two lines share the row's height; a thousand characters fit no size and are cut.
    vBlock->setZrDisplay1(QStringLiteral("Room 12\rRoom 13"));
    QVERIFY(vBlock->zrLook().Rows[0].PixelSize > 0);
    QVERIFY(vBlock->zrLook().Rows[0].PixelSize < vOneLine);
    vBlock->setZrDisplay1(QString(1000, QLatin1Char('x')));
    // A size below the minimum is how the look reports that no readable size fits.
    QVERIFY(vBlock->zrLook().Rows[0].PixelSize < ZRFontFit::zrMinimumPixelSize);
    // Painting such a text keeps it inside its row: the border stays where it is.
    QCOMPARE(zrRead(*vBlock).Border, cGray);
}

// The class is declared completely above, which is all that main and the moc code need; the slots
// defined further down belong to the same translation unit. The moc file is included because
// Q_OBJECT stands in a .cpp file.
QTEST_MAIN(tst_views_callblock)
#include "tst_views_callblock.moc"

void tst_views_callblock::changedCallShowsItsOwnLook_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("display1");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QColor>("fill"); // in the flash phase

    // Same colour as the first call, so only the text differs: the fill pixel cannot tell the two
    // apart, and the comparison of whole images has to.
    QTest::newRow("another call") << qint64(102) << "0"
                                  << "Room 47"
                                  << "" << cRed;
    QTest::newRow("another call of the same texts, recalled") << qint64(102) << "1"
                                                              << "Room 12"
                                                              << "" << cBlue;
    QTest::newRow("the same call, received by a user") << qint64(101) << "8"
                                                       << "Room 12"
                                                       << "Nurse Kim" << cOrange;
    QTest::newRow("the same call, its completion pending") << qint64(101) << "3"
                                                           << "Room 12"
                                                           << "" << cGreen;
}

void tst_views_callblock::changedCallShowsItsOwnLook()
{
    QFETCH(qint64, id);
    QFETCH(QString, status);
    QFETCH(QString, display1);
    QFETCH(QString, user);
    QFETCH(QColor, fill);

    // The clock stands still at an odd second for the whole test, so a difference between two
    // pictures comes from the call and not from the phase or the pass time.
    FFixture->FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 11)));
    const QDateTime vCallTime = ZRClock::zrNow().addSecs(-10);
    ZRTwoBlocks vBlocks(zrDefaults(), *FFixture->FEngine);
    QVERIFY(QTest::qWaitForWindowExposed(&vBlocks.FPanel));
    const ZRBlockCall vFirst = zrCall(101, QStringLiteral("0"), QStringLiteral("Room 12"), QString(), vCallTime);
    const ZRBlockCall vNext = zrCall(id, status, display1, user, vCallTime);

    // The first block showed the first call; the second shows the next call from the start.
    vBlocks.First->zrShowCall(vFirst, false, ZRClock::zrNow());
    ZRTwoBlocks::zrFlash(*vBlocks.First);
    // Waiting for the flash colour at a point in the fill makes sure the repaint has arrived
    // before the picture is kept as a reference.
    QTRY_COMPARE(zrOnScreen(*vBlocks.First).pixelColor(60, 120), cRed);
    const QImage vFirstLook = zrOnScreen(*vBlocks.First);
    vBlocks.Second->zrShowCall(vNext, false, ZRClock::zrNow());
    ZRTwoBlocks::zrFlash(*vBlocks.Second);
    QTRY_COMPARE(zrOnScreen(*vBlocks.Second).pixelColor(60, 120), fill);
    const QImage vNextLook = zrOnScreen(*vBlocks.Second);
    // Without this check the comparisons below could succeed on two looks that are the same
    // anyway.
    QVERIFY(vNextLook != vFirstLook);

    // The next call moves into the first block: it looks there as it does in the second.
    vBlocks.First->zrShowCall(vNext, false, ZRClock::zrNow());
    ZRTwoBlocks::zrFlash(*vBlocks.First);
    // The whole image has to match, so a leftover letter or strip of the previous call would fail
    // the test.
    QTRY_COMPARE(zrOnScreen(*vBlocks.First), vNextLook);
    // And back: the first call's look again, nothing left of the other.
    vBlocks.First->zrShowCall(vFirst, false, ZRClock::zrNow());
    ZRTwoBlocks::zrFlash(*vBlocks.First);
    QTRY_COMPARE(zrOnScreen(*vBlocks.First), vFirstLook);
}

void tst_views_callblock::tickLeavesNoStalePixels_data()
{
    QTest::addColumn<bool>("flash");
    QTest::newRow("flashing") << true;
    QTest::newRow("no flash: only the pass time and the bar move") << false;
}

void tst_views_callblock::tickLeavesNoStalePixels()
{
    QFETCH(bool, flash);
    FFixture->FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 11)));
    ZRCallBlockSettings vSettings = zrDefaults();
    // Without flashing the fill stays the same, so a tick that repaints too small an area is not
    // covered up by a change of the whole block.
    vSettings.FlashBlock = flash;
    vSettings.FlashBorder = flash;
    ZRTwoBlocks vBlocks(vSettings, *FFixture->FEngine);
    QVERIFY(QTest::qWaitForWindowExposed(&vBlocks.FPanel));
    // Through the dealing time of 60 s: the overdue layout comes in on the way.
    vBlocks.First->zrShowCall(
        zrCall(101, QStringLiteral("0"), QStringLiteral("Room 12"), QString(), ZRClock::zrNow().addSecs(-57)), false,
        ZRClock::zrNow());
    // The ages run from 57 to 62 s. The fourth tick, at second 14, reaches 60 s, where the rows
    // change height and old text or bar pixels could remain.
    for (int i = 0; i < 6; ++i) {
        const QString vPassTime = vBlocks.First->zrPassTime();
        ZRTwoBlocks::zrFlash(*vBlocks.First);
        // What the window shows after the tick's repaint is what a whole new drawing shows.
        QTRY_COMPARE(zrOnScreen(*vBlocks.First), vBlocks.First->grab().toImage().convertToFormat(QImage::Format_RGB32));
        // The first round is left out because zrShowCall was given the same time as the first
        // tick. After that each second has to change the pass time, or the picture test would
        // prove nothing.
        QVERIFY(i == 0 || vBlocks.First->zrPassTime() != vPassTime);
        FFixture->FClock.zrAdvanceSeconds(1);
    }
}
