#include "ZRTestFloorPlan.h"
#include "ZRTestPictures.h"
#include "ZRTestViewOpen.h"
#include "tst_engine_calls_fixture.h"

#include "common/ZRNotifier.h"
#include "fixtures/ZRTestUserConfig.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "views/TBell.h"
#include "views/Tf_MapCall.h"
#include "views/ZRMapCallArea.h"
#include "views/ZRViewReport.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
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
    // The show rebuilt the icons twice (layout and log) and moved on once.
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

QTEST_MAIN(tst_views_mapcall)
#include "tst_views_mapcall.moc"
