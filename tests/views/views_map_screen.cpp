// Puts the map view's call area on the screen with a floor plan and four calls in different
// states, for a look at it: "views_map_screen" prints "ready X Y W H" once it is painted.
#include "ZRTestFloorPlan.h"
#include "tst_engine_calls_fixture.h"

#include "views/ZRMapCallArea.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication vApplication(argc, argv);
    ZRCallFixture vF;
    for (const char *vFile : {"call.gif", "cancel.gif"})
        QFile::copy(QStringLiteral(STATION_IMAGE_DIR "/") + QLatin1String(vFile),
                    vF.FStation.zrFile(QStringLiteral("image/") + QLatin1String(vFile)));
    vF.FSettings.GS_UseMapView = QStringLiteral("1");
    vF.FSettings.GI_SecondsCountDown_DealingTime = 600;
    vF.FSettings.GI_SecondsCountDown_CancelDelay = 600;
    const auto zrMap = [&vF](qint64 aId, const QString &aName) {
        vF.zrExec(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (:ID, :NAME, :IMAGE)"),
                  {{"ID", aId}, {"NAME", aName}, {"IMAGE", ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan(aName))}});
    };
    zrMap(7, QStringLiteral("North Wing"));
    zrMap(8, QStringLiteral("South Wing"));
    struct ZRShotCall
    {
        int Room;
        const char *Status;
        const char *Color;
    };
    int vNumber = 0;
    for (const ZRShotCall &vCall : {ZRShotCall{1, "0", "clRed"}, ZRShotCall{3, "1", "clBlue"},
                                    ZRShotCall{6, "8", "clGreen"}, ZRShotCall{8, "3", "clMaroon"}}) {
        ZRTestBell vBell;
        vBell.BEL_CHIP = QStringLiteral("D0000%1").arg(++vNumber);
        vBell.BEL_PC_DISPLAY1 = QStringLiteral("Room %1").arg(vCall.Room + 1);
        vBell.BEL_PC_DISPLAY2 = QStringLiteral("Bed %1").arg(vNumber);
        const qint64 vBellId = vF.zrAddBell(vBell);
        const QPointF vBed = ZRTestFloorPlan::zrBed(vCall.Room);
        vF.zrExec(
            QStringLiteral("UPDATE T_BELL SET MAP_ZRID=7, BEL_LEFT=:L, BEL_TOP=:T, BEL_COLOR=:C WHERE BEL_ZRID=:ID"),
            {{"L", vBed.x()}, {"T", vBed.y()}, {"C", QLatin1String(vCall.Color)}, {"ID", vBellId}});
        vF.zrPress(vBell.BEL_CHIP, vBell.BEL_KEY16);
        vF.zrExec(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS=:S, CAL_COMPLETE_TIME=:T WHERE CAL_BELL_CHIP=:C"),
                  {{"S", QLatin1String(vCall.Status)},
                   {"T", QString::fromLatin1(vCall.Status) == QLatin1String("3") ? vF.zrNowText() : QString()},
                   {"C", vBell.BEL_CHIP}});
        vF.FClock.zrAdvanceSeconds(47);
    }
    ZRMapViewSettings vSettings;
    vSettings.BellImage = ZRBellImageSize{4.0, 6.5};
    vSettings.SecondsCountDownDealingTime = 600;
    vSettings.ColorFontUseBellSettingDisplay1 = true;
    ZRMapCallArea vArea(vF.FConnection, *vF.FEngine, [&vSettings] { return vSettings; });
    vArea.setWindowTitle(QStringLiteral("Map view"));
    vArea.resize(1500, 950);
    vArea.move(20, 20);
    vArea.setAutoFillBackground(true);
    QPalette vPalette = vArea.palette();
    vPalette.setColor(QPalette::Window, QColor(217, 228, 243));
    vArea.setPalette(vPalette);
    vArea.show();
    vArea.oroutine_SetViewLayout(ZRClock::zrNow());
    vArea.oroutine_RebuildIcons(ZRClock::zrNow());
    for (int i = 0; i < 6; ++i) {
        vF.FClock.zrAdvanceSeconds(1);
        vArea.oroutine_FlashViewData(ZRClock::zrNow());
    }
    QTimer::singleShot(900, [&vArea] {
        const QRect vFrame = vArea.frameGeometry();
        std::printf("ready %d %d %d %d\n", vFrame.x(), vFrame.y(), vFrame.width(), vFrame.height());
        std::fflush(stdout);
    });
    QTimer::singleShot(60000, &vApplication, &QCoreApplication::quit);
    return vApplication.exec();
}
