#include "desktop/ZRDesktopStation.h"

#include "common/ZRException.h"
#include "desktop/Tf_Main.h"
#include "station/ZRExceptionReport.h"
#include "station/ZRReportingApplication.h"
#include "station/ZRStationCore.h"
#include "station/ZRStationLog.h"
#include "ui/Tf_Login.h"
#include "ui/ZRFormats.h"
#include "ui/ZRWindowNotifier.h"
#include "views/ZRViewReport.h"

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
    vWindows.zrShowFinalMessage(cCaption, aText);
}

int zrRunDesktopStation()
{
    ZRFormats::zrInstall();
    // The station lives in the tray: closing its windows does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    ZRWindowNotifier vWindows;
    vWindows.zrInstall();
    // Errors of the views' handlers go to the application-wide report, as the event loop's do.
    ZRViewReport::zrSetReporter([](const QString &aClassName, const QString &aName, const QString &aMessage) {
        zrReportException(aClassName, aName, aMessage);
    });

    int vExitCode = 0;
    QString vEndMessage;
    auto vMain = std::make_unique<Tf_Main>(std::make_unique<ZRStationCore>());
    try {
        ZRWindowLoginPrompt vLogin(vMain->zrCore().zrCloudAccount(), vMain->zrCore().zrInstallation());
        if (vMain->zrStart(&vLogin)) {
            QTimer::singleShot(0, vMain.get(), &Tf_Main::mmi_MonitoringClick);
            zrStationLog(QStringLiteral("Station running (%1 database); stop with \"&Exit\" in the tray menu")
                             .arg(vMain->zrCore().zrIsLocal() ? QStringLiteral("local") : QStringLiteral("remote")));
            vExitCode = QApplication::exec();
            if (vExitCode == 0)
                zrStationLog(QStringLiteral("Stop requested"));
        }
        vEndMessage = vMain->zrEndMessage();
    } catch (const ZRError &vError) {
        vEndMessage = vError.message();
        vExitCode = 1;
    }
    // The windows, then the core's shutdown with its last backup; only then a last word.
    vMain.reset();
    ZRViewReport::zrSetReporter(nullptr);
    if (!vEndMessage.isEmpty())
        vWindows.zrShowFinalMessage(cCaption, vEndMessage);
    return vExitCode;
}
