#include "ZRTestBell.h"
#include "ZRTestCall.h"
#include "ZRTestFloorPlan.h"
#include "ZRTestPictures.h"
#include "tst_engine_calls_fixture.h"

#include "common/ZRTimeText.h"
#include "engine/sound/ZRSoundPlayThread.h"
#include "views/TBell.h"
#include "views/ZRMapCallArea.h"
#include "views/ZRMapDisplayStrip.h"
#include "views/ZRMapPage.h"
#include "views/ZRPictureDecoder.h"

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

namespace {

// The station's map view on a fresh database: pictures shipped, the call area 1200 x 800.
class ZRMapFixture : public ZRCallFixture
{
public:
    ZRMapFixture()
    {
        FSettings.GS_UseMapView = QStringLiteral("1");
        FSettings.GI_SecondsCountDown_DealingTime = 60;
        FSettings.GI_SecondsCountDown_CancelDelay = 5;
        zrShipBellPictures(FStation);
        FMapSettings.BellImage = ZRBellImageSize{5.0, 8.0};
        FArea = std::make_unique<ZRMapCallArea>(FConnection, *FEngine, [this] { return FMapSettings; });
        FArea->resize(1200, 900);
        FArea->show();
    }

    qint64 zrAddMap(qint64 aMAP_ZRID, const QString &aName, const QByteArray &aPicture)
    {
        zrExec(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (:ID, :NAME, :IMAGE)"),
               {{"ID", aMAP_ZRID}, {"NAME", aName}, {"IMAGE", aPicture}});
        return aMAP_ZRID;
    }
    qint64 zrAddPlan(qint64 aMAP_ZRID, const QString &aName)
    {
        return zrAddMap(aMAP_ZRID, aName, ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan(aName, 800, 500)));
    }

    // A call of a new bell on aMap at (aLeft, aTop), set to aStatus (pending ones completed now).
    qint64 zrCall(qint64 aMap, double aLeft, double aTop, const QString &aStatus = QStringLiteral("0"),
                  const QString &aColor = QStringLiteral("clRed"))
    {
        ZRTestBell vBell;
        vBell.BEL_CHIP = QStringLiteral("B%1").arg(++FBells, 5, 10, QLatin1Char('0'));
        vBell.BEL_PC_DISPLAY1 = QStringLiteral("Room %1").arg(FBells);
        vBell.BEL_PC_DISPLAY2 = QStringLiteral("Bed %1").arg(FBells);
        const qint64 vBell_ZRID = zrAddBell(vBell);
        zrExec(
            QStringLiteral("UPDATE T_BELL SET MAP_ZRID=:M, BEL_LEFT=:L, BEL_TOP=:T, BEL_COLOR=:C WHERE BEL_ZRID=:ID"),
            {{"M", aMap}, {"L", aLeft}, {"T", aTop}, {"C", aColor}, {"ID", vBell_ZRID}});
        zrPress(vBell.BEL_CHIP, vBell.BEL_KEY16);
        const qint64 vId = zrRows(QStringLiteral("SELECT MAX(CAL_ZRID) AS ID FROM T_DATE_LIST"))
                               .first()
                               .value(QStringLiteral("ID"))
                               .toLongLong();
        if (aStatus != QLatin1String("0"))
            zrExec(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS=:S, CAL_COMPLETE_TIME=:T WHERE CAL_ZRID=:ID"),
                   {{"S", aStatus}, {"T", zrNowText()}, {"ID", vId}});
        return vId;
    }

    // aCount open calls of new bells on aMap, written straight into the tables.
    void zrManyCalls(qint64 aMap, int aCount)
    {
        for (int i = 0; i < aCount; ++i) {
            ZRTestBellRow vBell;
            vBell.BEL_CHIP = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
            vBell.MAP_ZRID = aMap;
            vBell.BEL_LEFT = (i % 25) / 25.0;
            vBell.BEL_TOP = (i / 25) / 20.0;
            zrInsertTestBell(FConnection, vBell, ZRTestBellWrite::Plain);
            zrInsertCall(FConnection, 900000 + i, zrNowText(),
                         {{"CAL_BELL_CHIP", vBell.BEL_CHIP}, {"CAL_BELL_KEY16", vBell.BEL_KEY16}});
        }
    }

