// The "Map" tab of the device screen on a real database, as a technician uses it.
#include "ZRTestFloorPlan.h"
#include "ZRTestPictures.h"
#include "fixtures/ZRTestUserConfig.h"
#include "tst_engine_calls_fixture.h"

#include "common/ZRNotifier.h"
#include "devices/Tf_Bell.h"
#include "devices/ZRMapPanel.h"
#include "devices/ZRMapTab.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRDataSet.h"
#include "views/TBellBase.h"
#include "views/Tf_MapCall.h"
#include "views/ZRMapCallArea.h"
#include "views/ZRViewReport.h"

#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// One station's device screen on the call engine's fresh database, with the bell pictures
// shipped, the map view switched on and every message kept.
struct ZRMapFixture
{
    ZRMapFixture()
    {
        ZRNotifier::zrSetInstance(&FNotifier);
        ZRViewReport::zrSetReporter(
            [this](const QString &, const QString &, const QString &aMessage) { FReports << aMessage; });
        zrShipBellPictures(FCalls.FStation);
        FSettings.LoadSettings();
        FSettings.zrLoadUserSettings();
        FSettings.SetGS_UseMapView(QStringLiteral("1"));
        FCalls.FSettings.GS_UseMapView = QStringLiteral("1");
    }
    ~ZRMapFixture()
    {
        delete FScreen;
        if (FView)
            FCalls.FEngine->zrSetView(nullptr);
        FView.reset();
        ZRViewReport::zrSetReporter(nullptr);
        ZRNotifier::zrSetInstance(nullptr);
    }

