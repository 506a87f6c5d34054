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
    connect(&FFDEventAlerter, &ZREventListener::zrAlerted, this, &ZRDataModule::zrOnAlert);
    connect(&FFDEventAlerter, &ZREventListener::zrFailed, this, [this](const QString &aMessage) {
        FOwnPending.clear();
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("The change events stopped: ") + aMessage);
    });
    Ffdc_Common.zrSetCommittedEvents([this](const QStringList &aNames) { zrOwnCommit(aNames); });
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
    ZRSchema::zrConnected(Ffdc_Common, aParams);
    FOwnPending.clear();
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

void ZRDataModule::zrOwnCommit(const QStringList &aEventNames)
{
    for (const QString &vName : aEventNames) {
        const QString vEvent = QStringLiteral("ZRFB_") + vName;
        if (!zrEventNames().contains(vEvent))
            continue;
        // Counted only while deliveries come: a listener not yet running reports none of them.
        if (FFDEventAlerter.zrIsReady())
            ++FOwnPending[vEvent];
        zrDispatch(vEvent);
    }
}

void ZRDataModule::zrOnAlert(const QString &aEventName, int aCount)
{
    int &vPending = FOwnPending[aEventName];
    if (aCount <= vPending) {
        // Only this station's own commits, already on screen.
        vPending -= aCount;
        return;
    }
    vPending = 0;
    zrDispatch(aEventName);
}

void ZRDataModule::zrDispatch(const QString &aEventName)
{
    try {
        FDEventAlerterAlert(aEventName);
    } catch (const ZRError &vError) {
        AppendTextLog(QStringLiteral("LOG"), vError.message());
        emit zrAlertFailed(vError.message());
    }
}
