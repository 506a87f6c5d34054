#include "ZRTestFloorPlan.h"
#include "ZRTestPictures.h"
#include "ZRTestViewOpen.h"
#include "tst_engine_calls_fixture.h"

#include "common/ZRNotifier.h"
#include "fixtures/ZRTestUserConfig.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRDataModule.h"
#include "views/TBell.h"
#include "views/Tf_MapCall.h"
#include "views/ZRCallBlockFlash.h"
#include "views/ZRMapCallArea.h"
#include "views/ZRMapPage.h"
#include "views/ZRViewReport.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// One station with the map view open on a fresh database with two floor maps, a test clock and
// the headless notifier.
class ZRMapViewFixture
{
public:
    // aIconSize: the icon size settings of a stored CONFIG.ini, else a fresh installation's.
    explicit ZRMapViewFixture(bool aPictures = true, bool aIconSize = true)
    {
        FCalls.FClock.zrSet(QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)));
        FSettings.LoadSettings();
        FSettings.zrLoadUserSettings();
        FSettings.SetGS_UseMapView(QStringLiteral("1"));
        if (aIconSize) {
            FSettings.SetGD_BellImageWidth(5);
            FSettings.SetGD_BellImageHeight(8);
        }
        FCalls.FSettings.GS_UseMapView = QStringLiteral("1");
        ZRNotifier::zrSetInstance(&FNotifier);
        ZRViewReport::zrSetReporter(
            [this](const QString &, const QString &, const QString &aMessage) { FReports << aMessage; });
        if (aPictures)
            zrShipBellPictures(FCalls.FStation);
        for (const auto &[vId, vName] : {std::pair{7, "North Wing"}, std::pair{8, "South Wing"}})
            FCalls.zrExec(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (:ID, :N, :P)"),
                          {{"ID", vId},
                           {"N", QLatin1String(vName)},
                           {"P", ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan(QLatin1String(vName), 400, 250))}});
    }
    ~ZRMapViewFixture()
    {
        FCalls.FEngine->zrSetView(nullptr);
        FView.reset();
        ZRViewReport::zrSetReporter(nullptr);
        ZRNotifier::zrSetInstance(nullptr);
    }

    Tf_MapCall &zrOpen() { return zrOpenTestView(FView, FCalls, FSettings); }

    // A press of a new bell placed on aMap, then the change event as the alerter delivers it.
    void zrPress(qint64 aMap, double aLeft = 0.5, double aTop = 0.5)
    {
        ZRTestBell vBell;
        vBell.BEL_CHIP = QStringLiteral("E%1").arg(++FBells, 5, 10, QLatin1Char('0'));
        vBell.BEL_PC_DISPLAY1 = QStringLiteral("Room %1").arg(FBells);
        const qint64 vId = FCalls.zrAddBell(vBell);
        FCalls.zrExec(QStringLiteral("UPDATE T_BELL SET MAP_ZRID=:M, BEL_LEFT=:L, BEL_TOP=:T WHERE BEL_ZRID=:ID"),
                      {{"M", aMap}, {"L", aLeft}, {"T", aTop}, {"ID", vId}});
        FCalls.zrPress(vBell.BEL_CHIP, vBell.BEL_KEY16);
        if (FView)
            FView->zrOnCallsChanged();
    }

    void zrTick()
    {
        FCalls.FClock.zrAdvanceSeconds(1);
        FView->Timer_UpdateViewDataTimer();
    }

    // A bell of chip aChip (key 14) placed on aMap, without a call.
    void zrPlaceBell(const QString &aChip, qint64 aMap, double aLeft, double aTop)
    {
        ZRTestBell vBell;
        vBell.BEL_CHIP = aChip;
        vBell.BEL_PC_DISPLAY1 = aChip;
        const qint64 vId = FCalls.zrAddBell(vBell);
        FCalls.zrExec(QStringLiteral("UPDATE T_BELL SET MAP_ZRID=:M, BEL_LEFT=:L, BEL_TOP=:T WHERE BEL_ZRID=:ID"),
                      {{"M", aMap}, {"L", aLeft}, {"T", aTop}, {"ID", vId}});
    }
    qint64 zrLastCallOf(const QString &aChip)
    {
        return FCalls
            .zrRows(QStringLiteral("SELECT MAX(CAL_ZRID) AS ID FROM T_DATE_LIST WHERE CAL_BELL_CHIP=:C"),
                    {{"C", aChip}})
            .first()
            .value(QStringLiteral("ID"))
            .toLongLong();
    }

    void zrFollowOwnCommits() { ::zrFollowOwnCommits(FView, FCalls); }
    QString zrText(const QString &aLabel) const { return FView->findChild<QLabel *>(aLabel)->text(); }
    QTableView *zrLog() const { return FView->findChild<QTableView *>(QStringLiteral("dgrd_Log")); }
    QString zrActiveTab() const
    {
        const QTabWidget *vPages = FView->zrCallArea()->zrMapPages();
        return vPages->tabText(vPages->currentIndex());
    }

    ZRTestUserConfig FConfig;
    ZRCallFixture FCalls;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRHeadlessNotifier FNotifier;
    std::unique_ptr<Tf_MapCall> FView;
    QStringList FReports;
    int FBells = 0;
};

