// The monitoring views for scripts/screenshots: a busy ward in the stack view, in the flash
// phase and in the resting phase of the blocks.

#include "ZRScreenshot.h"
#include "ZRTestWard.h"

#include "engine/calls/ZRAccount.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/sound/ZRRecordingSoundOutput.h"
#include "fixtures/ZRTestClock.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZRQuitSignals.h"
#include "store/ZRSchema.h"
#include "store/ZRStationConnection.h"
#include "views/Tf_StackCall.h"

#include <memory>

namespace {

// The station behind the view, on the scene's own embedded database; no sound card.
struct ZRWardStation
{
    explicit ZRWardStation(const QDateTime &aNow)
        : FClock(aNow)
    {
        zrLoadBusyWardSettings(FSettings);
        FSettings.SetGS_Title(QStringLiteral("Ward 4 North - Nurse Call"));
        const ZRConnectionParams vParams = zrStationConnectionParams(FInstallation, QString());
        ZRSchema::zrCreateDatabase(vParams);
        ZRSchema::zrConnected(FConnection, vParams);
        // The database client takes SIGTERM for itself once attached; the script ends us by it.
        zrQuitOnSignals();
        zrFillBusyWard(FConnection, aNow);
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
ZRScreenshot::ZRSceneBuilder zrStackScene(int aSecond)
{
    return [aSecond](ZRScreenshot::ZRScene &aScene) {
        auto &vStation =
            aScene.zrKeep(std::make_unique<ZRWardStation>(QDateTime(QDate::currentDate(), QTime(9, 41, aSecond))));
        vStation.FView = std::make_unique<Tf_StackCall>(
            ZRCallViewParts{vStation.FConnection, vStation.FSettings, *vStation.FEngine});
        vStation.FEngine->zrSetView(vStation.FView.get());
        vStation.FView->setGeometry(0, 0, 1920, 1080);
        aScene.zrShow(vStation.FView.get());
        vStation.FView->Timer_UpdateViewDataTimer();
    };
}

} // namespace

int main(int argc, char **argv)
{
    return ZRScreenshot::zrMain(argc, argv, {{"stack-flash", zrStackScene(27)}, {"stack-rest", zrStackScene(28)}});
}
