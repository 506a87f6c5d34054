#include "store/ZRDataModule.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "store/ZRSchema.h"

#include <atomic>

namespace {
std::atomic<bool> gDataModuleExists{false};
}

ZRDataModule::ZRDataModule(QObject *aParent)
    : QObject(aParent)
{
    if (gDataModuleExists.exchange(true))
        throw ZRError(QStringLiteral("Tf_Main.FormCreate: Assigned(f_DataModule)"));
    connect(&FFDEventAlerter, &ZREventListener::zrAlert, this, &ZRDataModule::zrOnAlert);
    connect(&FFDEventAlerter, &ZREventListener::zrFailed, this, [](const QString &aMessage) {
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("The change events stopped: ") + aMessage);
    });
}

ZRDataModule::~ZRDataModule()
{
    FFDEventAlerter.zrStop();
    Ffdc_Common.zrDisconnect();
    gDataModuleExists = false;
}

void ZRDataModule::zrConnect(const ZRConnectionParams &aParams)
{
    const QStringList vCreated = ZRSchema::zrCreateMissingDatabase(aParams);
    if (!vCreated.isEmpty())
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("New database: ") + vCreated.join(QStringLiteral(", ")));
    Ffdc_Common.zrConnected(aParams);
}

QStringList ZRDataModule::zrEventNames()
{
    return {QStringLiteral("ZRFB_T_BELL_AIUD"), QStringLiteral("ZRFB_T_DATE_LIST_AIUD"),
            QStringLiteral("ZRFB_DEVICE_STATUS_AIUD")};
}

void ZRDataModule::zrRegisterEvents()
{
    FFDEventAlerter.zrStart(Ffdc_Common, zrEventNames());
}

void ZRDataModule::zrRefreshInTransaction(const std::function<void()> &aRefresh)
{
    if (!aRefresh)
        return;
    // One committed state for every read of the refresh; closed even when the refresh fails.
    Ffdc_Common.zrStartTransaction();
    try {
        aRefresh();
    } catch (...) {
        Ffdc_Common.zrCommit();
        throw;
    }
    Ffdc_Common.zrCommit();
}

void ZRDataModule::FDEventAlerterAlert(const QString &aEventName)
{
    if (aEventName == QLatin1String("ZRFB_T_BELL_AIUD"))
        return;
    if (aEventName == QLatin1String("ZRFB_DEVICE_STATUS_AIUD")) {
        zrRefreshInTransaction(FHooks.RefreshDeviceStatus);
        if (FHooks.RefreshBellList)
            FHooks.RefreshBellList();
        return;
    }
    if (aEventName == QLatin1String("ZRFB_T_DATE_LIST_AIUD")) {
        zrRefreshInTransaction(FHooks.RefreshCalls);
        return;
    }
    throw ZRException(QStringLiteral("Undefined FDEventAlerterAlert.AEventName: ") + aEventName);
}

void ZRDataModule::zrOnAlert(const QString &aEventName)
{
    try {
        FDEventAlerterAlert(aEventName);
    } catch (const ZRError &vError) {
        AppendTextLog(QStringLiteral("LOG"), vError.message());
        emit zrAlertFailed(vError.message());
    }
}