    qint64 zrAddMap(const QString &aName, bool aPicture = true)
    {
        const qint64 vId = FCalls.FConnection.NextId(QStringLiteral("GEN_COMMON8"));
        FCalls.zrExec(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (:ID, :N, :P)"),
                      {{QStringLiteral("ID"), vId},
                       {QStringLiteral("N"), aName},
                       {QStringLiteral("P"),
                        aPicture ? ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan(aName, 400, 250)) : QVariant()}});
        return vId;
    }
    // A call key (or, with aKey16 "24", its cancel key) of a bell of its own, on aMap.
    qint64 zrAddBell(qint64 aMap = 0, double aLeft = 0, double aTop = 0, const QString &aKey = QStringLiteral("1"),
                     const QString &aKey16 = QStringLiteral("14"))
    {
        ZRTestBell vBell;
        vBell.BEL_CHIP = QStringLiteral("B%1").arg(++FBells, 5, 10, QLatin1Char('0'));
        vBell.BEL_KEY = aKey;
        vBell.BEL_KEY16 = aKey16;
        vBell.BEL_TYPE = aKey == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
        vBell.BEL_PC_DISPLAY1 = QStringLiteral("Room %1").arg(FBells);
        vBell.BEL_PC_DISPLAY2 = QStringLiteral("bed 1");
        const qint64 vId = FCalls.zrAddBell(vBell);
        FCalls.zrExec(QStringLiteral("UPDATE T_BELL SET MAP_ZRID=:M, BEL_LEFT=:L, BEL_TOP=:T WHERE BEL_ZRID=:ID"),
                      {{QStringLiteral("M"), aMap},
                       {QStringLiteral("L"), aLeft},
                       {QStringLiteral("T"), aTop},
                       {QStringLiteral("ID"), vId}});
        return vId;
    }
    // The screen on its map tab.
    ZRMapTab &zrOpen()
    {
        FScreen = new Tf_Bell({FCalls.FConnection, FSettings});
        FScreen->setAttribute(Qt::WA_DeleteOnClose, false);
        FScreen->resize(1380, 720);
        FScreen->show();
        auto *vPages = FScreen->findChild<QTabWidget *>(QStringLiteral("pc_Bell"));
        vPages->setCurrentIndex(vPages->indexOf(FScreen->zrMapTab()));
        ZRMapTab &vTab = zrTab();
        vTab.zrSetPictureFileChooser([this](QWidget *) { return FChosenFile; });
        zrSettle();
        return vTab;
    }
    // The shown map's picture decodes on a worker: what a person sees once it is there.
    void zrSettle() const
    {
        if (!QTest::qWaitFor([this] { return !zrTab().zrIsDecoding(); }, 20000))
            qWarning("the map picture was not decoded in time");
    }
    ZRMapTab &zrTab() const { return *FScreen->findChild<ZRMapTab *>(); }
    QTableView *zrGrid(const char *aName) const { return FScreen->findChild<QTableView *>(QLatin1String(aName)); }
    ZRMapPanel *zrPicture() const { return FScreen->findChild<ZRMapPanel *>(QStringLiteral("img_Map")); }
    QList<TBellWithCaption *> zrIcons() const
    {
        QList<TBellWithCaption *> vShown;
        for (TBellWithCaption *vIcon : zrPicture()->findChildren<TBellWithCaption *>())
            if (vIcon->isVisible() && zrPicture()->rect().intersects(vIcon->geometry()))
                vShown << vIcon;
        return vShown;
    }
    QPushButton *zrButton(const char *aName) const { return FScreen->findChild<QPushButton *>(QLatin1String(aName)); }
    void zrClick(const char *aName) const
    {
        QPushButton *vButton = zrButton(aName);
        QVERIFY2(vButton && vButton->isEnabled(), aName);
        QTest::mouseClick(vButton, Qt::LeftButton);
        zrSettle();
    }
    // A click on the row of aGrid whose aField is aValue.
    void zrClickRow(const char *aGrid, const QString &aField, const QVariant &aValue, bool aDouble = false) const
    {
        QTableView *vGrid = zrGrid(aGrid);
        const ZRDataSet &vData =
            QLatin1String(aGrid) == QLatin1String("dgrd_Map") ? zrTab().zrMaps() : zrTab().zrPlacedBells();
        int vRow = -1;
        for (int i = 0; i < vData.rowCount(); ++i)
            if (vData.zrValue(i, aField) == aValue)
                vRow = i;
        QVERIFY2(vRow >= 0, qPrintable(aValue.toString()));
        const QPoint vAt = vGrid->visualRect(vGrid->model()->index(vRow, 1)).center();
        QTest::mouseClick(vGrid->viewport(), Qt::LeftButton, {}, vAt);
        if (aDouble)
            QTest::mouseDClick(vGrid->viewport(), Qt::LeftButton, {}, vAt);
        zrSettle();
    }
    // An icon of aBell dropped on the picture at aPos.
    void zrDrop(qint64 aBell, const QPoint &aPos) const
    {
        QMimeData vData;
        vData.setData(TBellWithCaption::zrMimeType(), QByteArray::number(aBell));
        QDragEnterEvent vEnter(aPos, Qt::MoveAction, &vData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zrPicture(), &vEnter);
        QDropEvent vDrop(QPointF(aPos), Qt::MoveAction, &vData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zrPicture(), &vDrop);
    }
    QVariantMap zrStoredBell(qint64 aBell)
    {
        return FCalls
            .zrRows(QStringLiteral("SELECT MAP_ZRID, BEL_LEFT, BEL_TOP FROM T_BELL WHERE BEL_ZRID=:ID"),
                    {{QStringLiteral("ID"), aBell}})
            .value(0);
    }
    QString zrPlanFile(const QString &aName, const QByteArray &aBytes) const
    {
        const QString vFile = FCalls.FStation.zrFile(aName);
        QFile vOut(vFile);
        if (vOut.open(QIODevice::WriteOnly))
            vOut.write(aBytes);
        return vFile;
    }

    ZRTestUserConfig FConfig;
    ZRCallFixture FCalls;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRHeadlessNotifier FNotifier;
    QStringList FReports;
    QString FChosenFile;
    Tf_Bell *FScreen = nullptr;
    std::unique_ptr<Tf_MapCall> FView;
    int FBells = 0;
};

} // namespace

