#pragma once

#include "platform/ZRBackupRoots.h"
#include "store/ZRConnectionParams.h"

#include <QDateTime>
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
// is made (the folders it adds group-writable, for a database server in the station's group),
// the backup goes into it as "<database file name>.<yymmddhh>" (the server writes it into the
// first target that takes it; the later targets get a copy of that file), and the
// logs LOG.txt, LOG_DATA.txt and aExtraNames beside the database file are copied there with the
// same stamp (a log not written yet is passed over); the copies get the database file's mode.
// A file of that name is replaced, so a second backup within the hour overwrites the first. The
// log "LOG" gets a line at the start and the end (or the failure) of each target, and one for
// each copy. A target whose copy fails is a failed target. Every target
// is tried; when any failed, the person is told "data backup failed.please confirm backup path"
// (or, when the database server cannot be reached, that the server is down) with each failed
// target and its error.
// Answers the last backup file written, or '' when no target took one.
QString BackupDatabase(ZRConnection &aConnection, const QString &aBackupPath,
                       const QStringList &aExtraNames = QStringList(),
                       const QStringList &aFixedTargets = ZRBackupRoots::zrFixedTargets());

// When this process last wrote a backup to any target; invalid when it has not.
QDateTime zrLastBackupTime();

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
