#include "common/ZRStationFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace ZRStationFolder {

namespace {
QMutex gLock;
QString gPath;
} // namespace

QString zrPath()
{
    QMutexLocker vLock(&gLock);
    if (gPath.isEmpty()) {
        gPath = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    }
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

} // namespace ZRStationFolder