class tst_devices_map : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void init() { F = std::make_unique<ZRMapFixture>(); }
    void cleanup() { F.reset(); }

    void iconOnlyOnPicture_data();
    void iconOnlyOnPicture();
    void dropIsClamped_data();
    void dropIsClamped();
    void deletedMapLeavesBellsOnMapZero();
    void doubleClickFromAnotherMapResetsPlace();
    void newMapIsNamedById();
    void saveRaisesEventForMapView();
    void takenNameIsNamed();
    void conflictOfAnotherStationKeepsEdits();
    void twoStationsPlaceOneBell_data();
    void twoStationsPlaceOneBell();
    void notAPictureLeavesMap();
    void deepPngIsStoredAtEightBits();
    void bellListIsReadWhenTheTabIsShown();
    void clickBesideAnIconKeepsThePlan();
    void largePlanIsStoredAsGiven();
    void hugePlanIsRefusedFromItsHeader();
    void mapListHoldsWhileBellsCached();
    void buttons_data();
    void buttons();

private:
    std::unique_ptr<ZRMapFixture> F;
};

void tst_devices_map::iconOnlyOnPicture_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("icons");
    QTest::newRow("plan") << true << 1;
    QTest::newRow("no picture") << false << 0;
}

void tst_devices_map::iconOnlyOnPicture()
{
    QFETCH(bool, picture);
    QFETCH(int, icons);
    const qint64 vMap = F->zrAddMap(QStringLiteral("North"), picture);
    const qint64 vBell = F->zrAddBell(vMap, 0.5, 0.5);
    F->zrOpen();
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell);
    QCOMPARE(F->zrPicture()->zrHasPicture(), picture);
    QCOMPARE(F->zrIcons().size(), icons);
    QCOMPARE(F->zrTab().olMapBell().size(), icons);
    if (icons) {
        // Centred on the bell's place, in the screen's icon size.
        const QSize vPanel = F->zrPicture()->size();
        const QRect vIcon = F->zrIcons().at(0)->geometry();
        QVERIFY(qAbs(vIcon.center().x() - vPanel.width() / 2) <= 1);
        QVERIFY(qAbs(vIcon.center().y() - vPanel.height() / 2) <= 1);
        QCOMPARE(vIcon.width(), qRound(vPanel.width() * TBellWithCaption::cWidth));
    }
}

void tst_devices_map::dropIsClamped_data()
{
    QTest::addColumn<QPointF>("at"); // fractions of the picture
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::newRow("inside") << QPointF(0.25, 0.75) << 0.25 << 0.75;
    QTest::newRow("beyond the right edge") << QPointF(1.4, 0.5) << 1.0 << 0.5;
    QTest::newRow("below the bottom") << QPointF(0.5, 3.0) << 0.5 << 1.0;
    QTest::newRow("left of the picture") << QPointF(-0.2, 0.5) << 0.0 << 0.5;
    QTest::newRow("above the picture") << QPointF(0.5, -5.0) << 0.5 << 0.0;
}

void tst_devices_map::dropIsClamped()
{
    QFETCH(QPointF, at);
    QFETCH(double, left);
    QFETCH(double, top);
    const qint64 vMap = F->zrAddMap(QStringLiteral("North"));
    const qint64 vBell = F->zrAddBell(vMap, 0.5, 0.5);
    F->zrOpen();
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell);
    F->zrClick("btn_EditMap");
    const QSize vSize = F->zrPicture()->size();
    F->zrDrop(vBell, QPoint(qRound(at.x() * vSize.width()), qRound(at.y() * vSize.height())));
    F->zrClick("btn_SaveMap");
    QVERIFY2(F->FNotifier.zrShowingMessages().isEmpty(), qPrintable(F->FNotifier.zrShowingMessages().join('|')));
    const QVariantMap vStored = F->zrStoredBell(vBell);
    QVERIFY(qAbs(vStored.value(QStringLiteral("BEL_LEFT")).toDouble() - left) < 0.01);
    QVERIFY(qAbs(vStored.value(QStringLiteral("BEL_TOP")).toDouble() - top) < 0.01);
    QCOMPARE(vStored.value(QStringLiteral("MAP_ZRID")).toLongLong(), vMap);
}