// What a person sees of a call area's maps: the tabs shown, every icon of every map in the order
// they lie (its call, place, picture and glow), and each floor map's pixels.
struct ZRMapShot
{
    QStringList Text;
    QList<QImage> Pages;

    // Each map as it shows when its tab is chosen (a page takes the area's size only then).
    static ZRMapShot zrOf(const ZRMapCallArea &aArea)
    {
        ZRMapShot vShot;
        QTabWidget *vPages = aArea.zrMapPages();
        const int vActive = vPages->currentIndex();
        for (int i = 0; i < vPages->count(); ++i) {
            if (!vPages->isTabVisible(i))
                continue;
            vPages->setCurrentIndex(i);
            QWidget *vPage = vPages->widget(i);
            vShot.Text << vPages->tabText(i);
            for (const QObject *vChild : vPage->children()) {
                const auto *vIcon = qobject_cast<const TBell *>(vChild);
                if (!vIcon || vIcon->isHidden())
                    continue;
                const QRect vAt = vIcon->geometry();
                vShot.Text << QStringLiteral("  %1 %2 %3,%4 %5x%6 %7 %8")
                                  .arg(vIcon->FCAL_ZRID())
                                  .arg(vIcon->FCAL_STATUS())
                                  .arg(vAt.x())
                                  .arg(vAt.y())
                                  .arg(vAt.width())
                                  .arg(vAt.height())
                                  .arg(vIcon->zrPicture().cacheKey())
                                  .arg(vIcon->zrHalo().name(QColor::HexArgb));
            }
            // The "Default" page shows the window behind it.
            if (static_cast<const ZRMapPage *>(vPage)->zrTag() != 0)
                vShot.Pages << vPage->grab().toImage();
        }
        vPages->setCurrentIndex(vActive);
        return vShot;
    }
};

// Counts the paints of the bell icons by their call.
class ZRPaintCounter : public QObject
{
public:
    explicit ZRPaintCounter(QMap<qint64, int> &aPaints)
        : FPaints(aPaints)
    {
    }

protected:
    bool eventFilter(QObject *aObject, QEvent *aEvent) override
    {
        if (aEvent->type() == QEvent::Paint)
            if (const auto *vIcon = qobject_cast<const TBell *>(aObject))
                ++FPaints[vIcon->FCAL_ZRID()];
        return false;
    }

private:
    QMap<qint64, int> &FPaints;
};

void zrWaitForPictures(const ZRMapCallArea &aArea)
{
    for (int i = 0; i < aArea.zrMapPages()->count(); ++i)
        QTRY_VERIFY(!static_cast<ZRMapPage *>(aArea.zrMapPages()->widget(i))->zrIsDecoding());
}

// The icons by call, and the calls they show.
QMap<qint64, QPair<QPointer<TBell>, QString>> zrIcons(const ZRMapCallArea &aArea)
{
    QMap<qint64, QPair<QPointer<TBell>, QString>> vIcons;
    for (TBell *vIcon : aArea.olMapImage()) {
        const ZRBellCall &vCall = vIcon->zrCall();
        vIcons.insert(vIcon->FCAL_ZRID(), {vIcon, QStringList{vCall.CAL_STATUS, vCall.CAL_DISPLAY1, vCall.CAL_CALL_TIME,
                                                              vCall.CAL_COMPLETE_TIME, QString::number(vCall.MAP_ZRID)}
                                                      .join(QLatin1Char('|'))});
    }
    return vIcons;
}

} // namespace