    // Three maps, a call on each wing and none in the day room, laid out.
    void zrTwoWingsAndADayRoom()
    {
        zrAddPlan(7, QStringLiteral("North Wing"));
        zrAddPlan(8, QStringLiteral("South Wing"));
        zrAddPlan(9, QStringLiteral("Day Room"));
        zrCall(7, 0.3, 0.3);
        zrCall(8, 0.6, 0.6);
        zrLayout();
    }

    void zrLayout()
    {
        FArea->oroutine_SetViewLayout(ZRClock::zrNow());
        FArea->zrReadCalls(ZRClock::zrNow());
    }
    void zrTick()
    {
        FClock.zrAdvanceSeconds(1);
        FArea->oroutine_FlashViewData(ZRClock::zrNow());
    }
    QString zrText(const QString &aName) const { return FArea->findChild<QLabel *>(aName)->text(); }
    QString zrStatusOf(qint64 aCAL_ZRID)
    {
        return zrRows(QStringLiteral("SELECT CAL_STATUS FROM T_DATE_LIST WHERE CAL_ZRID=:ID"), {{"ID", aCAL_ZRID}})
            .first()
            .value(QStringLiteral("CAL_STATUS"))
            .toString()
            .trimmed();
    }
    QStringList zrVisibleTabs() const
    {
        QStringList vTabs;
        for (int i = 0; i < FArea->zrMapPages()->count(); ++i) {
            if (FArea->zrMapPages()->isTabVisible(i))
                vTabs << FArea->zrMapPages()->tabText(i);
        }
        return vTabs;
    }
    QString zrActiveTab() const { return FArea->zrMapPages()->tabText(FArea->zrMapPages()->currentIndex()); }

    ZRMapViewSettings FMapSettings;
    std::unique_ptr<ZRMapCallArea> FArea;
    int FBells = 0;
};

} // namespace

class tst_views_map : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZR_REQUIRE_SERVER(); }
    void stripRotates_data();
    void stripRotates();
    void pauseHoldsTheIconsStep();
    void stripShowsTheCall();
    void unplacedCallHasNoIcon();
    void activePageFollowsTheStrip();
    void logRowChoosesItsMap();
    void doubleClickCompletesWithoutQuestion();
    void tickThatWroteRaisesTheEvent();
    void warningFlagFollowsTheIcons();
    void badMapPictures_data();
    void badMapPictures();
    void hugePictureIsRefusedFromItsHeader();
    void mapDeletedWhileShown();
    void positionOutsideTheMap();
    void iconSizeSettingsPlaceIconsAgain();
    void manyCallsOnOneMap();
};

void tst_views_map::stripRotates_data()
{
    // Steps: '.' a tick, 'c' a click on the shown map, 'r' a full read. After each step the
    // strip's position.
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("three icons") << 3 << QStringLiteral("....................")
                                 << QStringList{"1/3", "1/3", "1/3", "1/3", "2/3", "2/3", "2/3", "2/3", "2/3", "3/3",
                                                "3/3", "3/3", "3/3", "3/3", "1/3", "1/3", "1/3", "1/3", "1/3", "2/3"};
    QTest::newRow("a click pauses nine ticks, the tenth moves on")
        << 3 << QStringLiteral("..c..........")
        << QStringList{"1/3", "1/3", "1/3", "1/3", "1/3", "1/3", "1/3", "1/3", "1/3", "1/3", "1/3", "1/3", "2/3"};
    QTest::newRow("no icons") << 0 << QStringLiteral("......") << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("reads move on once between two ticks")
        << 3 << QStringLiteral("rr.r") << QStringList{"1/3", "1/3", "1/3", "2/3"};
}

