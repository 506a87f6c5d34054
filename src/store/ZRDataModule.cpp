#include "store/ZRDataModule.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "store/ZRSchema.h"

#include <QJsonObject>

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
    Ffdc_Common.zrSetCommittedEvents(
        [this](const QStringList &aNames, const QJsonArray &aChanges) { zrOwnCommit(aNames, aChanges); });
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
            QStringLiteral("ZRFB_DEVICE_STATUS_AIUD"), QStringLiteral("ZRFB_T_MAP_AIUD"),
            QStringLiteral("ZRFB_T_BELLALIAS_AIUD")};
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
    // It only reads: no write to the database to start it.
    Ffdc_Common.zrStartTransaction(ZRConnection::ZRAccess::ReadOnly);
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
    if (aEventName == QLatin1String("ZRFB_T_MAP_AIUD")) {
        zrRefreshInTransaction(FHooks.RefreshMaps);
        return;
    }
    if (aEventName == QLatin1String("ZRFB_T_BELLALIAS_AIUD")) {
        zrRefreshInTransaction(FHooks.RefreshAliases);
        return;
    }
    throw ZRException(QStringLiteral("Undefined FDEventAlerterAlert.AEventName: ") + aEventName);
}

QList<qint64> ZRDataModule::zrChangedCalls(const QJsonArray &aChanges)
{
    QList<qint64> vIds;
    for (const QJsonValue &vEntry : aChanges) {
        const QJsonObject vObject = vEntry.toObject();
        for (auto vAt = vObject.begin(); vAt != vObject.end(); ++vAt) {
            const QStringList vParts = vAt.key().split(QLatin1Char('$'));
            bool vNumber = false;
            const qint64 vId = vParts.value(2).toLongLong(&vNumber);
            if (vParts.size() == 3 && vParts.at(1) == QLatin1String("T_DATE_LIST") && vNumber && !vIds.contains(vId))
                vIds << vId;
        }
    }
    return vIds;
}

void ZRDataModule::zrOwnCommit(const QStringList &aEventNames, const QJsonArray &aChanges)
{
    for (const QString &vName : aEventNames) {
        const QString vEvent = QStringLiteral("ZRFB_") + vName;
        if (!zrEventNames().contains(vEvent))
            continue;
        // Counted only while deliveries come: a listener not yet running reports none of them.
        if (FFDEventAlerter.zrIsReady())
            ++FOwnPending[vEvent];
        const QList<qint64> vCalls = zrChangedCalls(aChanges);
        if (vEvent == QLatin1String("ZRFB_T_DATE_LIST_AIUD") && FHooks.RefreshChangedCalls && !vCalls.isEmpty()) {
            try {
                const auto vRefresh = FHooks.RefreshChangedCalls;
                zrRefreshInTransaction([&vRefresh, &vCalls] { vRefresh(vCalls); });
            } catch (const ZRError &vError) {
                AppendTextLog(QStringLiteral("LOG"), vError.message());
                emit zrAlertFailed(vError.message());
            }
            continue;
        }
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
