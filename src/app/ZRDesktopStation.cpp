#include "app/ZRDesktopStation.h"

#include "app/Tf_Main.h"
#include "app/ZRLoggedNotifier.h"
#include "app/ZRReportingApplication.h"
#include "app/ZRStationCore.h"
#include "app/ZRStationLog.h"
#include "common/ZRException.h"
#include "ui/Tf_Login.h"
#include "ui/ZRFormats.h"
#include "ui/ZRWindowNotifier.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace {
const QString cCaption = QStringLiteral("QUOR Monitoring Program V2");
}

std::unique_ptr<QCoreApplication> zrNewDesktopApplication(int &argc, char **argv)
{
    return std::make_unique<ZRReportingApplication<QApplication>>(argc, argv);
}

bool zrHasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void zrShowDesktopMessage(const QString &aText)
{
    ZRWindowNotifier vWindows;
    ZRLoggedNotifier vNotifier(vWindows);
    vNotifier.zrShowMessage(cCaption, aText);
}

int zrRunDesktopStation()
{
    ZRFormats::zrInstall();
    // The station lives in the tray: closing its windows does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    ZRWindowNotifier vWindows;
    ZRLoggedNotifier vNotifier(vWindows);
    vNotifier.zrInstall();

    int vExitCode = 0;
    auto vMain = std::make_unique<Tf_Main>(std::make_unique<ZRStationCore>());
    try {
        ZRWindowLoginPrompt vLogin(vMain->zrCore().zrCloudAccount(), vMain->zrCore().zrInstallation());
        if (vMain->zrStart(&vLogin)) {
            // Inside the event loop, so that a stop request also ends a message it shows.
            QTimer::singleShot(0, vMain.get(), &Tf_Main::mmi_MonitoringClick);
            zrStationLog(QStringLiteral("Station running (%1 database); stop with \"&Exit\" in the tray menu")
                             .arg(vMain->zrCore().zrIsLocal() ? QStringLiteral("local") : QStringLiteral("remote")));
            vExitCode = QApplication::exec();
        }
    } catch (const ZRError &vError) {
        vNotifier.zrShowMessage(cCaption, vError.message());
        vExitCode = 1;
    }
    // The windows, then the core's shutdown with its last backup.
    vMain.reset();
    return vExitCode;
}
