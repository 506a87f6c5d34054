#pragma once

#include "common/ZRStringList.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"

#include <QObject>
#include <QString>

#include <memory>

class QTimer;
class ZRConnection;
class ZRDataModule;
class ZRReceiverLink;

// The station without its windows: it owns the settings, the common connection, the key list,
// the receiver link, the post threads, the HTTP server and the timers, starts them in their
// fixed order and stops them in theirs. The main window and the headless station each own one
// and add what is shown. The subsystems keep their own logic; this only creates and wires.
class ZRStationCore : public QObject
{
    Q_OBJECT

public:
    static constexpr int zrDataBaseWatchdogMSecs = 10000;
    static inline const QString zrLocalAccountId = QStringLiteral("quor_local");

    explicit ZRStationCore(QObject *aParent = nullptr);
    ~ZRStationCore() override;

    // Start-up: sign-in, database (with bootstrap and upgrade on the hosting station), change
    // events, key list, every setting, then on the hosting station the receiver port with its
    // watchdog, the HTTP server and the post threads. Raises ZRError with the text to show; the
    // station then ends, after zrShutdown.
    void zrStart();
    // Post threads, receiver port, HTTP server, then the last backup on the hosting station.
    // Safe to call more than once and after a failed start.
    void zrShutdown();

    // The connection message for aServer, as the station shows it before it ends.
    static QString zrConnectionMessage(const QString &aServer);

    ZRSettings &zrSettings() { return FSettings; }
    const ZRInstallationSettings &zrInstallation() const { return FInstallation; }
    // Null before the start and after the shutdown.
    ZRDataModule *zrDataModule() const { return FDataModule.get(); }
    ZRConnection &fdc_Common() const;
    // The hosting station: the database is on this machine.
    bool zrIsLocal() const;
    bool zrSignedIn() const { return FSignedIn; }
    const ZRStringList &zrKeyList() const { return FKeyList; }
    // Null on a station whose database is elsewhere.
    ZRReceiverLink *zrReceiverLink() const { return FReceiverLink.get(); }
    QTimer *Timer_DataBase() const { return FTimer_DataBase; }
    // Null unless the hosting station runs it.
    QTimer *Timer_DataBackup() const { return FTimer_DataBackup; }

signals:
    // The database watchdog lost the database; aMessage is the connection message. The owner
    // shows it and ends the station.
    void zrDataBaseLost(const QString &aMessage);

private:
    void zrSignIn();
    void zrConnectDataBase();
    void zrOpenReceiver();
    void zrCheckDataBase();
    void zrSetDataBackupTimer(qint32 aMinutes);
    void zrDataBackupTick();

    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings;
    std::unique_ptr<ZRDataModule> FDataModule;
    ZRStringList FKeyList;
    std::unique_ptr<ZRReceiverLink> FReceiverLink;
    QString FReceiverStatus;
    QTimer *FTimer_DataBase = nullptr;
    QTimer *FTimer_DataBackup = nullptr;
    bool FStarted = false;
    bool FSignedIn = false;
};
