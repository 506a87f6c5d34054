// The device screen for scripts/screenshots: a ward of 30 bells on an embedded database.
#include "ZRScreenshot.h"
#include "ZRTestBell.h"
#include "ZRTestDatabase.h"
#include "ZRTestFloorPlan.h"
#include "ZRTestPictures.h"

#include "devices/Tf_Bell.h"
#include "devices/ZRBellTab.h"
#include "devices/ZRMapTab.h"
#include "platform/ZRQuitSignals.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRSchema.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

struct ZRWard
{
    ZRWard()
    {
        const ZRConnectionParams vParams = FDatabase.zrEmbeddedParams();
        ZRSchema::zrCreateDatabase(vParams);
        ZRSchema::zrConnected(FConnection, vParams);
        FSettings.SetGS_VisibleBellType(QStringLiteral("1"));
        FSettings.SetGS_VisibleBellManager(QStringLiteral("1"));
        // Ten rooms with a call key and its cancel key each, a staff call, two managers' keys,
        // the ward's cancel keys and two repeaters, one of them on battery.
        int vRoom = 301;
        for (const char *vChip : {"1A2B01", "1A2B02", "1A2B03", "1A2B04", "1A2B05", "1A2B06", "1A2B07", "1A2B08",
                                  "1A2B09", "1A2B0A", "1A2B0B", "1A2B0C"}) {
            const QString vName = QString::number(vRoom++);
            zrAdd(vChip, "1", "14", "1", "1", vName, QStringLiteral("Room ") + vName, "call.wav");
            zrAdd(vChip, "2", "24", "2", "1", vName, QStringLiteral("Room ") + vName, "canceled.wav");
        }
        zrAdd("3C4D01", "14", "84", "3", "", "NURSE", "Nurse station", "canceled.wav", "Kim", "O");
        zrAdd("3C4D02", "14", "84", "3", "", "NURSE", "Head nurse", "canceled.wav", "Park", "O");
        zrAdd("3C4D03", "15", "E4", "4", "", "WARD3", "Ward 3 cancel", "canceled.wav");
        zrAdd("3C4D04", "16", "F4", "5", "", "ALL", "Total cancel", "canceled.wav");
        zrAdd("5E6F01", "25", "D8", "0", "", "RPT-1", "Repeater hall", "", "", "X", "1");
        zrAdd("5E6F02", "25", "D8", "0", "", "RPT-2", "Repeater lift", "");
    }
    void zrAdd(const char *aChip, const char *aKey, const char *aKey16, const char *aType, const char *aPair,
               const QString &aDisplay, const QString &aLocation, const char *aSound, const char *aManager = "",
               const char *aSend = "X", const char *aNoPower = nullptr)
    {
        ZRTestBellRow vRow;
        vRow.BEL_CHIP = QLatin1String(aChip);
        vRow.BEL_KEY = QLatin1String(aKey);
        vRow.BEL_KEY16 = QLatin1String(aKey16);
        vRow.BEL_TYPE = QLatin1String(aType);
        vRow.BEL_PAIRCODE = QLatin1String(*aPair ? aPair : (*aType == '1' || *aType == '2') ? aKey : " ");
        vRow.BEL_RECEIVE = QStringLiteral("O");
        vRow.BEL_SEND = QLatin1String(aSend);
        vRow.BEL_MAIN_DISPLAY = aDisplay.left(9);
        vRow.BEL_PC_DISPLAY1 = aLocation;
        vRow.BEL_PC_DISPLAY2 = QLatin1String(aKey);
        vRow.BEL_SOUND = QLatin1String(aSound);
        vRow.BEL_MANAGER_NAME = QLatin1String(aManager);
        vRow.BEL_COLOR = *aType == '1' ? QStringLiteral("clRed") : QStringLiteral("clLime");
        if (aNoPower)
            vRow.DEVICE_LOW_BATTERY = QLatin1String(aNoPower);
        zrInsertTestBell(FConnection, vRow);
    }

    ZRTestDatabase FDatabase;
    ZRConnection FConnection;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
};

Tf_Bell &zrScreen(ZRScreenshot::ZRScene &aScene, const std::function<void(ZRWard &)> &aPrepare = {})
{
    // The database client would swallow the script's SIGTERM.
    zrQuitOnSignals();
    auto &vWard = aScene.zrKeep(std::make_unique<ZRWard>());
    if (aPrepare)
        aPrepare(vWard);
    auto &vScreen = aScene.zrKeep(std::make_unique<Tf_Bell>(ZRBellScreenParts{vWard.FConnection, vWard.FSettings}));
    vScreen.setAttribute(Qt::WA_DeleteOnClose, false);
    return vScreen;
}

