#include "platform/ZRSingleInstance.h"

#include "common/ZRException.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Read access is enough for flock, so a file another user left behind still takes part. It is
// opened without O_CREAT first: with fs.protected_regular set (Debian's default), the kernel
// refuses O_CREAT on another user's file in a sticky folder such as /tmp, even when it exists.
int zrOpenLockFile(const QByteArray &aPath)
{
    for (int vTry = 0; vTry < 3; ++vTry) {
        const int vExisting = ::open(aPath.constData(), O_RDONLY | O_CLOEXEC);
        if (vExisting >= 0 || errno != ENOENT)
            return vExisting;
        const int vCreated = ::open(aPath.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (vCreated >= 0 || errno != EEXIST)
            return vCreated;
        // Another start made it in between: open that one.
    }
    return -1;
}
} // namespace

ZRSingleInstance::ZRSingleInstance(const QString &aProgramFileName)
    : FProgramFileName(aProgramFileName)
{
}

ZRSingleInstance::~ZRSingleInstance()
{
    if (FHandle >= 0)
        ::close(FHandle); // releases the lock; the file stays for the next start
}

QString ZRSingleInstance::zrLockPath(const QString &aProgramFileName)
{
    return QDir(QDir::tempPath()).filePath(aProgramFileName + QStringLiteral(".lock"));
}

bool ZRSingleInstance::zrAcquire()
{
    if (FHandle >= 0)
        return true;
    const QByteArray vPath = QFile::encodeName(zrLockPath(FProgramFileName));
    const int vHandle = zrOpenLockFile(vPath);
    if (vHandle < 0)
        throw ZRError(QStringLiteral("Cannot open the lock file %1: %2")
                          .arg(QFile::decodeName(vPath), QString::fromLocal8Bit(std::strerror(errno))));
    // A service's umask would keep other users from reading it, and so from seeing the lock.
    [[maybe_unused]] const int vShared = ::fchmod(vHandle, 0644);
    if (::flock(vHandle, LOCK_EX | LOCK_NB) != 0) {
        ::close(vHandle);
        return false;
    }
    FHandle = vHandle;
    return true;
}

QString ZRSingleInstance::zrRunningMessage() const
{
    return QStringLiteral("program is already running: ") + FProgramFileName;
}