void tst_views_map::stripRotates()
{
    QFETCH(int, calls);
    QFETCH(QString, steps);
    QFETCH(QStringList, shown);
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    for (int i = 0; i < calls; ++i)
        vF.zrCall(7, ZRTestFloorPlan::zrBed(i).x(), ZRTestFloorPlan::zrBed(i).y());
    vF.zrLayout();
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), calls ? QStringLiteral("1/%1").arg(calls) : "0");
    QStringList vSeen;
    for (const QChar vStep : steps) {
        if (vStep == QLatin1Char('c'))
            QTest::mouseClick(vF.FArea->zrMapPages()->currentWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        else if (vStep == QLatin1Char('r'))
            vF.FArea->zrReadCalls(ZRClock::zrNow());
        else
            vF.zrTick();
        vSeen << vF.zrText(QStringLiteral("pnl_IndexCount"));
    }
    QCOMPARE(vSeen, shown);
    if (calls == 0) {
        QCOMPARE(vF.zrText(QStringLiteral("lbl_DisplayCallTime")), QStringLiteral("--:--:--"));
        QCOMPARE(vF.zrText(QStringLiteral("lbl_DisplayDealingTime")), QStringLiteral("--:--:--"));
        QCOMPARE(vF.zrText(QStringLiteral("lbl_DisplayDisplay1")), QString());
        QCOMPARE(vF.zrText(QStringLiteral("lbl_DisplayDisplay2")), QString());
        QCOMPARE(vF.FArea->zrStrip()->zrLook().BarPosition, 0);
        QCOMPARE(vF.zrVisibleTabs(), QStringList{QStringLiteral("Default")});
    }
}

void tst_views_map::pauseHoldsTheIconsStep()
{
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    const qint64 vPending = vF.zrCall(7, 0.3, 0.3, QStringLiteral("3"));
    vF.zrLayout();
    QTest::mouseClick(vF.FArea->zrMapPages()->currentWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    for (int i = 0; i < 9; ++i) {
        vF.zrTick();
        QCOMPARE(vF.zrStatusOf(vPending), QStringLiteral("3"));
    }
    vF.zrTick();
    QCOMPARE(vF.zrStatusOf(vPending), QStringLiteral("2"));
}

void tst_views_map::stripShowsTheCall()
{
    ZRMapFixture vF;
    vF.FMapSettings.ColorFontUseBellSettingDisplay1 = true;
    vF.FMapSettings.ColorFontDisplay2 = QColor(0, 0, 128);
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    vF.zrCall(7, 0.3, 0.3, QStringLiteral("0"), QStringLiteral("clBlue"));
    const QString vCallTime = ZRClock::zrNow().toString(QStringLiteral("hh:mm:ss"));
    vF.zrLayout();
    for (int i = 0; i < 65; ++i)
        vF.FClock.zrAdvanceSeconds(1);
    vF.zrTick();
    QCOMPARE(vF.zrText(QStringLiteral("lbl_DisplayCallTime")), vCallTime);
    QCOMPARE(vF.zrText(QStringLiteral("lbl_DisplayDealingTime")), QStringLiteral("00:01:06"));
    QCOMPARE(vF.zrText(QStringLiteral("lbl_DisplayDisplay1")), QStringLiteral("Room 1"));
    QCOMPARE(vF.zrText(QStringLiteral("lbl_DisplayDisplay2")), QStringLiteral("Bed 1"));
    const auto *vDisplay1 = vF.FArea->findChild<QLabel *>(QStringLiteral("lbl_DisplayDisplay1"));
    const auto *vDisplay2 = vF.FArea->findChild<QLabel *>(QStringLiteral("lbl_DisplayDisplay2"));
    QCOMPARE(vDisplay1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(vDisplay2->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY2(vDisplay1->font().pixelSize() > 20, "the display text grows to its field");
    // The bar stands full at the dealing time.
    QCOMPARE(vF.FArea->zrStrip()->zrLook().BarPosition, 60);
}

void tst_views_map::unplacedCallHasNoIcon()
{
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    const qint64 vUnplaced = vF.zrCall(0, 0.0, 0.0);
    vF.zrLayout();
    QVERIFY(vF.FArea->olMapImage().isEmpty());
    QCOMPARE(vF.FArea->zrCalls().zrCount(), 1);
    QCOMPARE(vF.FArea->zrCalls().zrCall(0).CAL_ZRID, vUnplaced);
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("0"));
    QCOMPARE(vF.zrVisibleTabs(), QStringList{QStringLiteral("Default")});
}

void tst_views_map::activePageFollowsTheStrip()
{
    ZRMapFixture vF;
    vF.zrTwoWingsAndADayRoom();
    QCOMPARE(vF.zrVisibleTabs(), (QStringList{"Default", "North Wing", "South Wing"}));
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("North Wing"));
    for (int i = 0; i < 5; ++i)
        vF.zrTick();
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("2/2"));
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("South Wing"));
    // Each icon sits on its own map.
    QCOMPARE(vF.FArea->olMapImage().at(0)->parentWidget(), vF.FArea->zrMapPages()->widget(1));
    QCOMPARE(vF.FArea->olMapImage().at(1)->parentWidget(), vF.FArea->zrMapPages()->widget(2));
}

