#pragma once

#include "common/ZRStringList.h"
#include "engine/calls/ZRAccount.h"
#include "integration/ZRCloudAccount.h"
#include "platform/ZRQuitSignals.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnectionParams.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class ZRCallEngine;
class ZRCallView;
class ZRCloudPostThread;
class ZRConfigLogoStore;
class ZRConnection;
class ZRDataBackupTimer;
class ZRDataModule;
class ZRHostLease;
class ZRHttpServer;
class ZRWebMonitor;
class ZRStationHealth;
struct ZRHttpServerConfig;
class ZRLoginPrompt;
class ZRPagingQueue;
class ZRPagingService;
class ZRReceiverLink;
class ZRRestPostThread;

// The station without its windows: it owns the settings, the cloud account, the common
// connection, the call engine, the key list, the receiver link, the post threads, the HTTP
// server and the timers, starts them in their fixed order and stops them in theirs. The main
// window and the headless station each own one and add the view in use. The subsystems keep
// their own logic; this only creates and wires them.
class ZRStationCore : public QObject
{
    Q_OBJECT

public:
    static constexpr int zrDataBaseWatchdogMSecs = 10000;

    explicit ZRStationCore(QObject *aParent = nullptr);
    ~ZRStationCore() override;

    // Start-up: sign-in, database (with bootstrap and upgrade on the hosting station), change
    // events, key list, every setting, then on the hosting station the receiver link (its port
    // opens with the view in use, zrCheckReceiverNow), the HTTP server and the post threads. False when the sign-in
    // ends the station (a login not confirmed): nothing else was started. Raises ZRError with the text to show; the
    // station then ends, after zrShutdown. aPrompt: the login form, none without windows.
    bool zrStart(ZRLoginPrompt *aPrompt = nullptr);
    // Post threads, receiver port, HTTP server, then the last backup on the hosting station.
    // Safe to call more than once and after a failed start.
    void zrShutdown();
    // The hosting station's last backup at zrShutdown reached no target.
    bool zrShutdownBackupMissing() const { return FShutdownBackupMissing; }

    // The connection message for the server and database of aParams, as the station shows it
    // before it ends.
    static QString zrConnectionMessage(const ZRConnectionParams &aParams);

    // The monitoring view in use (not owned); nullptr while there is none. The view reads its calls
    // again through the data module's refresh hooks: on a change event, and right after each of
    // this station's own committed changes.
    void zrSetView(ZRCallView *aView);

    ZRSettings &zrSettings() { return FSettings; }
    ZRMainFormSettings &zrMainFormSettings() { return FMainForm; }
    const ZRInstallationSettings &zrInstallation() const { return FInstallation; }
    ZRCloudAccount &zrCloudAccount() { return FCloudAccount; }
    ZRAccount::ZRValues zrAccount() const { return FAccount.zrValues(); }
    // The loader's error when a stored value was refused ('' when every setting loaded); the
    // station runs on with the settings read before it.
    const QString &zrSettingsError() const { return FSettingsError; }
    // What opening the monitoring view does: the receiver's first open with its watchdog, later
    // one watchdog tick now, its error reported.
    void zrCheckReceiverNow();
    // Null before the start and after the shutdown.
    ZRDataModule *zrDataModule() const { return FDataModule.get(); }
    ZRCallEngine *zrCallEngine() const { return FCallEngine.get(); }
    ZRConnection &fdc_Common() const;
    // The hosting station: the database is on this machine.
    bool zrIsLocal() const;
    // Null on a station whose database is elsewhere.
    ZRReceiverLink *zrReceiverLink() const { return FReceiverLink.get(); }
    // Null while paging is off or on a station whose database is elsewhere.
    ZRPagingService *zrPaging() const { return FPaging.get(); }
    QTimer *Timer_DataBase() const { return FTimer_DataBase; }

signals:
    // The database watchdog lost the database; aMessage is the connection message. The owner
    // shows it and ends the station.
    void zrDataBaseLost(const QString &aMessage);

private:
    void zrConnectDataBase();
    void zrOpenReceiver();
    void zrStartPaging();
    void zrStartHttpServer();
    void zrMountHealth(ZRHttpServerConfig &aConfig);
    void zrStartPostThreads();
    void zrCheckDataBase();

    // The program's quit handlers as they were when the core was made.
    const ZRQuitHandlers FQuitHandlers;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings;
    ZRAccount FAccount;
    ZRCloudAccount FCloudAccount;
    std::unique_ptr<ZRDataModule> FDataModule;
    std::unique_ptr<ZRHostLease> FHostLease; // the hosting station's only
    std::unique_ptr<ZRConfigLogoStore> FLogoStore;
    std::unique_ptr<ZRDataBackupTimer> FDataBackupTimer;
    std::unique_ptr<ZRCallEngine> FCallEngine;
    ZRCallView *FView = nullptr;
    ZRStringList FKeyList;
    std::unique_ptr<ZRReceiverLink> FReceiverLink;
    // The escalation to pagers; null while PagingPortName is empty (or off for a bad setting).
    std::unique_ptr<ZRPagingQueue> FPagingQueue;
    std::unique_ptr<ZRPagingService> FPaging;
    std::unique_ptr<ZRHttpServer> FHttpServer;
    // The read-only web monitor on the HTTP server; null while MonitorKey is empty.
    std::unique_ptr<ZRWebMonitor> FWebMonitor;
    // /health and /metrics on the HTTP server.
    std::unique_ptr<ZRStationHealth> FHealth;
    std::unique_ptr<ZRCloudPostThread> FThread_CloudPost;
    std::unique_ptr<ZRRestPostThread> FThread_RestPost;
    QTimer *FTimer_DataBase = nullptr;
    QString FSettingsError;
    bool FStarted = false;
    bool FShutdownBackupMissing = false;
};
