#include "ZRTestBell.h"
#include "ZRTestDatabase.h"
#include "ZRTestPictures.h"
#include "fixtures/ZRTestStation.h"

#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"
#include "views/TBell.h"
#include "views/TBellBase.h"
#include "views/ZRBellGeometry.h"
#include "views/ZRBellPictures.h"
#include "views/ZRBellPlacement.h"
#include "views/ZRMapCarousel.h"
#include "views/ZRViewReport.h"

#include <QFile>
#include <QMimeData>
#include <QtTest>
#include <memory>

namespace {

// Collects what the views report instead of showing it.
class ZRRecordedReports
{
public:
    ZRRecordedReports()
    {
        ZRViewReport::zrSetReporter(
            [this](const QString &, const QString &, const QString &aMessage) { FMessages << aMessage; });
    }
    ~ZRRecordedReports() { ZRViewReport::zrSetReporter(nullptr); }
    QStringList FMessages;
};

void zrShipPictures(const ZRTestStation &aStation)
{
    QVERIFY(zrShipBellPictures(aStation));
}

// Red for the call picture, green for the cancel picture: the colour in the middle of the disc
// left of the symbol.
QString zrSeenPicture(QWidget &aIcon)
{
    const QImage vShot = aIcon.grab().toImage();
    const QColor vColor = vShot.pixelColor(vShot.width() / 8 + 2, vShot.height() / 2);
    if (vColor.red() > 150 && vColor.green() < 90)
        return QStringLiteral("call");
    if (vColor.green() > 90 && vColor.red() < 90)
        return QStringLiteral("cancel");
    return vColor.name();
}

// The device screen's side of its map icons: an edit mode and the placed-bells rows.
class ZRTestPlacement : public ZRBellPlacement
{
public:
    explicit ZRTestPlacement(ZRConnection &aConnection)
        : FQuery(aConnection.NewQuery())
        , FBells(*FQuery)
    {
        FQuery->setSQL(QStringLiteral("SELECT BEL_ZRID, MAP_ZRID, BEL_LEFT, BEL_TOP FROM T_BELL ORDER BY BEL_ZRID"));
        FBells.open();
    }
    int zrMapEditMode() const override { return FMode; }
    ZRDataSet &zrPlacedBells() override { return FBells; }

    QVariant zrValue(qint64 aBEL_ZRID, const QString &aField) const
    {
        for (int i = 0; i < FBells.rowCount(); ++i) {
            if (FBells.zrValue(i, QStringLiteral("BEL_ZRID")).toLongLong() == aBEL_ZRID)
                return FBells.zrValue(i, aField);
        }
        return QVariant();
    }

    int FMode = 1;
    std::unique_ptr<ZRQuery> FQuery;
    ZRDataSet FBells;
};

// Two bells on map 7 of an 800 x 590 map panel, the second one's icon shown.
struct ZRDeviceMapFixture
{
    ZRDeviceMapFixture()
    {
        zrShipPictures(FStation);
        ZRSchema::zrConnected(FConnection, FDatabase.zrCreate());
        ZRTestBellRow vRow;
        vRow.MAP_ZRID = 0;
        FFirst = zrInsertTestBell(FConnection, vRow, ZRTestBellWrite::Plain);
        vRow.BEL_KEY16 = QStringLiteral("34");
        vRow.BEL_KEY = QStringLiteral("3");
        vRow.BEL_LEFT = 0.5;
        vRow.BEL_TOP = 0.5;
        FSecond = zrInsertTestBell(FConnection, vRow, ZRTestBellWrite::Plain);
        FPlacement = std::make_unique<ZRTestPlacement>(FConnection);
        FMap.resize(800, 590);
        FIcon = new TBellWithCaption(&FMap, *FPlacement, FSecond, 0.5, 0.5);
    }
    ~ZRDeviceMapFixture()
    {
        delete FIcon;
        FPlacement.reset();
        FConnection.zrDisconnect();
    }

    ZRTestStation FStation;
    ZRTestDatabase FDatabase;
    ZRConnection FConnection;
    qint64 FFirst = 0;
    qint64 FSecond = 0;
    std::unique_ptr<ZRTestPlacement> FPlacement;
    QWidget FMap;
    TBellWithCaption *FIcon = nullptr;
};

// A drop of the icon of aBell at aPos of aTarget, as Qt delivers it.
void zrDrop(QWidget &aTarget, qint64 aBell, const QPoint &aPos)
{
    QMimeData vData;
    vData.setData(TBellWithCaption::zrMimeType(), QByteArray::number(aBell));
    QDragEnterEvent vEnter(aPos, Qt::MoveAction, &vData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&aTarget, &vEnter);
    QDropEvent vDrop(QPointF(aPos), Qt::MoveAction, &vData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&aTarget, &vDrop);
}

} // namespace