class tst_views_mapcall : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZR_REQUIRE_SERVER(); }
    void pressShowsIconOnItsMap();
    void unplacedCallInLogAndCountOnly();
    void logRowChoosesItsMap();
    void logClickPausesTheStrip();
    void iconSizeSettingsResizeIcons();
    void freshIconsReadFromAcrossTheRoom();
    void openCallIconsFlashWithTheBlocks();
    void logShowsTheCaptions();
    void missingPictureStillDrawsAndReportsOnce();
    void ownChangesShowWhatAFullReadShows_data();
    void ownChangesShowWhatAFullReadShows();
    void onlyTheChangedIconIsDrawnAgain();
};

void tst_views_mapcall::pressShowsIconOnItsMap()
{
    ZRMapViewFixture vF;
    Tf_MapCall &vView = vF.zrOpen();
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("0"));
    vF.zrPress(8, 0.25, 0.75);
    QCOMPARE(vView.olMapImage().size(), 1);
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("South Wing"));
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("1/1"));
    QCOMPARE(vF.zrText(QStringLiteral("lbl_CallCountCount")), QStringLiteral("1"));
    QCOMPARE(vView.zrCallsOnScreen().zrCount(), 1);
    const TBell *vIcon = vView.olMapImage().first();
    QVERIFY(vIcon->isVisible());
    const QSize vPage = vIcon->parentWidget()->size();
    QVERIFY(qAbs(vIcon->geometry().center().x() - vPage.width() / 4) <= 1);
    QVERIFY(qAbs(vIcon->geometry().center().y() - vPage.height() * 3 / 4) <= 1);
    // A double-click completes it; the next change event shows it pending.
    QTest::mouseDClick(vView.olMapImage().first(), Qt::LeftButton);
    vView.zrOnCallsChanged();
    QCOMPARE(vView.olMapImage().first()->FCAL_STATUS(), QStringLiteral("5"));
    QCOMPARE(vF.zrText(QStringLiteral("lbl_CallCountCount")), QStringLiteral("0"));
}

void tst_views_mapcall::unplacedCallInLogAndCountOnly()
{
    ZRMapViewFixture vF;
    Tf_MapCall &vView = vF.zrOpen();
    vF.zrPress(0);
    QVERIFY(vView.olMapImage().isEmpty());
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("0"));
    QCOMPARE(vF.zrText(QStringLiteral("lbl_CallCountCount")), QStringLiteral("1"));
    QCOMPARE(vF.zrLog()->model()->rowCount(), 1);
    QCOMPARE(vView.zrCallsOnScreen().zrCount(), 1);
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("Default"));
}

void tst_views_mapcall::logRowChoosesItsMap()
{
    ZRMapViewFixture vF;
    vF.zrPress(7);
    vF.zrPress(8);
    vF.zrOpen();
    // Newest first: row 0 is the South Wing call, row 1 the North Wing call.
    QTableView *vLog = vF.zrLog();
    vLog->setCurrentIndex(vLog->model()->index(1, 0));
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("North Wing"));
    vLog->setCurrentIndex(vLog->model()->index(0, 0));
    QCOMPARE(vF.zrActiveTab(), QStringLiteral("South Wing"));
}

void tst_views_mapcall::logClickPausesTheStrip()
{
    ZRMapViewFixture vF;
    vF.zrPress(7);
    vF.zrPress(8);
    vF.zrOpen();
    // The show read the calls twice (layout and log) and moved on once.
    const QString vShown = vF.zrText(QStringLiteral("pnl_IndexCount"));
    QCOMPARE(vShown, QStringLiteral("1/2"));
    QTableView *vLog = vF.zrLog();
    int vColumn = 0;
    while (vLog->isColumnHidden(vColumn))
        ++vColumn;
    const QRect vCell = vLog->visualRect(vLog->model()->index(0, vColumn));
    QTest::mouseClick(vLog->viewport(), Qt::LeftButton, Qt::NoModifier, vCell.center());
    for (int i = 0; i < 9; ++i) {
        vF.zrTick();
        QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), vShown);
    }
    vF.zrTick();
    QCOMPARE(vF.zrText(QStringLiteral("pnl_IndexCount")), QStringLiteral("2/2"));
}

