#pragma once

#include "platform/ZRBackupRoots.h"
#include "store/ZRConnectionParams.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;
class ZRConnection;
class ZRSettings;

// The database server's own online backup, reached through the service manager of the client
// library with the connection's user, password, host and port. The server writes aBackupFile, a
// path on its machine. Failures leave as ZRDatabaseError with the server's text.
void zrRunBackupService(const ZRConnectionParams &aParams, const QString &aBackupFile);

// The station's backup: nothing on a station whose database server is elsewhere. Else, for each
// target in order (aFixedTargets, then aBackupPath; empty: the station's data folder) the folder
// is made, the server backs the database up into it as "<database file name>.<yymmddhh>", and the
// logs LOG.txt, LOG_DATA.txt and aExtraNames beside the database file are copied there with the
// same stamp (a log not written yet is passed over). A file of that name is replaced, so a second
// backup within the hour overwrites the first. The log "LOG" gets a line at the start and the end
// of each target. The first error stops the run and tells the person
// "data backup failed.please confirm backup path" with the error, or, when the database server
// cannot be reached, that the server is down.
// Answers the backup file written to aBackupPath, or '' when that was not reached.
QString BackupDatabase(ZRConnection &aConnection, const QString &aBackupPath,
                       const QStringList &aExtraNames = QStringList(),
                       const QStringList &aFixedTargets = ZRBackupRoots::zrFixedTargets());

// Timer_DataBackup of the hosting station, following the DataBackupIntervalMinutes setting: it
// exists only while the connection is local, ticks every interval (five days when the setting is
// 0, and then does nothing) and backs up to DataBackupPath.
class ZRDataBackupTimer : public QObject
{
    Q_OBJECT

public:
    // Asked on every backup: a data volume may come or go while the station runs.
    using ZRFixedTargets = std::function<QStringList()>;

    ZRDataBackupTimer(ZRConnection &aConnection, ZRSettings &aSettings,
                      ZRFixedTargets aFixedTargets = &ZRBackupRoots::zrFixedTargets, QObject *aParent = nullptr);
    ~ZRDataBackupTimer() override;

    // Creates, re-times or frees the timer for aMinutes (already clamped by the setter).
    void zrSetInterval(qint32 aMinutes);
    // Null while there is no timer.
    QTimer *Timer_DataBackup() const { return FTimer.get(); }

    // The tick: a backup unless the setting is 0.
    void Timer_DataBackupTimer();
    // The last backup when the program closes, with the serial port log; nothing on a remote station.
    QString zrShutdownBackup();

private:
    ZRConnection &FConnection;
    ZRSettings &FSettings;
    ZRFixedTargets FFixedTargets;
    std::unique_ptr<QTimer> FTimer;
    qint32 FMinutes = 0;
};
