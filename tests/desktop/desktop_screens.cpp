// Scenes of the desktop station's own windows for scripts/screenshots: the main form, the
// about window and each tab of the configuration screen, over a station core on the scene's
// embedded database.
#include "ZRPagerSimulator.h"
#include "ZRScreenshot.h"
#include "ZRSimLine.h"
#include "common/ZRStationFolder.h"
#include "config/Tf_Config.h"
#include "desktop/Tf_About.h"
#include "desktop/Tf_Main.h"
#include "settings/ZRINI.h"
#include "settings/ZRSettings.h"
#include "station/ZRStationCore.h"

#include <QTabWidget>
#include <QTimer>

namespace {
Tf_Main &zrStartedMain(ZRScreenshot::ZRScene &aScene, bool aPaging = false)
{
    // The last backup at the end stays in the scene's folder.
    qputenv("HOME", aScene.zrStationPath().toUtf8());
    ZRStationFolder::zrPrepare();
    if (aPaging) {
        // A paging system on a pseudo-terminal that this station polls.
        auto &vLine = aScene.zrKeep(std::make_unique<ZRSimPty>());
        vLine.zrPlug();
        aScene.zrKeep(std::make_unique<ZRPagerSimulator>(&vLine, false));
        ZRINI::zrSetString(QStringLiteral("Installation"), QStringLiteral("PagingPortName"),
                           QStringLiteral("INSTALLATION"), vLine.zrPath());
        ZRINI::zrSetString(QStringLiteral("Installation"), QStringLiteral("PagingControlStation"),
                           QStringLiteral("INSTALLATION"), QStringLiteral("1"));
    }
    // The scene's own database through the embedded engine.
    ZRINI::zrSetString(QStringLiteral("Etc"), QStringLiteral("DataBaseServerIP"), QStringLiteral("CONFIG"), QString());
    auto &vMain = aScene.zrKeep(std::make_unique<Tf_Main>(std::make_unique<ZRStationCore>()));
    vMain.zrSetTerminate([](int) {});
    vMain.zrStart(nullptr);
    ZRSettings &vSettings = vMain.zrCore().zrSettings();
    // No serial port on the pictures, and a backup folder of a typical installation.
    vSettings.SetGS_Device(QStringLiteral("2"));
    vSettings.SetGS_DataBackupPath(QStringLiteral("/srv/quor/backup"));
    return vMain;
}

ZRScreenshot::ZRSceneBuilder zrConfigTab(const QString &aTab)
{
    return [aTab](ZRScreenshot::ZRScene &aScene) {
        Tf_Main &vMain = zrStartedMain(aScene);
        vMain.mmi_ConfigClick();
        auto *vConfig = static_cast<Tf_Config *>(vMain.zrConfigWindow());
        if (aTab == QLatin1String("Admin"))
            vConfig->zrToggleAdmin();
        for (int i = 0; i < vConfig->pc_Config()->count(); ++i)
            if (vConfig->pc_Config()->tabText(i) == aTab)
                vConfig->pc_Config()->setCurrentIndex(i);
        aScene.zrShow(vConfig);
    };
}
} // namespace

int main(int argc, char **argv)
{
    return ZRScreenshot::zrMain(argc, argv,
                                {{QStringLiteral("main"),
                                  [](ZRScreenshot::ZRScene &aScene) {
                                      Tf_Main &vMain = zrStartedMain(aScene);
                                      aScene.zrShow(&vMain);
                                  }},
                                 {QStringLiteral("main-paging"),
                                  [](ZRScreenshot::ZRScene &aScene) {
                                      Tf_Main &vMain = zrStartedMain(aScene, true);
                                      aScene.zrShow(&vMain);
                                  }},
                                 {QStringLiteral("about"),
                                  [](ZRScreenshot::ZRScene &aScene) {
                                      zrStartedMain(aScene);
                                      auto &vAbout = aScene.zrKeep(std::make_unique<Tf_About>());
                                      aScene.zrShow(&vAbout);
                                  }},
                                 {QStringLiteral("config-appearance01"), zrConfigTab(QStringLiteral("Appearance01"))},
                                 {QStringLiteral("config-appearance02"), zrConfigTab(QStringLiteral("Appearance02"))},
                                 {QStringLiteral("config-etc"), zrConfigTab(QStringLiteral("Etc"))},
                                 {QStringLiteral("config-account"), zrConfigTab(QStringLiteral("Account"))},
                                 {QStringLiteral("config-admin"), zrConfigTab(QStringLiteral("Admin"))}});
}