class tst_views_bell : public QObject
{
    Q_OBJECT

private slots:
    void zrRoundHalfEven_data();
    void zrRoundHalfEven();
    void zrRelativeRect_data();
    void zrRelativeRect();
    void zrFraction_data();
    void zrFraction();
    void pictureByStatus_data();
    void pictureByStatus();
    void missingPictureDrawsBuiltInAndReportsOnce();
    void unreadablePictureReportsOnce();
    void mapIconKeepsItsPlaceOnResize();
    void mapIconDoubleClickAsksCompletion();
    void carouselRotates_data();
    void carouselRotates();
    void deviceIconSize();
    void deviceIconIgnoresMouseOutsideEditMode();
    void deviceIconPressChoosesItsRow();
    void deviceIconDropStoresClampedPoint_data();
    void deviceIconDropStoresClampedPoint();
    void deviceIconDoubleClickTakesBellOff();
    void deviceIconPressWithoutRowReports();
};

void tst_views_bell::zrRoundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("2.5 down to even") << 2.5 << 2;
    QTest::newRow("3.5 up to even") << 3.5 << 4;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("66.25") << 66.25 << 66;
    QTest::newRow("55.0000001") << 55.0000001 << 55;
    QTest::newRow("2.51") << 2.51 << 3;
}

void tst_views_bell::zrRoundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(ZRBellGeometry::zrRoundHalfEven(value), rounded);
}

void tst_views_bell::zrRelativeRect_data()
{
    QTest::addColumn<QSize>("owner");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QRect>("rect");
    const double vW = TBellWithCaption::cWidth;
    const double vH = TBellWithCaption::cHeight;
    QTest::newRow("device icon, centre") << QSize(800, 590) << 0.5 << 0.5 << vW << vH << QRect(373, 262, 55, 66);
    QTest::newRow("at 0,0 placed at 3,3") << QSize(800, 590) << 0.0 << 0.0 << vW << vH << QRect(3, 3, 55, 66);
    QTest::newRow("right edge") << QSize(800, 590) << 1.0 << 1.0 << vW << vH << QRect(773, 557, 55, 66);
    QTest::newRow("map view, 5 and 8 percent")
        << QSize(1000, 600) << 0.25 << 0.5 << 0.05 << 0.08 << QRect(225, 276, 50, 48);
    QTest::newRow("half pixel size rounds to even") << QSize(5, 7) << 0.5 << 0.5 << 0.5 << 0.5 << QRect(3, 3, 2, 4);
}

void tst_views_bell::zrRelativeRect()
{
    QFETCH(QSize, owner);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QRect, rect);
    QCOMPARE(ZRBellGeometry::zrRelativeRect(owner, left, top, width, height), rect);
}

void tst_views_bell::zrFraction_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("fraction");
    QTest::newRow("NULL") << QVariant() << 0.0;
    QTest::newRow("inside") << QVariant(0.25) << 0.25;
    QTest::newRow("beyond 1") << QVariant(3.5) << 1.0;
    QTest::newRow("negative") << QVariant(-0.2) << 0.0;
    QTest::newRow("no number") << QVariant(QStringLiteral("left")) << 0.0;
    QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0.0;
}

void tst_views_bell::zrFraction()
{
    QFETCH(QVariant, stored);
    QFETCH(double, fraction);
    QCOMPARE(ZRBellGeometry::zrFraction(stored), fraction);
}

void tst_views_bell::pictureByStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("seen");
    for (const char *vStatus : {"0", "1", "8"})
        QTest::newRow(vStatus) << QString::fromLatin1(vStatus) << QStringLiteral("call");
    for (const char *vStatus : {"3", "5", "7"})
        QTest::newRow(vStatus) << QString::fromLatin1(vStatus) << QStringLiteral("cancel");
}