void tst_views_mapcall::iconSizeSettingsResizeIcons()
{
    ZRMapViewFixture vF;
    vF.zrPress(7);
    Tf_MapCall &vView = vF.zrOpen();
    const TBell *vIcon = vView.olMapImage().first();
    const QSize vPage = vIcon->parentWidget()->size();
    QCOMPARE(vIcon->width(), qRound(vPage.width() * 0.05));
    vF.FSettings.SetGD_BellImageWidth(10);
    QCOMPARE(vIcon->width(), qRound(vPage.width() * 0.10));
    vF.FSettings.SetGD_BellImageHeight(0.2); // below 1 becomes 1
    QCOMPARE(vIcon->height(), qRound(vPage.height() * 0.01));
}

void tst_views_mapcall::freshIconsReadFromAcrossTheRoom()
{
    ZRMapViewFixture vF(true, false);
    vF.zrPress(7, 0.25, 0.75);
    Tf_MapCall &vView = vF.zrOpen();
    vView.resize(1920, 1080);
    const TBell *vIcon = vView.olMapImage().first();
    const QWidget *vPage = vIcon->parentWidget();
    // The page is the map's room between the log and the charts, most of the width.
    QTRY_VERIFY(vPage->width() > 1000);
    QTRY_VERIFY2(vIcon->width() >= 48, qPrintable(QString::number(vIcon->width())));
    QVERIFY(vIcon->height() >= 48);
    // Centred on its place of the plan.
    QVERIFY(qAbs(vIcon->geometry().center().x() - vPage->width() * 0.25) <= 1);
    QVERIFY(qAbs(vIcon->geometry().center().y() - vPage->height() * 0.75) <= 1);
}

void tst_views_mapcall::openCallIconsFlashWithTheBlocks()
{
    ZRMapViewFixture vF;
    vF.zrPress(7);
    Tf_MapCall &vView = vF.zrOpen();
    TBell *vIcon = vView.olMapImage().first();
    QList<QImage> vSeen;
    for (int i = 0; i < 3; ++i) {
        vF.zrTick();
        vSeen << vIcon->grab().toImage();
    }
    // Lit, dark, lit: the one-second phase of the call blocks.
    QVERIFY(vSeen.at(0) != vSeen.at(1));
    QCOMPARE(vSeen.at(0), vSeen.at(2));
}

// The map view reads its log before its grid is set up; the captions are the base view's.
void tst_views_mapcall::logShowsTheCaptions()
{
    ZRMapViewFixture vF;
    vF.zrPress(7);
    Tf_MapCall &vView = vF.zrOpen();
    Q_UNUSED(vView);
    QStringList vCaptions;
    QTableView *vLog = vF.zrLog();
    for (int i = 0; i < vLog->model()->columnCount(); ++i) {
        const int vLogical = vLog->horizontalHeader()->logicalIndex(i);
        if (!vLog->isColumnHidden(vLogical))
            vCaptions << vLog->model()->headerData(vLogical, Qt::Horizontal).toString();
    }
    QCOMPARE(vCaptions,
             (QStringList{QStringLiteral("DISPLAY"), QStringLiteral("CALL TIME"), QStringLiteral("RESPONSE TIME"),
                          QStringLiteral("MEMO"), QStringLiteral("RESPONSE INFO")}));
}

void tst_views_mapcall::missingPictureStillDrawsAndReportsOnce()
{
    ZRMapViewFixture vF(false);
    vF.zrPress(7, 0.3, 0.3);
    vF.zrPress(7, 0.6, 0.6);
    Tf_MapCall &vView = vF.zrOpen();
    vF.zrPress(8);
    QCOMPARE(vView.olMapImage().size(), 3);
    for (const TBell *vIcon : vView.olMapImage())
        QVERIFY(!vIcon->zrPicture().isNull());
    QCOMPARE(vF.FReports.size(), 1);
    QVERIFY2(vF.FReports.first().contains(QStringLiteral("image/call.gif")), qPrintable(vF.FReports.first()));
}

