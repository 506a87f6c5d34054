#include "station/ZRHeadlessStation.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "engine/calls/ZRCallEngine.h"
#include "platform/ZRServiceNotify.h"
#include "station/ZRHeadlessView.h"
#include "station/ZRStationCore.h"
#include "station/ZRStationLog.h"
#include "store/ZRDataModule.h"

#include <QCoreApplication>

#include <memory>

namespace {
const QString cTitle = QStringLiteral("station");
// The exit code of a station that lost its database.
constexpr int cDataBaseLost = 1;
// A station stopped as asked whose last backup reached no target.
constexpr int cNoBackup = 3;

// The view in use takes the place of the monitoring window: the engine asks it, call events and
// the station's own commits refresh it.
std::unique_ptr<ZRHeadlessView> zrOpenView(ZRStationCore &aCore)
{
    auto vView = std::make_unique<ZRHeadlessView>(aCore.fdc_Common(), zrCallSettingsSource(aCore.zrSettings()),
                                                  aCore.zrCallEngine()->zrProgress());
    ZRRefreshHooks vHooks;
    vHooks.RefreshCalls = [View = vView.get()] { View->zrRefreshForeign(); };
    vHooks.RefreshChangedCalls = [View = vView.get()](const QList<qint64> &aCAL_ZRIDs) {
        View->zrRefreshCalls(aCAL_ZRIDs);
    };
    aCore.zrDataModule()->zrSetRefreshHooks(vHooks);
    aCore.zrSetView(vView.get());
    vView->zrSetReportCalls(!aCore.zrIsLocal());
    vView->zrShow();
    // What the monitoring button does once the view is up.
    aCore.zrCheckReceiverNow();
    return vView;
}

void zrCloseView(ZRStationCore &aCore)
{
    aCore.zrSetView(nullptr);
    if (aCore.zrDataModule())
        aCore.zrDataModule()->zrSetRefreshHooks(ZRRefreshHooks());
}
} // namespace

int zrRunHeadlessStation()
{
    // SIGTERM and SIGINT end the event loop (zrQuitOnSignals, installed at program start).
    ZRStationCore vCore;
    QObject::connect(&vCore, &ZRStationCore::zrDataBaseLost, &vCore, [](const QString &aMessage) {
        ZRNotifier::zrInstance().zrShowMessage(cTitle, aMessage);
        QCoreApplication::exit(cDataBaseLost);
    });

    int vExitCode = 0;
    ZRServiceNotify vService;
    std::unique_ptr<ZRHeadlessView> vView;
    try {
        if (!vCore.zrStart())
            throw ZRError(QStringLiteral("Sign-in failed: the station ends."));
        vView = zrOpenView(vCore);
        zrStationLog(QStringLiteral("Station running (%1 database); stop with Ctrl+C or SIGTERM")
                         .arg(vCore.zrIsLocal() ? QStringLiteral("local") : QStringLiteral("remote")));
        vService.zrReady();
        vExitCode = QCoreApplication::exec();
        if (vExitCode == 0)
            zrStationLog(QStringLiteral("Stop requested"));
    } catch (const ZRError &vError) {
        ZRNotifier::zrInstance().zrShowMessage(cTitle, vError.message());
        vExitCode = 1;
    }
    vService.zrStopping();
    zrCloseView(vCore);
    vView.reset();
    vCore.zrShutdown();
    // A stop without its last backup is a failure the service manager should show.
    if (vExitCode == 0 && vCore.zrShutdownBackupMissing())
        vExitCode = cNoBackup;
    return vExitCode;
}