void tst_devices_map::deletedMapLeavesBellsOnMapZero()
{
    const qint64 vMap = F->zrAddMap(QStringLiteral("North"));
    const qint64 vKept = F->zrAddMap(QStringLiteral("South"));
    const qint64 vCall = F->zrAddBell(vMap, 0.3, 0.6);
    const qint64 vCancel = F->zrAddBell(vMap, 0.7, 0.2, QStringLiteral("2"), QStringLiteral("24"));
    const qint64 vOther = F->zrAddBell(vKept, 0.4, 0.4);
    F->zrOpen();
    F->zrClickRow("dgrd_Map", QStringLiteral("MAP_ZRID"), vMap);
    F->zrClick("btn_EditMap");
    // Asked first: No keeps the map.
    F->FNotifier.zrQueueAnswer({false, {}});
    F->zrClick("btn_DeleteMap");
    QVERIFY(!F->zrTab().zrMaps().zrHasChanges());
    F->FNotifier.zrQueueAnswer({true, {}});
    F->zrClick("btn_DeleteMap");
    F->zrClick("btn_SaveMap");
    QVERIFY2(F->FNotifier.zrShowingMessages().isEmpty(), qPrintable(F->FNotifier.zrShowingMessages().join('|')));
    // The cancel key is not in the bell list; the database takes it off the map as well.
    for (const qint64 vBell : {vCall, vCancel}) {
        const QVariantMap vStored = F->zrStoredBell(vBell);
        QCOMPARE(vStored.value(QStringLiteral("MAP_ZRID")).toLongLong(), 0);
        QCOMPARE(vStored.value(QStringLiteral("BEL_LEFT")).toDouble(), 0.0);
        QCOMPARE(vStored.value(QStringLiteral("BEL_TOP")).toDouble(), 0.0);
    }
    QCOMPARE(F->zrStoredBell(vOther).value(QStringLiteral("MAP_ZRID")).toLongLong(), vKept);
    QCOMPARE(F->FCalls.zrCount(QStringLiteral("T_MAP")), 2); // row 0 and "South"
    QCOMPARE(F->zrGrid("dgrd_Map")->model()->rowCount(), 1);
}

void tst_devices_map::doubleClickFromAnotherMapResetsPlace()
{
    const qint64 vFrom = F->zrAddMap(QStringLiteral("North"));
    const qint64 vTo = F->zrAddMap(QStringLiteral("South"));
    const qint64 vBell = F->zrAddBell(vFrom, 0.8, 0.7);
    F->zrOpen();
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell);
    QCOMPARE(F->zrTab().zrMaps().zrValue(F->zrTab().zrMaps().zrCurrentRow(), QStringLiteral("MAP_ZRID")).toLongLong(),
             vFrom);
    F->zrClickRow("dgrd_Map", QStringLiteral("MAP_ZRID"), vTo);
    QCOMPARE(F->zrIcons().size(), 0); // the bell is not on this map yet
    F->zrClick("btn_EditMap");
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell, true);
    const ZRDataSet &vBells = F->zrTab().zrPlacedBells();
    const int vRow = vBells.zrCurrentRow();
    QCOMPARE(vBells.zrValue(vRow, QStringLiteral("MAP_ZRID")).toLongLong(), vTo);
    QCOMPARE(vBells.zrValue(vRow, QStringLiteral("MAP_NAME")).toString(), QStringLiteral("South"));
    QCOMPARE(vBells.zrValue(vRow, QStringLiteral("BEL_LEFT")).toDouble(), 0.0);
    QCOMPARE(vBells.zrValue(vRow, QStringLiteral("BEL_TOP")).toDouble(), 0.0);
    // At the top left corner of the new map, ready to be dragged.
    QCOMPARE(F->zrIcons().size(), 1);
    QCOMPARE(F->zrIcons().at(0)->pos(), QPoint(3, 3));
}

void tst_devices_map::newMapIsNamedById()
{
    F->zrOpen();
    F->zrClick("btn_AddMap");
    const ZRDataSet &vMaps = F->zrTab().zrMaps();
    const qint64 vId = vMaps.zrValue(vMaps.zrCurrentRow(), QStringLiteral("MAP_ZRID")).toLongLong();
    QCOMPARE(vId, F->FCalls.zrRows(QStringLiteral("SELECT GEN_ID(GEN_COMMON8, 0) AS ID FROM RDB$DATABASE"))
                      .value(0)
                      .value(QStringLiteral("ID"))
                      .toLongLong());
    QTableView *vGrid = F->zrGrid("dgrd_Map");
    QCOMPARE(vGrid->model()->index(vGrid->currentIndex().row(), 1).data().toString(),
             QStringLiteral("Map Name ") + QString::number(vId));
    QCOMPARE(F->FScreen->zrMapEditMode(), Tf_Bell::cEdit);
    QCOMPARE(F->FCalls.zrCount(QStringLiteral("T_MAP")), 1); // cached until Save
}