void tst_views_mapcall::ownChangesShowWhatAFullReadShows_data()
{
    QTest::addColumn<QStringList>("actions");
    // "press <chip>": key 14 of that bell; "complete <chip>": its last call by mouse; "tick": a
    // second passes; "moved <chip> <map> <left> <top>": the bell placed there, then pressed. B1 to B3 stand apart on
    // the North Wing, S1 on the South Wing, C01 to C12 crowd one spot of the North Wing, more than fit there side by
    // side.
    QTest::newRow("new calls") << QStringList{"press B1", "press B2", "press B3"};
    QTest::newRow("recall") << QStringList{"press B1", "press B2", "tick", "press B1", "tick", "press B2"};
    QTest::newRow("completion") << QStringList{"press B1", "press B2", "complete B1", "tick", "tick",    "tick",
                                               "tick",     "tick",     "tick",        "tick", "press B3"};
    QTest::newRow("a call on another map page")
        << QStringList{"press B1", "press S1", "tick", "press B2", "complete S1", "tick", "tick", "press S1"};
    // The older call's icon lies under the newer one it now covers.
    QTest::newRow("a bell moved under another's icon")
        << QStringList{"press B1", "press S1", "moved B1 8 0.41 0.61", "tick", "press S1"};
    QStringList vCrowd;
    for (int i = 1; i <= 12; ++i)
        vCrowd << QStringLiteral("press C%1").arg(i, 2, 10, QLatin1Char('0'));
    vCrowd << "tick"
           << "complete C05"
           << "press C05"
           << "press C03"
           << "tick"
           << "complete C12";
    QTest::newRow("more calls than fit") << vCrowd;
}

void tst_views_mapcall::ownChangesShowWhatAFullReadShows()
{
    QFETCH(QStringList, actions);
    ZRMapViewFixture vF;
    vF.FCalls.FSettings.GI_SecondsCountDown_CancelDelay = 4;
    vF.zrPlaceBell(QStringLiteral("B1"), 7, 0.2, 0.2);
    vF.zrPlaceBell(QStringLiteral("B2"), 7, 0.5, 0.5);
    vF.zrPlaceBell(QStringLiteral("B3"), 7, 0.8, 0.8);
    vF.zrPlaceBell(QStringLiteral("S1"), 8, 0.4, 0.6);
    for (int i = 1; i <= 12; ++i)
        vF.zrPlaceBell(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), 7, 0.6 + i * 0.004, 0.3 + i * 0.003);
    Tf_MapCall &vView = vF.zrOpen();
    vF.zrFollowOwnCommits();
    zrWaitForPictures(*vView.zrCallArea());
    bool vTicked = false;
    for (const QString &vAction : actions) {
        const auto vBefore = zrIcons(*vView.zrCallArea());
        const QStringList vWords = vAction.split(QLatin1Char(' '));
        if (vWords.at(0) == QLatin1String("press")) {
            vF.FCalls.zrPress(vWords.at(1), QStringLiteral("14"));
        } else if (vWords.at(0) == QLatin1String("moved")) {
            vF.FCalls.zrExec(QStringLiteral("UPDATE T_BELL SET MAP_ZRID=:M, BEL_LEFT=:L, BEL_TOP=:T WHERE BEL_CHIP=:C"),
                             {{"M", vWords.at(2)},
                              {"L", vWords.at(3).toDouble()},
                              {"T", vWords.at(4).toDouble()},
                              {"C", vWords.at(1)}});
            vF.FCalls.zrPress(vWords.at(1), QStringLiteral("14"));
        } else if (vWords.at(0) == QLatin1String("complete")) {
            vF.FCalls.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vF.zrLastCallOf(vWords.at(1)),
                                                                    QString());
        } else {
            vF.zrTick();
            vTicked = true;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An icon whose call stayed is the same icon.
        const auto vAfter = zrIcons(*vView.zrCallArea());
        for (auto vAt = vAfter.cbegin(); vAt != vAfter.cend(); ++vAt) {
            if (vBefore.contains(vAt.key()) && vBefore.value(vAt.key()).second == vAt.value().second)
                QVERIFY2(vBefore.value(vAt.key()).first == vAt.value().first,
                         qPrintable(vAction + QStringLiteral(": icon of ") + QString::number(vAt.key())));
        }
        const ZRMapShot vByRows = ZRMapShot::zrOf(*vView.zrCallArea());

        // The full read of another station's change shows the same maps and makes no icon again
        // (the strip may move on: a read moves it once between two ticks).
        vView.zrOnCallsChanged();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ZRMapShot::zrOf(*vView.zrCallArea()).Text, vByRows.Text);
        QVERIFY2(ZRMapShot::zrOf(*vView.zrCallArea()).Pages == vByRows.Pages, qPrintable(vAction));
        QCOMPARE(zrIcons(*vView.zrCallArea()), vAfter);

        // And so does a call area that reads everything for the first time, in the same phase.
        const ZRSettings &vSettings = vF.FSettings;
        ZRMapCallArea vFresh(vF.FCalls.FConnection, *vF.FCalls.FEngine,
                             [&vSettings] { return ZRMapViewSettings::zrFrom(vSettings); });
        vFresh.setFont(vView.zrCallArea()->font());
        vFresh.resize(vView.zrCallArea()->size());
        vFresh.show();
        vFresh.oroutine_SetViewLayout(ZRClock::zrNow());
        vFresh.zrReadCalls(ZRClock::zrNow());
        zrWaitForPictures(vFresh);
        // Pages of the same size: the window's fonts may give its strip another height.
        const QSize vPage = vView.zrCallArea()->zrMapPages()->currentWidget()->size();
        QTRY_COMPARE(vFresh.zrMapPages()->currentWidget()->width(), vPage.width());
        vFresh.resize(vFresh.width(),
                      vFresh.height() + vPage.height() - vFresh.zrMapPages()->currentWidget()->height());
        QTRY_COMPARE(vFresh.zrMapPages()->currentWidget()->size(), vPage);
        const bool vOdd = vTicked && ZRCallBlockFlash::zrIsOddPhase(vView.zrTickNow());
        for (TBell *vIcon : vFresh.olMapImage())
            vIcon->zrFlash(vOdd);
        const ZRMapShot vFull = ZRMapShot::zrOf(vFresh);
        QCOMPARE(vByRows.Text, vFull.Text);
        QVERIFY2(vByRows.Pages == vFull.Pages, qPrintable(vAction));
    }
    QVERIFY(!vView.olMapImage().isEmpty());
}

