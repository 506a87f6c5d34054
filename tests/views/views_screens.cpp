// The monitoring views for scripts/screenshots: a ward in the stack view, maximized on the
// screen, in the flash phase and in the resting phase of the blocks, with 13 calls on screen
// ("stack-flash"), 3 ("stack-flash-3") or 200 ("stack-flash-200").

#include "ZRScreenshot.h"
#include "ZRTestWard.h"

#include "engine/calls/ZRAccount.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/sound/ZRRecordingSoundOutput.h"
#include "fixtures/ZRTestClock.h"
#include "platform/ZRQuitSignals.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"
#include "store/ZRStationConnection.h"
#include "views/Tf_StackCall.h"

#include <memory>

namespace {

// The station behind the view, on the scene's own embedded database; no sound card.
struct ZRWardStation
{
    ZRWardStation(const QDateTime &aNow, int aCalls)
        : FClock(aNow)
    {
        zrLoadBusyWardSettings(FSettings);
        FSettings.SetGS_Title(QStringLiteral("Ward 4 North - Nurse Call"));
        const ZRConnectionParams vParams = zrStationConnectionParams(FInstallation, QString());
        ZRSchema::zrCreateDatabase(vParams);
        ZRSchema::zrConnected(FConnection, vParams);
        // The database client takes SIGTERM for itself once attached; the script ends us by it.
        zrQuitOnSignals();
        zrFillBusyWard(FConnection, aNow, aCalls);
        FEngine =
            std::make_unique<ZRCallEngine>(FConnection, zrCallSettingsSource(FSettings), FAccount, FSounds, FPlayer);
    }
    ~ZRWardStation()
    {
        FView.reset();
        FEngine.reset();
        FConnection.zrDisconnect();
    }

    ZRTestClock FClock;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRConnection FConnection;
    ZRAccount FAccount;
    ZRSoundList FSounds;
    ZRRecordingSoundOutput FOutput;
    ZRSoundPlayer FPlayer{FOutput};
    std::unique_ptr<ZRCallEngine> FEngine;
    std::unique_ptr<Tf_StackCall> FView;
};

// The tick's time decides the phase: odd seconds flash, even ones rest.
ZRScreenshot::ZRSceneBuilder zrStackScene(int aSecond, int aCalls)
{
    return [aSecond, aCalls](ZRScreenshot::ZRScene &aScene) {
        auto &vStation = aScene.zrKeep(
            std::make_unique<ZRWardStation>(QDateTime(QDate::currentDate(), QTime(9, 41, aSecond)), aCalls));
        vStation.FView = std::make_unique<Tf_StackCall>(
            ZRCallViewParts{vStation.FConnection, vStation.FSettings, *vStation.FEngine});
        vStation.FEngine->zrSetView(vStation.FView.get());
        // As the station shows it: maximized, without its border, on the screen's work area.
        vStation.FView->showMaximized();
        aScene.zrShow(vStation.FView.get());
        vStation.FView->Timer_UpdateViewDataTimer();
    };
}

} // namespace

int main(int argc, char **argv)
{
    return ZRScreenshot::zrMain(argc, argv,
                                {{"stack-flash", zrStackScene(27, 13)},
                                 {"stack-rest", zrStackScene(28, 13)},
                                 {"stack-flash-3", zrStackScene(27, 3)},
                                 {"stack-rest-3", zrStackScene(28, 3)},
                                 {"stack-flash-200", zrStackScene(27, 200)},
                                 {"stack-rest-200", zrStackScene(28, 200)}});
}