void tst_devices_map::saveRaisesEventForMapView()
{
    const qint64 vBell = F->zrAddBell();
    F->zrOpen();
    F->zrClick("btn_AddMap");
    const QByteArray vPlan = ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan(QStringLiteral("East"), 640, 400));
    F->FChosenFile = F->zrPlanFile(QStringLiteral("east.png"), vPlan);
    QTest::mouseClick(F->zrPicture(), Qt::LeftButton, {}, F->zrPicture()->rect().center());
    F->zrSettle();
    QVERIFY(F->zrPicture()->zrHasPicture());
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell, true);
    F->zrDrop(vBell, QPoint(F->zrPicture()->width() / 2, F->zrPicture()->height() / 4));
    F->zrClick("btn_SaveMap");
    QVERIFY2(F->FNotifier.zrShowingMessages().isEmpty(), qPrintable(F->FNotifier.zrShowingMessages().join('|')));
    QVERIFY(F->FCalls.zrEvents().contains(QStringLiteral("T_MAP_AIUD")));
    const QVariantMap vMap = F->FCalls.zrRows(QStringLiteral("SELECT * FROM T_MAP WHERE MAP_ZRID <> 0")).value(0);
    QCOMPARE(vMap.value(QStringLiteral("MAP_IMAGE")).toByteArray(), vPlan); // the file's own bytes
    QCOMPARE(F->FScreen->zrMapEditMode(), Tf_Bell::cBrowse);

    // The map view lays its pages out again on the event and finds the new map.
    F->FView = std::make_unique<Tf_MapCall>(ZRCallViewParts{F->FCalls.FConnection, F->FSettings, *F->FCalls.FEngine});
    F->FCalls.FEngine->zrSetView(F->FView.get());
    F->FView->oroutine_SetViewLayout();
    const QTabWidget *vPages = F->FView->zrCallArea()->zrMapPages();
    QStringList vTabs;
    for (int i = 0; i < vPages->count(); ++i)
        vTabs << vPages->tabText(i);
    QVERIFY2(vTabs.contains(vMap.value(QStringLiteral("MAP_NAME")).toString()), qPrintable(vTabs.join('|')));
    const QVariantMap vStored = F->zrStoredBell(vBell);
    QCOMPARE(vStored.value(QStringLiteral("MAP_ZRID")).toLongLong(),
             vMap.value(QStringLiteral("MAP_ZRID")).toLongLong());
    QVERIFY(qAbs(vStored.value(QStringLiteral("BEL_TOP")).toDouble() - 0.25) < 0.01);
}

void tst_devices_map::takenNameIsNamed()
{
    F->zrAddMap(QStringLiteral("North"));
    F->zrOpen();
    F->zrClick("btn_AddMap");
    QTableView *vGrid = F->zrGrid("dgrd_Map");
    const QModelIndex vName = vGrid->model()->index(vGrid->currentIndex().row(), 1);
    QVERIFY(vGrid->model()->setData(vName, QStringLiteral("North")));
    F->zrClick("btn_SaveMap");
    const QString vShown = F->FNotifier.zrShowingMessages().join('|');
    QVERIFY2(vShown.contains(QStringLiteral("The map name \"North\" is used by another map already")),
             qPrintable(vShown));
    QVERIFY(F->zrTab().zrMaps().zrHasChanges());
    QCOMPARE(F->FScreen->zrMapEditMode(), Tf_Bell::cEdit);
    QCOMPARE(F->FCalls.zrCount(QStringLiteral("T_MAP")), 2);
    QVERIFY(!F->FCalls.zrEvents().contains(QStringLiteral("T_MAP_AIUD")));
}