void tst_views_mapcall::onlyTheChangedIconIsDrawnAgain()
{
    ZRMapViewFixture vF;
    for (int i = 1; i <= 4; ++i)
        vF.zrPlaceBell(QStringLiteral("B%1").arg(i), 7, 0.2 * i, 0.2 * i);
    for (int i = 1; i <= 3; ++i)
        vF.FCalls.zrPress(QStringLiteral("B%1").arg(i), QStringLiteral("14"));
    Tf_MapCall &vView = vF.zrOpen();
    vF.zrFollowOwnCommits();
    QTRY_VERIFY(vView.olMapImage().first()->isVisible());
    QMap<qint64, int> vPaints;
    ZRPaintCounter vCounter(vPaints);
    qApp->installEventFilter(&vCounter);
    const auto zrStep = [&](const std::function<void()> &aStep) {
        QCoreApplication::processEvents();
        vPaints.clear();
        aStep();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return vPaints;
    };
    const qint64 vFirst = vView.olMapImage().at(0)->FCAL_ZRID();
    const qint64 vSecond = vView.olMapImage().at(1)->FCAL_ZRID();
    // A recall: the icon looks the same, nothing is drawn.
    QCOMPARE(zrStep([&] { vF.FCalls.zrPress(QStringLiteral("B1"), QStringLiteral("14")); }), (QMap<qint64, int>{}));
    // A completion: its icon shows the cancel picture.
    const auto vCompleted =
        zrStep([&] { vF.FCalls.FEngine->zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vSecond, QString()); });
    QCOMPARE(vCompleted.keys(), QList<qint64>{vSecond});
    // A new call: only its own icon is drawn.
    const auto vNew = zrStep([&] { vF.FCalls.zrPress(QStringLiteral("B4"), QStringLiteral("14")); });
    QCOMPARE(vNew.keys(), QList<qint64>{vF.zrLastCallOf(QStringLiteral("B4"))});
    QVERIFY(!vNew.contains(vFirst));
    qApp->removeEventFilter(&vCounter);
}

QTEST_MAIN(tst_views_mapcall)
#include "tst_views_mapcall.moc"
