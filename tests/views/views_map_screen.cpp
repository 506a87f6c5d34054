// The map view for scripts/screenshots: a ward's two floor maps, four calls on the north wing
// in different states (new, recall, received on a phone, completed and waiting), the strip on
// one of them, maximized on the screen: "views_map_screen map" in the resting phase, "map-flash"
// a second later in the flash phase.
#include "ZRScreenshot.h"
#include "ZRTestFloorPlan.h"
#include "ZRTestPictures.h"
#include "tst_engine_calls_fixture.h"

#include "platform/ZRQuitSignals.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "views/Tf_MapCall.h"

#include <QFile>

namespace {

// Everything the window stands on, in the order it is made.
struct ZRMapScene
{
    ZRCallFixture FCalls;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    std::unique_ptr<Tf_MapCall> FView;
};

void zrMapScene(ZRScreenshot::ZRScene &aScene, int aTicks)
{
    // The database client swallows the script's SIGTERM otherwise.
    zrQuitOnSignals();
    ZRMapScene &vScene = aScene.zrKeep(std::make_unique<ZRMapScene>());
    ZRCallFixture &vF = vScene.FCalls;
    zrShipBellPictures(vF.FStation);
    vScene.FSettings.LoadSettings();
    vScene.FSettings.zrLoadUserSettings();
    vScene.FSettings.SetGS_UseMapView(QStringLiteral("1"));
    vScene.FSettings.SetGS_Title(QStringLiteral("Ward 3 North"));
    vScene.FSettings.SetGI_SecondsCountDown_DealingTime(300);
    vScene.FSettings.SetGI_SecondsCountDown_CancelDelay(600);
    vScene.FSettings.SetGB_ColorFontUseBellSetting_Display1(true);
    vF.FSettings = zrCallSettings(vScene.FSettings);
    vF.FClock.zrSet(QDateTime(QDate::currentDate(), QTime(3, 12, 0)));

    for (const auto &[vId, vName] : {std::pair{7, "North Wing"}, std::pair{8, "South Wing"}})
        vF.zrExec(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (:ID, :NAME, :IMAGE)"),
                  {{"ID", vId},
                   {"NAME", QLatin1String(vName)},
                   {"IMAGE", ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan(QLatin1String(vName)))}});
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
        const bool vPending = QLatin1String(vCall.Status) == QLatin1String("3");
        vF.zrExec(
            QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS=:S, CAL_COMPLETE_TIME=:T WHERE CAL_BELL_CHIP=:C"),
            {{"S", QLatin1String(vCall.Status)}, {"T", vPending ? vF.zrNowText() : QString()}, {"C", vBell.BEL_CHIP}});
        vF.FClock.zrAdvanceSeconds(53);
    }

    vScene.FView = std::make_unique<Tf_MapCall>(ZRCallViewParts{vF.FConnection, vScene.FSettings, *vF.FEngine});
    vF.FEngine->zrSetView(vScene.FView.get());
    vScene.FView->showMaximized();
    aScene.zrShow(vScene.FView.get());
    // A minute later.
    for (int i = 0; i < aTicks; ++i) {
        vF.FClock.zrAdvanceSeconds(1);
        vScene.FView->Timer_UpdateViewDataTimer();
    }
}

} // namespace

int main(int argc, char **argv)
{
    return ZRScreenshot::zrMain(
        argc, argv,
        {{QStringLiteral("map"), [](ZRScreenshot::ZRScene &aScene) { zrMapScene(aScene, 60); }},
         {QStringLiteral("map-flash"), [](ZRScreenshot::ZRScene &aScene) { zrMapScene(aScene, 61); }}});
}