void tst_devices_map::conflictOfAnotherStationKeepsEdits()
{
    const qint64 vSouth = F->zrAddMap(QStringLiteral("South"));
    const qint64 vBell = F->zrAddBell();
    F->zrOpen();
    F->zrClick("btn_AddMap");
    F->zrClickRow("dgrd_Map", QStringLiteral("MAP_ZRID"), vSouth);
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell, true);
    // Meanwhile another station deletes that map.
    F->FCalls.zrExec(QStringLiteral("DELETE FROM T_MAP WHERE MAP_ZRID=:ID"), {{QStringLiteral("ID"), vSouth}});
    F->zrClick("btn_SaveMap");
    QVERIFY2(F->FNotifier.zrShowingMessages().join('|').contains(QStringLiteral("another station deleted it")),
             qPrintable(F->FNotifier.zrShowingMessages().join('|')));
    // Nothing half-written: the new map written before the bells is rolled back too.
    QCOMPARE(F->FCalls.zrCount(QStringLiteral("T_MAP")), 1);
    QCOMPARE(F->zrStoredBell(vBell).value(QStringLiteral("MAP_ZRID")).toLongLong(), 0);
    QVERIFY(F->zrTab().zrMaps().zrHasChanges());
    QVERIFY(F->zrTab().zrPlacedBells().zrHasChanges());
    F->zrClick("btn_CancelMap");
    QVERIFY(!F->zrTab().zrMaps().zrHasChanges());
    QVERIFY(!F->zrTab().zrPlacedBells().zrHasChanges());
    QCOMPARE(F->zrGrid("dgrd_Map")->model()->rowCount(), 0);
}

void tst_devices_map::twoStationsPlaceOneBell_data()
{
    QTest::addColumn<bool>("aOverwrite");
    QTest::newRow("overwrite") << true;
    QTest::newRow("read again") << false;
}

// Another station moved the bell after this one read it: the later save is told, not silent.
void tst_devices_map::twoStationsPlaceOneBell()
{
    QFETCH(bool, aOverwrite);
    const qint64 vMap = F->zrAddMap(QStringLiteral("North"));
    const qint64 vBell = F->zrAddBell(vMap, 0.5, 0.5);
    const qint64 vUntouched = F->zrAddBell(vMap, 0.1, 0.1, QStringLiteral("3"), QStringLiteral("34"));
    F->zrOpen();
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell);
    F->zrClick("btn_EditMap");
    const QSize vSize = F->zrPicture()->size();
    F->zrDrop(vBell, QPoint(vSize.width() / 4, vSize.height() / 4));
    F->FCalls.zrExec(QStringLiteral("UPDATE T_BELL SET BEL_LEFT = 0.9 WHERE BEL_ZRID = :ID OR BEL_ZRID = :OTHER"),
                     {{QStringLiteral("ID"), vBell}, {QStringLiteral("OTHER"), vUntouched}});
    F->FNotifier.zrQueueAnswer({aOverwrite, {}});
    F->zrClick("btn_SaveMap");
    QVERIFY2(F->FNotifier.zrShowingMessages().isEmpty(), qPrintable(F->FNotifier.zrShowingMessages().join('|')));
    // The answer was taken: the question was asked.
    F->FNotifier.zrQueueAnswer({false, {}});
    QVERIFY(!F->FNotifier.zrConfirm(QString(), QString()).Yes);
    QVERIFY(qAbs(F->zrStoredBell(vBell).value(QStringLiteral("BEL_LEFT")).toDouble() - (aOverwrite ? 0.25 : 0.9)) <
            0.01);
    // A bell this station did not move keeps the other station's place either way.
    QCOMPARE(F->zrStoredBell(vUntouched).value(QStringLiteral("BEL_LEFT")).toDouble(), 0.9);
    QVERIFY(!F->zrTab().zrPlacedBells().zrHasChanges());
    QCOMPARE(F->zrButton("btn_EditMap")->isEnabled(), true);
}

