#include "common/ZRStationFolder.h"

#include "common/ZRException.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace ZRStationFolder {

namespace {
QMutex gLock;
QString gPath;

QString executableFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void makeFolder(const QString &aPath)
{
    if (!QDir().mkpath(aPath))
        throw ZRError(QStringLiteral("Cannot create the station folder %1: check that it can be written, or "
                                     "choose another with --home DIR.")
                          .arg(QDir::toNativeSeparators(aPath)));
}

void checkWritable(const QString &aPath)
{
    QTemporaryFile vProbe(QDir(aPath).filePath(QStringLiteral(".write-check-XXXXXX")));
    if (!vProbe.open())
        throw ZRError(QStringLiteral("The station folder %1 cannot be written (%2): check its owner and "
                                     "permissions, or choose another with --home DIR.")
                          .arg(QDir::toNativeSeparators(aPath), vProbe.errorString()));
}

void copyShippedFiles(const QString &aFrom, const QString &aTo)
{
    const QDir vFrom(aFrom);
    QDirIterator vFiles(aFrom, QDir::Files, QDirIterator::Subdirectories);
    while (vFiles.hasNext()) {
        const QString vSource = vFiles.next();
        const QString vTarget = QDir(aTo).filePath(vFrom.relativeFilePath(vSource));
        // What the station folder holds already is the ward's own: never overwritten.
        if (QFileInfo::exists(vTarget))
            continue;
        makeFolder(QFileInfo(vTarget).absolutePath());
        if (!QFile::copy(vSource, vTarget))
            throw ZRError(QStringLiteral("Cannot copy %1 into the station folder %2.")
                              .arg(QDir::toNativeSeparators(vSource), QDir::toNativeSeparators(aTo)));
        QFile::setPermissions(vTarget, QFile::permissions(vTarget) | QFile::WriteOwner);
    }
}

void defaultEnvironment(const char *aName, const QString &aPath)
{
    if (qEnvironmentVariableIsSet(aName))
        return;
    makeFolder(aPath);
    qputenv(aName, QFile::encodeName(aPath));
}
} // namespace

QString zrPath()
{
    QMutexLocker vLock(&gLock);
    if (gPath.isEmpty())
        gPath = zrDefaultPath();
    return gPath;
}

void zrSetPath(const QString &aPath)
{
    QMutexLocker vLock(&gLock);
    gPath = aPath.isEmpty() ? QString() : QDir(aPath).absolutePath();
}

QString zrSubPath(const QString &aSub)
{
    return QDir(zrPath()).filePath(aSub);
}

QString zrDataPath()
{
    return zrSubPath(QStringLiteral("data"));
}

QString zrShippedPath()
{
    const QDir vBin(executableFolder());
    if (vBin.dirName() != QLatin1String("bin"))
        return {};
    const QString vShared = QDir::cleanPath(vBin.filePath(QStringLiteral("../share/station")));
    return QFileInfo(vShared).isDir() ? vShared : QString();
}

QString zrDefaultPath()
{
    if (zrShippedPath().isEmpty())
        return executableFolder();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("station"));
}

void zrPrepare()
{
    const QString vPath = zrPath();
    makeFolder(vPath);
    checkWritable(vPath);
    for (const char *vSub : {"data", "sound", "file", "image"})
        makeFolder(zrSubPath(QLatin1String(vSub)));
    const QString vShipped = zrShippedPath();
    if (!vShipped.isEmpty())
        copyShippedFiles(vShipped, vPath);
    defaultEnvironment("FIREBIRD_LOCK", zrSubPath(QStringLiteral("lock")));
    defaultEnvironment("FIREBIRD_TMP", zrSubPath(QStringLiteral("tmp")));
}

} // namespace ZRStationFolder
