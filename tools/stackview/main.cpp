// stackview [--home DIR]: the station of DIR (the executable's folder by default) with the
// stack view as its only window: receiver, engine, HTTP server and timers as the station runs
// them. Ends when the window closes, on SIGTERM or Ctrl+C.

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "engine/calls/ZRCallEngine.h"
#include "platform/ZRQuitSignals.h"
#include "platform/ZRSingleInstance.h"
#include "station/ZRCommandLine.h"
#include "station/ZRExceptionReport.h"
#include "station/ZRReportingApplication.h"
#include "station/ZRStationCore.h"
#include "store/ZRDataModule.h"
#include "ui/ZRFormats.h"
#include "ui/ZRWindowNotifier.h"
#include "views/Tf_StackCall.h"
#include "views/ZRViewReport.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

// Wires the view as the main window will: the engine asks it, change events (and this station's
// own commits) refresh it through the data module's hooks.
void zrAttach(ZRStationCore &aCore, Tf_StackCall &aView)
{
    ZRRefreshHooks vHooks;
    vHooks.RefreshCalls = [&aView] { aView.zrOnCallsChanged(); };
    vHooks.RefreshDeviceStatus = [&aView] { aView.zrOnDeviceStatusChanged(); };
    aCore.zrDataModule()->zrSetRefreshHooks(vHooks);
    aCore.zrSetView(&aView);
}

void zrDetach(ZRStationCore &aCore)
{
    aCore.zrSetView(nullptr);
    if (aCore.zrDataModule())
        aCore.zrDataModule()->zrSetRefreshHooks(ZRRefreshHooks());
}

} // namespace

int main(int argc, char *argv[])
{
    ZRReportingApplication<QApplication> vApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("station"));
    zrQuitOnSignals();
    const ZRCommandLine vLine = zrParseCommandLine(QApplication::arguments());
    if (!vLine.Home.isEmpty())
        ZRStationFolder::zrSetPath(vLine.Home);
    ZRFormats::zrInstall();
    ZRWindowNotifier vNotifier;
    vNotifier.zrInstall();
    ZRViewReport::zrSetReporter([](const QString &aClassName, const QString &aName, const QString &aMessage) {
        zrReportException(aClassName, aName, aMessage);
    });

    // One station per folder and machine: the same lock as the station itself.
    ZRSingleInstance vInstance(QStringLiteral("station"));
    int vExitCode = 0;
    ZRStationCore vCore;
    std::unique_ptr<Tf_StackCall> vView;
    try {
        if (!vInstance.zrAcquire())
            throw ZRError(vInstance.zrRunningMessage());
        ZRStationFolder::zrPrepare();
        vCore.zrStart();
        vView = std::make_unique<Tf_StackCall>(
            ZRCallViewParts{vCore.fdc_Common(), vCore.zrSettings(), *vCore.zrCallEngine()});
        zrAttach(vCore, *vView);
        QObject::connect(&vCore, &ZRStationCore::zrDataBaseLost, &vApp, [](const QString &aMessage) {
            ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("station"), aMessage);
            QApplication::exit(1);
        });
        vView->showMaximized();
        vExitCode = QApplication::exec();
    } catch (const ZRError &vError) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QString(vError.message()).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        vExitCode = 1;
    }
    zrDetach(vCore);
    vView.reset();
    vCore.zrShutdown();
    return vExitCode;
}