void tst_views_bell::pictureByStatus()
{
    QFETCH(QString, status);
    QFETCH(QString, seen);
    ZRTestStation vStation;
    zrShipPictures(vStation);
    ZRRecordedReports vReports;
    QWidget vPage;
    vPage.resize(1000, 600);
    ZRBellCall vCall;
    vCall.CAL_STATUS = status;
    vCall.BEL_LEFT = 0.5;
    vCall.BEL_TOP = 0.5;
    TBell vIcon(&vPage, vCall, [] { return ZRBellImageSize{6.4, 10.0}; });
    QCOMPARE(vIcon.size(), QSize(64, 60));
    QCOMPARE(zrSeenPicture(vIcon), seen);
    QVERIFY(vReports.FMessages.isEmpty());
}

void tst_views_bell::missingPictureDrawsBuiltInAndReportsOnce()
{
    ZRTestStation vStation;
    ZRRecordedReports vReports;
    QWidget vPage;
    vPage.resize(1000, 600);
    ZRBellCall vCall;
    vCall.CAL_STATUS = QStringLiteral("0");
    QList<std::shared_ptr<TBell>> vIcons;
    for (int i = 0; i < 3; ++i) {
        vCall.CAL_ZRID = i;
        vIcons << std::make_shared<TBell>(&vPage, vCall, [] { return ZRBellImageSize{6.4, 10.0}; });
        QCOMPARE(zrSeenPicture(*vIcons.last()), QStringLiteral("call"));
    }
    QCOMPARE(vReports.FMessages.size(), 1);
    QVERIFY2(vReports.FMessages.first().contains(QStringLiteral("image/call.gif")),
             qPrintable(vReports.FMessages.first()));
    QVERIFY(vReports.FMessages.first().startsWith(QStringLiteral("Cannot open file")));

    // The file comes back: it is drawn and nothing more is reported; gone again: reported again.
    zrShipPictures(vStation);
    vIcons.clear();
    vIcons << std::make_shared<TBell>(&vPage, vCall, ZRBellImageSizeSource());
    QCOMPARE(vIcons.last()->zrPicture().size(), QSize(64, 64));
    QCOMPARE(vReports.FMessages.size(), 1);
    QVERIFY(QFile::remove(vStation.zrFile(QStringLiteral("image/call.gif"))));
    vIcons << std::make_shared<TBell>(&vPage, vCall, ZRBellImageSizeSource());
    QCOMPARE(vReports.FMessages.size(), 2);
}

void tst_views_bell::unreadablePictureReportsOnce()
{
    ZRTestStation vStation;
    ZRRecordedReports vReports;
    vStation.zrWriteText(QStringLiteral("image/cancel.gif"), QStringLiteral("not a picture"));
    QWidget vPage;
    vPage.resize(1000, 600);
    ZRBellCall vCall;
    vCall.CAL_STATUS = QStringLiteral("3");
    TBell vFirst(&vPage, vCall, [] { return ZRBellImageSize{6.4, 10.0}; });
    TBell vSecond(&vPage, vCall, [] { return ZRBellImageSize{6.4, 10.0}; });
    QCOMPARE(zrSeenPicture(vSecond), QStringLiteral("cancel"));
    QCOMPARE(vReports.FMessages.size(), 1);
    QVERIFY2(vReports.FMessages.first().contains(QStringLiteral("image/cancel.gif")),
             qPrintable(vReports.FMessages.first()));
}

void tst_views_bell::mapIconKeepsItsPlaceOnResize()
{
    ZRTestStation vStation;
    zrShipPictures(vStation);
    QWidget vPage;
    vPage.resize(800, 600);
    ZRBellCall vCall;
    vCall.CAL_STATUS = QStringLiteral("1");
    vCall.BEL_LEFT = 0.25;
    vCall.BEL_TOP = 0.75;
    ZRBellImageSize vSize{5.0, 8.0};
    TBell vIcon(&vPage, vCall, [&vSize] { return vSize; });
    QCOMPARE(vIcon.geometry(), QRect(180, 426, 40, 48));
    vPage.resize(1600, 900);
    vIcon.oroutine_SetRlativePositionAndScale();
    QCOMPARE(vIcon.geometry().center(), QRect(360, 639, 80, 72).center());
    QCOMPARE(vIcon.size(), QSize(80, 72));
    vSize = ZRBellImageSize{10.0, 10.0};
    vIcon.oroutine_SetRlativePositionAndScale();
    QCOMPARE(vIcon.geometry(), QRect(320, 630, 160, 90));
}

