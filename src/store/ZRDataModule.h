#pragma once

#include "store/ZRConnection.h"
#include "store/ZREventListener.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

// The refreshes that change events start; the views and the device screen fill them in when
// they exist (an empty one does nothing).
struct ZRRefreshHooks
{
    // "ZRFB_T_DATE_LIST_AIUD": the active view's calls, log and chart.
    std::function<void()> RefreshCalls;
    // "ZRFB_DEVICE_STATUS_AIUD": the active view's device status grid ...
    std::function<void()> RefreshDeviceStatus;
    // ... then, after that transaction, the device screen's bell list when it is in mode 1.
    std::function<void()> RefreshBellList;
    // After this station's own commit, when set: only the calls it changed (by CAL_ZRID), so
    // that a press costs the same whatever the number of calls on screen. RefreshCalls otherwise.
    std::function<void(const QList<qint64> &aCAL_ZRIDs)> RefreshChangedCalls;
    // "ZRFB_T_MAP_AIUD": a map saved here or at another station; the map view's pages.
    std::function<void()> RefreshMaps;
    // "ZRFB_T_BELLALIAS_AIUD": the key aliases; the device screen's alias list.
    std::function<void()> RefreshAliases;
};

// Owns the process's common connection and its event listener, and dispatches change events
// on the main thread. One per process.
class ZRDataModule : public QObject
{
    Q_OBJECT

public:
    explicit ZRDataModule(QObject *aParent = nullptr);
    ~ZRDataModule() override;

    ZRConnection &fdc_Common() { return Ffdc_Common; }
    ZREventListener &FDEventAlerter() { return FFDEventAlerter; }

    // Start-up: on the hosting station a missing database file is created first; then the
    // common connection attaches and, when local, bootstraps.
    void zrConnect(const ZRConnectionParams &aParams);
    // The events the station listens to, in this order.
    static QStringList zrEventNames();
    void zrRegisterEvents();

    void zrSetRefreshHooks(const ZRRefreshHooks &aHooks) { FHooks = aHooks; }
    // The dispatch of one event; an unknown name is an error.
    void FDEventAlerterAlert(const QString &aEventName);
    // A commit of this station's own on the common connection: its refresh runs at once, in the
    // same turn of the event loop as the change, and the delivery of its event reads nothing again.
    void zrOwnCommit(const QStringList &aEventNames, const QJsonArray &aChanges = QJsonArray());
    // The calls an audit list of a commit changed (entries "usInserted$T_DATE_LIST$<id>" and the like).
    static QList<qint64> zrChangedCalls(const QJsonArray &aChanges);

signals:
    // A dispatch failed; the message is also in the log "LOG".
    void zrAlertFailed(const QString &aMessage);

private:
    void zrRefreshInTransaction(const std::function<void()> &aRefresh);
    void zrOnAlert(const QString &aEventName, int aCount);
    void zrDispatch(const QString &aEventName);

    ZRConnection Ffdc_Common;
    ZREventListener FFDEventAlerter;
    ZRRefreshHooks FHooks;
    // Own posts by event name whose delivery is still to come.
    QHash<QString, int> FOwnPending;
};
