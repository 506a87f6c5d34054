#include "common/ZRStationFolder.h"

#include "common/ZRException.h"
#include "common/ZRShippedFiles.h"
#include "common/ZRTextLog.h"

#include <QCoreApplication>
#include <QDir>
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

// share/station beside the bin/ folder of an installed station.
QString installedSharePath()
{
    const QDir vBin(executableFolder());
    if (vBin.dirName() != QLatin1String("bin"))
        return {};
    const QString vShared = QDir::cleanPath(vBin.filePath(QStringLiteral("../share/station")));
    return QFileInfo(vShared).isDir() ? vShared : QString();
}

void logShipped(const ZRShippedFiles::ZRResult &aResult, const QString &aShipped)
{
    if (!aResult.Refreshed.isEmpty())
        AppendTextLog(QStringLiteral("LOG"),
                      QStringLiteral("Shipped files refreshed: %1").arg(aResult.Refreshed.join(QLatin1String(", "))));
    for (const QString &vKept : aResult.Kept)
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("Kept the station's own %1; the new version is %2")
                                                 .arg(vKept, QDir::toNativeSeparators(QDir(aShipped).filePath(vKept))));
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
    const QString vInstalled = installedSharePath();
    if (!vInstalled.isEmpty())
        return vInstalled;
    // The build lays the shipped files and their manifest into the executable's folder.
    const QString vBuild = executableFolder();
    return QFileInfo::exists(QDir(vBuild).filePath(ZRShippedFiles::cManifest)) ? vBuild : QString();
}

QString zrDefaultPath()
{
    if (installedSharePath().isEmpty())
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
    logShipped(ZRShippedFiles(vShipped, vPath).zrInstall(), vShipped);
    defaultEnvironment("FIREBIRD_LOCK", zrSubPath(QStringLiteral("lock")));
    defaultEnvironment("FIREBIRD_TMP", zrSubPath(QStringLiteral("tmp")));
}

} // namespace ZRStationFolder