void tst_views_map::logRowChoosesItsMap()
{
    ZRMapFixture vF;
    vF.zrTwoWingsAndADayRoom();
    vF.FArea->zrShowMap(8);
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("South Wing"));
    vF.FArea->zrShowMap(9); // its tab is hidden: nothing changes
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("South Wing"));
    vF.FArea->zrShowMap(0);
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("Default"));
}

void tst_views_map::doubleClickCompletesWithoutQuestion()
{
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    const qint64 vCall = vF.zrCall(7, 0.3, 0.3);
    vF.zrLayout();
    QTest::mouseDClick(vF.FArea->olMapImage().first(), Qt::LeftButton);
    const QVariantMap vRow =
        vF.zrRows(QStringLiteral("SELECT * FROM T_DATE_LIST WHERE CAL_ZRID=:ID"), {{"ID", vCall}}).first();
    QCOMPARE(vRow.value(QStringLiteral("CAL_STATUS")).toString().trimmed(), QStringLiteral("5"));
    QCOMPARE(vRow.value(QStringLiteral("CAL_COMPLETE_MEMO")).toString(), QString());
}

void tst_views_map::tickThatWroteRaisesTheEvent()
{
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    const qint64 vCall = vF.zrCall(7, 0.3, 0.3);
    vF.zrLayout();
    vF.FConnection.zrRun(QStringLiteral("DELETE FROM TST_EVENT"));
    vF.zrTick();
    QCOMPARE(vF.zrEvents(), QStringList());
    vF.FClock.zrAdvanceSeconds(58);
    vF.zrTick();
    QCOMPARE(vF.zrStatusOf(vCall), QStringLiteral("3"));
    QVERIFY2(vF.zrEvents().contains(QStringLiteral("T_DATE_LIST_AIUD")), qPrintable(vF.zrEvents().join(',')));
}

void tst_views_map::warningFlagFollowsTheIcons()
{
    ZRMapFixture vF;
    vF.FSettings.GS_CallingType = QStringLiteral("cancel");
    vF.FSettings.GB_WarningSound = true;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    vF.zrCall(7, 0.3, 0.3);
    vF.zrLayout();
    QVERIFY(!vF.FArea->zrWarning());
    vF.FClock.zrAdvanceSeconds(59);
    vF.zrTick();
    QVERIFY(vF.FArea->zrWarning());
    QVERIFY(gWarningActive);
    // Paused: the flag stays as the last step left it.
    vF.FArea->zrPause();
    vF.zrTick();
    QVERIFY(vF.FArea->zrWarning());
    gWarningActive = false;
}

void tst_views_map::badMapPictures_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("shown");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not a picture") << QByteArray("PK\x03\x04 certainly no plan", 24) << false;
    QTest::newRow("truncated PNG") << ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan("Cut", 400, 300)).left(200)
                                   << false;
    QImage vHuge(8000, 6250, QImage::Format_RGB32); // 50 megapixels
    vHuge.fill(QColor(240, 240, 230));
    QTest::newRow("50 megapixels") << ZRTestFloorPlan::zrPng(vHuge) << true;
    // Refused from its header before anything is decoded.
    QTest::newRow("30000 x 30000 header") << ZRTestFloorPlan::zrHugePng(30000, 30000) << false;
}

void tst_views_map::badMapPictures()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, shown);
    ZRMapFixture vF;
    vF.zrAddMap(7, QStringLiteral("North Wing"), picture);
    vF.zrCall(7, 0.5, 0.5);
    vF.zrLayout();
    QCOMPARE(vF.FArea->olMapImage().size(), 1);
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("North Wing"));
    auto *vPage = static_cast<ZRMapPage *>(vF.FArea->zrMapPages()->currentWidget());
    QTRY_VERIFY(!vPage->zrIsDecoding());
    QCOMPARE(vPage->zrHasPicture(), shown);
    QVERIFY(vPage->zrPictureSize().width() <= ZRPictureDecoder::cMaxSide);
    QVERIFY(vPage->zrPictureSize().height() <= ZRPictureDecoder::cMaxSide);
    QVERIFY(vF.FArea->olMapImage().first()->isVisible());
}