// The ward's plan with the call key of every room on its bed.
void zrPlaceRooms(ZRWard &aWard)
{
    ZRConnection &vConnection = aWard.FConnection;
    const qint64 vMap = vConnection.NextId(QStringLiteral("GEN_COMMON8"));
    vConnection.zrRun(
        QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (:ID, :NAME, :IMAGE)"),
        {{QStringLiteral("ID"), vMap},
         {QStringLiteral("NAME"), QStringLiteral("Ward 3")},
         {QStringLiteral("IMAGE"), ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan(QStringLiteral("Ward 3")))}});
    for (int vRoom = 0; vRoom < 10; ++vRoom) {
        const QPointF vBed = ZRTestFloorPlan::zrBed(vRoom);
        vConnection.zrRun(QStringLiteral("UPDATE T_BELL SET MAP_ZRID = :MAP, BEL_LEFT = :L, BEL_TOP = :T "
                                         "WHERE BEL_PC_DISPLAY1 = :ROOM AND BEL_KEY = '1'"),
                          {{QStringLiteral("MAP"), vMap},
                           {QStringLiteral("L"), vBed.x()},
                           {QStringLiteral("T"), vBed.y()},
                           {QStringLiteral("ROOM"), QStringLiteral("Room %1").arg(301 + vRoom)}});
    }
}

} // namespace

int main(int argc, char **argv)
{
    return ZRScreenshot::zrMain(
        argc, argv,
        {
            {QStringLiteral("bell"),
             [](ZRScreenshot::ZRScene &aScene) {
                 Tf_Bell &vScreen = zrScreen(aScene);
                 aScene.zrShow(&vScreen);
                 auto *vGrid = vScreen.findChild<QTableView *>(QStringLiteral("dgrd_Bell"));
                 vGrid->setCurrentIndex(vGrid->model()->index(2, 3));
             }},
            // Save refused: a chip typed as a number, named by its row and column.
            {QStringLiteral("bell-check"),
             [](ZRScreenshot::ZRScene &aScene) {
                 Tf_Bell &vScreen = zrScreen(aScene);
                 aScene.zrShow(&vScreen);
                 vScreen.zrBellTab().SetBellEditMode(Tf_Bell::cEdit);
                 vScreen.zrBellTab().zrBells().zrSetValue(4, QStringLiteral("BEL_CHIP"), QStringLiteral("1234"));
                 QTimer::singleShot(200, &vScreen, [&vScreen] {
                     vScreen.findChild<QPushButton *>(QStringLiteral("btn_SaveBell"))->click();
                 });
             }},
            {QStringLiteral("manager"),
             [](ZRScreenshot::ZRScene &aScene) {
                 Tf_Bell &vScreen = zrScreen(aScene);
                 aScene.zrShow(&vScreen);
                 auto *vGrid = vScreen.findChild<QTableView *>(QStringLiteral("dgrd_Bell"));
                 vGrid->setCurrentIndex(vGrid->model()->index(24, 17));
                 vGrid->scrollTo(vGrid->model()->index(24, 18));
             }},
            {QStringLiteral("alias"),
             [](ZRScreenshot::ZRScene &aScene) {
                 Tf_Bell &vScreen = zrScreen(aScene);
                 aScene.zrShow(&vScreen);
                 vScreen.findChild<QTabWidget *>(QStringLiteral("pc_Bell"))->setCurrentIndex(1);
             }},
            {QStringLiteral("map"),
             [](ZRScreenshot::ZRScene &aScene) {
                 zrShipBellPictures(aScene.zrStationPath());
                 Tf_Bell &vScreen = zrScreen(aScene, [](ZRWard &aWard) {
                     aWard.FSettings.SetGS_UseMapView(QStringLiteral("1"));
                     zrPlaceRooms(aWard);
                 });
                 aScene.zrShow(&vScreen);
                 vScreen.findChild<QTabWidget *>(QStringLiteral("pc_Bell"))->setCurrentWidget(vScreen.zrMapTab());
                 // Room 303's call key: its icon on its bed.
                 auto *vBells = vScreen.findChild<QTableView *>(QStringLiteral("dgrd_MapBell"));
                 const ZRDataSet &vPlaced = vScreen.findChild<ZRMapTab *>()->zrPlacedBells();
                 for (int vRow = 0; vRow < vPlaced.rowCount(); ++vRow)
                     if (vPlaced.zrValue(vRow, QStringLiteral("MAPBEL_DISPLAY"))
                             .toString()
                             .startsWith(QLatin1String("Room 303")))
                         vBells->setCurrentIndex(vBells->model()->index(vRow, 1));
             }},
        });
}