void tst_devices_map::deepPngIsStoredAtEightBits()
{
    const qint64 vMap = F->zrAddMap(QStringLiteral("North"), false);
    Q_UNUSED(vMap);
    F->zrOpen();
    F->zrClick("btn_EditMap");
    QImage vDeep(1600, 1200, QImage::Format_RGBA64);
    vDeep.fill(QColor(200, 40, 40));
    F->FChosenFile = F->FCalls.FStation.zrFile(QStringLiteral("plan16.png"));
    QVERIFY(vDeep.save(F->FChosenFile, "PNG"));
    QCOMPARE(QImageReader(F->FChosenFile).read().format(), QImage::Format_RGBA64); // 16 bits per channel
    QTest::mouseClick(F->zrPicture(), Qt::LeftButton, {}, F->zrPicture()->rect().center());
    F->zrSettle();
    QVERIFY2(F->FNotifier.zrShowingMessages().isEmpty(), qPrintable(F->FNotifier.zrShowingMessages().join('|')));
    QTRY_VERIFY(F->zrPicture()->zrHasPicture());
    const QByteArray vStored = F->zrTab().zrMaps().zrValue(0, QStringLiteral("MAP_IMAGE")).toByteArray();
    const QImage vBack = QImage::fromData(vStored);
    QCOMPARE(vBack.size(), QSize(1600, 1200));
    QCOMPARE(vBack.depth(), 32);
    QCOMPARE(vBack.pixelColor(10, 10), QColor(200, 40, 40));
}

void tst_devices_map::bellListIsReadWhenTheTabIsShown()
{
    F->zrAddBell();
    F->zrOpen();
    QTableView *vBells = F->zrGrid("dgrd_MapBell");
    QCOMPARE(vBells->model()->rowCount(), 1);
    auto *vPages = F->FScreen->findChild<QTabWidget *>(QStringLiteral("pc_Bell"));
    vPages->setCurrentIndex(0);
    F->zrAddBell(); // saved by the device tab, an import or another station meanwhile
    vPages->setCurrentIndex(vPages->indexOf(F->FScreen->zrMapTab()));
    QCOMPARE(vBells->model()->rowCount(), 2);
}