void tst_views_bell::mapIconDoubleClickAsksCompletion()
{
    ZRTestStation vStation;
    zrShipPictures(vStation);
    QWidget vPage;
    vPage.resize(800, 600);
    ZRBellCall vCall;
    vCall.CAL_ZRID = 4711;
    vCall.CAL_STATUS = QStringLiteral("0");
    TBell vIcon(&vPage, vCall, [] { return ZRBellImageSize{5.0, 8.0}; });
    QSignalSpy vSpy(&vIcon, &TBell::zrDoubleClicked);
    QTest::mouseDClick(&vIcon, Qt::LeftButton);
    QCOMPARE(vSpy.size(), 1);
    QCOMPARE(vSpy.first().first().toLongLong(), 4711);
}

void tst_views_bell::carouselRotates_data()
{
    // One step per tick; 'r' an icon rebuild (reset, then a tick at once), 'p' a click (pause),
    // 'd' the shown call deleted. The expected texts are the strip's position after each step.
    QTest::addColumn<int>("icons");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("three icons, five ticks each")
        << 3 << QStringLiteral("r....................")
        << QStringList{"1/3", "1/3", "1/3", "1/3", "1/3", "2/3", "2/3", "2/3", "2/3", "2/3", "3/3",
                       "3/3", "3/3", "3/3", "3/3", "1/3", "1/3", "1/3", "1/3", "1/3", "2/3"};
    QTest::newRow("a click pauses nine ticks, the tenth moves on")
        << 3 << QStringLiteral("r..p..........")
        << QStringList{"1/3", "1/3", "1/3", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "2/3"};
    QTest::newRow("a rebuild moves on at once")
        << 3 << QStringLiteral("r.r.") << QStringList{"1/3", "1/3", "2/3", "2/3"};
    QTest::newRow("no icons") << 0 << QStringLiteral("r.....") << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("the shown call gone: the first one")
        << 3 << QStringLiteral("r.....d") << QStringList{"1/3", "1/3", "1/3", "1/3", "1/3", "2/3", "1/2"};
}

void tst_views_bell::carouselRotates()
{
    QFETCH(int, icons);
    QFETCH(QString, steps);
    QFETCH(QStringList, shown);
    QList<qint64> vIds;
    for (int i = 0; i < icons; ++i)
        vIds << 100 + i;
    ZRMapCarousel vCarousel;
    QStringList vSeen;
    for (const QChar vStep : steps) {
        if (vStep == QLatin1Char('r'))
            vCarousel.zrReset();
        if (vStep == QLatin1Char('p')) {
            vCarousel.zrPause();
            vSeen << QStringLiteral("-");
            continue;
        }
        if (vStep == QLatin1Char('d')) {
            vIds.removeAll(vCarousel.zrShownCallId());
            vCarousel.zrReset();
        }
        if (!vCarousel.zrTick()) {
            vSeen << QStringLiteral("-");
            continue;
        }
        vSeen << ZRMapCarousel::zrIndexText(vCarousel.zrChoose(vIds), int(vIds.size()));
    }
    QCOMPARE(vSeen, shown);
}

void tst_views_bell::deviceIconSize()
{
    ZR_REQUIRE_SERVER();
    ZRDeviceMapFixture vF;
    QCOMPARE(vF.FIcon->size(), QSize(55, 66));
    QCOMPARE(vF.FIcon->pos(), QPoint(373, 262));
    vF.FMap.resize(1600, 1180);
    vF.FIcon->zrRelayout();
    QCOMPARE(vF.FIcon->geometry(), QRect(745, 524, 110, 132));
}

