#include "app/ZRHeadlessStation.h"

#include "app/ZRExceptionReport.h"
#include "app/ZRSignalWatcher.h"
#include "app/ZRStationCore.h"
#include "app/ZRStationLog.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "engine/ZRReceiverLink.h"

#include <QCoreApplication>

#include <csignal>

namespace {
const QString cTitle = QStringLiteral("station");

// What the monitoring button does once the view is up: one watchdog tick at once.
void zrCheckReceiverNow(ZRReceiverLink *aLink)
{
    if (!aLink)
        return;
    try {
        aLink->routine_CheckComPortConnected();
    } catch (const ZRError &vError) {
        zrReportException(QStringLiteral("QTimer"), QStringLiteral("Timer_CheckComPortConnected"), vError.message());
    }
}
}

int zrRunHeadlessStation()
{
    // Before the first attach: the client library keeps handlers that are already there.
    ZRSignalWatcher vSignals;
    ZRStationCore vCore;
    QObject::connect(&vSignals, &ZRSignalWatcher::zrStopRequested, &vCore, [](int aSignal) {
        zrStationLog(QStringLiteral("Stop requested (%1)")
                         .arg(aSignal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
        QCoreApplication::exit(0);
    });
    QObject::connect(&vCore, &ZRStationCore::zrDataBaseLost, &vCore, [](const QString &aMessage) {
        ZRNotifier::zrInstance().zrShowMessage(cTitle, aMessage);
        QCoreApplication::exit(1);
    });

    int vExitCode = 0;
    try {
        vCore.zrStart();
        if (vCore.zrSignedIn()) {
            // Seam, headless view: the view in use of the configured view is created and shown
            // here, refreshed on call events and advanced once a second.
            zrCheckReceiverNow(vCore.zrReceiverLink());
        }
        zrStationLog(QStringLiteral("Station running (%1 database); stop with Ctrl+C or SIGTERM")
                         .arg(vCore.zrIsLocal() ? QStringLiteral("local") : QStringLiteral("remote")));
        vExitCode = QCoreApplication::exec();
    } catch (const ZRError &vError) {
        ZRNotifier::zrInstance().zrShowMessage(cTitle, vError.message());
        vExitCode = 1;
    }
    vCore.zrShutdown();
    return vExitCode;
}