void tst_devices_map::clickBesideAnIconKeepsThePlan()
{
    const qint64 vMap = F->zrAddMap(QStringLiteral("North"));
    const qint64 vBell = F->zrAddBell(vMap, 0.5, 0.5);
    F->zrOpen();
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell);
    F->zrClick("btn_EditMap");
    int vAsked = 0;
    F->zrTab().zrSetPictureFileChooser([&vAsked](QWidget *) {
        ++vAsked;
        return QString();
    });
    QTest::mouseClick(F->zrPicture(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(vAsked, 0);
    QCOMPARE(F->zrIcons().size(), 1);
    F->zrClick("btn_MapPicture");
    QCOMPARE(vAsked, 1);
}

void tst_devices_map::notAPictureLeavesMap()
{
    F->zrAddMap(QStringLiteral("North"));
    F->zrOpen();
    const QImage vShown = F->zrPicture()->zrPicture();
    F->zrClick("btn_EditMap");
    F->FChosenFile = F->zrPlanFile(QStringLiteral("plan.png"), "this is a floor plan, honestly");
    F->zrClick("btn_MapPicture");
    F->zrSettle();
    const QString vMessages = F->FNotifier.zrShowingMessages().join('|');
    QVERIFY2(vMessages.contains(F->FChosenFile), qPrintable(vMessages));
    QVERIFY(!F->zrTab().zrMaps().zrHasChanges());
    QCOMPARE(F->zrPicture()->zrPicture(), vShown);
}

void tst_devices_map::hugePlanIsRefusedFromItsHeader()
{
    F->zrAddMap(QStringLiteral("North"), false);
    F->zrOpen();
    F->zrClick("btn_EditMap");
    F->FChosenFile = F->zrPlanFile(QStringLiteral("huge.png"), ZRTestFloorPlan::zrHugePng(30000, 30000));
    QTest::mouseClick(F->zrPicture(), Qt::LeftButton, {}, F->zrPicture()->rect().center());
    const QStringList vShown = F->FNotifier.zrShowingMessages();
    QCOMPARE(vShown.size(), 1);
    QVERIFY2(vShown.first().contains(QStringLiteral("the picture is 30000 x 30000 pixels, more than 64 megapixels")),
             qPrintable(vShown.first()));
    QVERIFY(!F->zrTab().zrIsDecoding());
    QVERIFY(!F->zrPicture()->zrHasPicture());
}

void tst_devices_map::largePlanIsStoredAsGiven()
{
    const qint64 vMap = F->zrAddMap(QStringLiteral("North"), false);
    F->zrOpen();
    F->zrClick("btn_EditMap");
    // 50 megapixels.
    QImage vPlan(8000, 6250, QImage::Format_RGB32);
    vPlan.fill(QColor(240, 240, 235));
    const QByteArray vBytes = ZRTestFloorPlan::zrPng(vPlan);
    vPlan = QImage();
    F->FChosenFile = F->zrPlanFile(QStringLiteral("campus.png"), vBytes);
    QTest::mouseClick(F->zrPicture(), Qt::LeftButton, {}, F->zrPicture()->rect().center());
    F->zrSettle();
    QVERIFY2(F->FNotifier.zrShowingMessages().isEmpty(), qPrintable(F->FNotifier.zrShowingMessages().join('|')));
    QVERIFY(F->zrPicture()->zrHasPicture());
    QVERIFY(F->zrPicture()->zrPicture().width() <= 4096);
    F->zrClick("btn_SaveMap");
    QCOMPARE(
        F->FCalls
            .zrRows(QStringLiteral("SELECT MAP_IMAGE FROM T_MAP WHERE MAP_ZRID=:ID"), {{QStringLiteral("ID"), vMap}})
            .value(0)
            .value(QStringLiteral("MAP_IMAGE"))
            .toByteArray(),
        vBytes);
}

void tst_devices_map::mapListHoldsWhileBellsCached()
{
    const qint64 vNorth = F->zrAddMap(QStringLiteral("North"));
    const qint64 vSouth = F->zrAddMap(QStringLiteral("South"));
    const qint64 vBell = F->zrAddBell();
    F->zrOpen();
    F->zrClick("btn_EditMap");
    F->zrClickRow("dgrd_Map", QStringLiteral("MAP_ZRID"), vNorth);
    F->zrClickRow("dgrd_MapBell", QStringLiteral("BEL_ZRID"), vBell, true);
    F->zrClickRow("dgrd_Map", QStringLiteral("MAP_ZRID"), vSouth);
    const ZRDataSet &vMaps = F->zrTab().zrMaps();
    QTRY_COMPARE(F->zrGrid("dgrd_Map")->currentIndex().row(), vMaps.zrCurrentRow());
    QCOMPARE(vMaps.zrValue(vMaps.zrCurrentRow(), QStringLiteral("MAP_ZRID")).toLongLong(), vNorth);
    QCOMPARE(F->zrIcons().size(), 1);
}

void tst_devices_map::buttons_data()
{
    QTest::addColumn<int>("maps");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("hand");
    QTest::newRow("no map") << 0 << true << false << "btn_RefreshMap btn_AddMap" << false;
    QTest::newRow("maps") << 2 << true << false << "btn_RefreshMap btn_AddMap btn_EditMap" << false;
    QTest::newRow("editing") << 2 << true << true << "btn_AddMap btn_DeleteMap btn_MapPicture btn_CancelMap btn_SaveMap"
                             << false;
    QTest::newRow("editing maps without plans")
        << 2 << false << true << "btn_AddMap btn_DeleteMap btn_MapPicture btn_CancelMap btn_SaveMap" << true;
}

void tst_devices_map::buttons()
{
    QFETCH(int, maps);
    QFETCH(bool, pictures);
    QFETCH(bool, edit);
    QFETCH(QString, enabled);
    QFETCH(bool, hand);
    for (int i = 0; i < maps; ++i)
        F->zrAddMap(QStringLiteral("Floor %1").arg(i + 1), pictures);
    F->zrOpen();
    if (edit)
        F->zrClick("btn_EditMap");
    QStringList vEnabled;
    for (const char *vName : {"btn_RefreshMap", "btn_AddMap", "btn_EditMap", "btn_DeleteMap", "btn_MapPicture",
                              "btn_CancelMap", "btn_SaveMap"})
        if (F->zrButton(vName)->isEnabled())
            vEnabled << QLatin1String(vName);
    QCOMPARE(vEnabled.join(' '), enabled);
    // The hand shows where a click chooses the plan: on a map that has none yet.
    QCOMPARE(F->zrPicture()->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QCOMPARE(F->zrGrid("dgrd_Map")->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("MAP NAME(UNIQUE)"));
}

QTEST_MAIN(tst_devices_map)
#include "tst_devices_map.moc"