void tst_views_bell::deviceIconIgnoresMouseOutsideEditMode()
{
    ZR_REQUIRE_SERVER();
    ZRDeviceMapFixture vF;
    ZRRecordedReports vReports;
    vF.FPlacement->FMode = 1;
    vF.FPlacement->FBells.zrSetCurrentRow(0);
    QTest::mousePress(vF.FIcon, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(vF.FIcon, QPoint(40, 40));
    QTest::mouseRelease(vF.FIcon, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseDClick(vF.FIcon, Qt::LeftButton);
    zrDrop(*vF.FIcon, vF.FSecond, QPoint(50, 10));
    QCOMPARE(vF.FPlacement->FBells.zrCurrentRow(), 0);
    QVERIFY(!vF.FPlacement->FBells.zrHasChanges());
    QCOMPARE(vF.FIcon->pos(), QPoint(373, 262));
    QVERIFY(vReports.FMessages.isEmpty());
}

void tst_views_bell::deviceIconPressChoosesItsRow()
{
    ZR_REQUIRE_SERVER();
    ZRDeviceMapFixture vF;
    vF.FPlacement->FMode = 3;
    vF.FPlacement->FBells.zrSetCurrentRow(0);
    QTest::mousePress(vF.FIcon, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(
        vF.FPlacement->FBells.zrValue(vF.FPlacement->FBells.zrCurrentRow(), QStringLiteral("BEL_ZRID")).toLongLong(),
        vF.FSecond);
    // A move within the drag distance starts no drag and changes nothing.
    QTest::mouseMove(vF.FIcon, QPoint(11, 10));
    QTest::mouseRelease(vF.FIcon, Qt::LeftButton, Qt::NoModifier, QPoint(11, 10));
    QVERIFY(!vF.FPlacement->FBells.zrHasChanges());
}

void tst_views_bell::deviceIconDropStoresClampedPoint_data()
{
    QTest::addColumn<QPoint>("drop"); // on the icon, which sits at 373, 262
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<QPoint>("iconAt");
    QTest::newRow("inside the map") << QPoint(27, 33) << 0.5 << 0.5 << QPoint(373, 262);
    QTest::newRow("beyond the right edge") << QPoint(500, 33) << 1.0 << 0.5 << QPoint(873 - 27, 262);
    QTest::newRow("above and left of the map") << QPoint(-400, -300) << 0.0 << 0.0 << QPoint(-27 - 27, -38 - 33);
}

void tst_views_bell::deviceIconDropStoresClampedPoint()
{
    QFETCH(QPoint, drop);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(QPoint, iconAt);
    ZR_REQUIRE_SERVER();
    ZRDeviceMapFixture vF;
    ZRRecordedReports vReports;
    vF.FPlacement->FMode = 3;
    QTest::mousePress(vF.FIcon, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    zrDrop(*vF.FIcon, vF.FSecond, drop);
    QVERIFY2(vReports.FMessages.isEmpty(), qPrintable(vReports.FMessages.join(QLatin1Char('\n'))));
    QCOMPARE(vF.FPlacement->zrValue(vF.FSecond, QStringLiteral("BEL_LEFT")).toDouble(), left);
    QCOMPARE(vF.FPlacement->zrValue(vF.FSecond, QStringLiteral("BEL_TOP")).toDouble(), top);
    QCOMPARE(vF.FIcon->pos(), iconAt);
    QCOMPARE(vF.FIcon->FLeft, left);
}

void tst_views_bell::deviceIconDoubleClickTakesBellOff()
{
    ZR_REQUIRE_SERVER();
    ZRDeviceMapFixture vF;
    vF.FPlacement->FMode = 3;
    vF.FPlacement->FBells.zrSetCurrentRow(0);
    QTest::mouseDClick(vF.FIcon, Qt::LeftButton);
    QCOMPARE(vF.FPlacement->zrValue(vF.FSecond, QStringLiteral("MAP_ZRID")).toLongLong(), 0);
    QCOMPARE(vF.FPlacement->zrValue(vF.FSecond, QStringLiteral("BEL_LEFT")).toDouble(), 0.0);
    QCOMPARE(vF.FPlacement->zrValue(vF.FSecond, QStringLiteral("BEL_TOP")).toDouble(), 0.0);
    QCOMPARE(vF.FPlacement->zrValue(vF.FFirst, QStringLiteral("BEL_LEFT")).toDouble(), 0.0);
    QCOMPARE(vF.FIcon->pos(), QPoint(-999999, -999999));
    QVERIFY(vF.FPlacement->FBells.zrHasChanges());
}

void tst_views_bell::deviceIconPressWithoutRowReports()
{
    ZR_REQUIRE_SERVER();
    ZRDeviceMapFixture vF;
    ZRRecordedReports vReports;
    vF.FPlacement->FMode = 3;
    TBellWithCaption vStray(&vF.FMap, *vF.FPlacement, 987654, 0.2, 0.2);
    QTest::mousePress(&vStray, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(vReports.FMessages, QStringList{QStringLiteral("ZRException\rTBellWithCaption.PanelMouseDown: 1395")});
}

QTEST_MAIN(tst_views_bell)
#include "tst_views_bell.moc"
