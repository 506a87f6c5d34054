#pragma once

#include <QString>

// One station per machine: a lock file named after the program's file name in the system's
// temp folder, held for the life of the object. The kernel drops the lock when the process
// ends, however it ends, so a crashed station never blocks the next start.
class ZRSingleInstance
{
public:
    explicit ZRSingleInstance(const QString &aProgramFileName);
    ~ZRSingleInstance();
    ZRSingleInstance(const ZRSingleInstance &) = delete;
    ZRSingleInstance &operator=(const ZRSingleInstance &) = delete;

    // True when this process now holds the lock; false when another process holds it.
    // Raises ZRError when the lock file cannot be opened at all.
    bool zrAcquire();

    // "program is already running: " + the file name.
    QString zrRunningMessage() const;
    // The lock file of aProgramFileName.
    static QString zrLockPath(const QString &aProgramFileName);

private:
    QString FProgramFileName;
    int FHandle = -1;
};