void tst_views_map::hugePictureIsRefusedFromItsHeader()
{
    const QByteArray vPng = ZRTestFloorPlan::zrHugePng(30000, 30000);
    QCOMPARE(vPng.size() < 70000, true);
    QCOMPARE(ZRPictureDecoder::zrCheckHeader(vPng), QStringLiteral("the picture is 30000 x 30000 pixels, more than 64 "
                                                                   "megapixels"));
    const ZRPictureDecoder::ZRDecoded vDecoded = ZRPictureDecoder::zrDecode(vPng);
    QVERIFY(vDecoded.Image.isNull());
    QCOMPARE(vDecoded.Error, ZRPictureDecoder::zrCheckHeader(vPng));
    // Within the limit the same kind of file is decoded, reduced to the longest side kept.
    QCOMPARE(ZRPictureDecoder::zrCheckHeader(ZRTestFloorPlan::zrHugePng(8000, 6000)), QString());
}

void tst_views_map::mapDeletedWhileShown()
{
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    vF.zrCall(7, 0.3, 0.3);
    vF.zrLayout();
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("North Wing"));
    vF.zrExec(QStringLiteral("UPDATE T_BELL SET MAP_ZRID=0, BEL_LEFT=0, BEL_TOP=0 WHERE MAP_ZRID=7"));
    vF.zrExec(QStringLiteral("DELETE FROM T_MAP WHERE MAP_ZRID=7"));
    vF.zrLayout();
    QCOMPARE(vF.FArea->zrMapPages()->count(), 1);
    QVERIFY(vF.FArea->olMapImage().isEmpty());
    vF.zrTick();
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("0"));
    // Only the read without a layout: the icons of a map whose page is gone are not made.
    vF.zrAddPlan(8, QStringLiteral("South Wing"));
    vF.zrCall(8, 0.3, 0.3);
    vF.FArea->zrReadCalls(ZRClock::zrNow());
    QVERIFY(vF.FArea->olMapImage().isEmpty());
}

void tst_views_map::positionOutsideTheMap()
{
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    vF.zrCall(7, 5.0, -2.0);
    vF.zrLayout();
    const TBell *vIcon = vF.FArea->olMapImage().first();
    const QWidget *vPage = vIcon->parentWidget();
    QCOMPARE(vIcon->geometry().center().x() + 1, vPage->width() - vIcon->width() / 2 + vIcon->width() / 2);
    QCOMPARE(vIcon->y(), 3);
}

void tst_views_map::iconSizeSettingsPlaceIconsAgain()
{
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    vF.zrCall(7, 0.5, 0.5);
    vF.zrLayout();
    TBell *vIcon = vF.FArea->olMapImage().first();
    const QPoint vCentre = vIcon->geometry().center();
    vF.FMapSettings.BellImage = ZRBellImageSize{10.0, 16.0};
    vF.FArea->zrRelayoutIcons();
    const QSize vPage = vIcon->parentWidget()->size();
    QCOMPARE(vIcon->size(), QSize(qRound(vPage.width() * 0.1), qRound(vPage.height() * 0.16)));
    QVERIFY((vIcon->geometry().center() - vCentre).manhattanLength() <= 2);
    // A resized window keeps the icon on the same relative point.
    vF.FArea->resize(1600, 1000);
    QTRY_COMPARE(vIcon->size(),
                 QSize(qRound(vIcon->parentWidget()->width() * 0.1), qRound(vIcon->parentWidget()->height() * 0.16)));
    QVERIFY(qAbs(vIcon->geometry().center().x() - vIcon->parentWidget()->width() / 2) <= 1);
}

void tst_views_map::manyCallsOnOneMap()
{
    ZRMapFixture vF;
    vF.zrAddPlan(7, QStringLiteral("North Wing"));
    vF.zrManyCalls(7, 500);
    vF.zrLayout();
    QCOMPARE(vF.FArea->olMapImage().size(), 500);
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("1/500"));
    for (int i = 0; i < 5; ++i)
        vF.zrTick();
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("2/500"));
}

QTEST_MAIN(tst_views_map)
#include "tst_views_map.moc"
