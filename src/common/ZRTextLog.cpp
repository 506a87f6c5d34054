#include "common/ZRTextLog.h"

#include "common/ZRStationFolder.h"
#include "common/ZRTimeText.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace {
QMutex gLogLock;
}

QString zrTextLogPath(const QString &aLogName)
{
    return QDir(ZRStationFolder::zrDataPath()).filePath(aLogName + QStringLiteral(".txt"));
}

void AppendTextLog(const QString &aLogName, const QString &aText)
{
    const QByteArray vLine = (ZRTimeText::zrNowText() + QLatin1Char(' ') + aText + QLatin1Char('\n')).toUtf8();
    const QString vPath = zrTextLogPath(aLogName);
    QMutexLocker vLock(&gLogLock);
    QDir().mkpath(ZRStationFolder::zrDataPath());
    QFile vFile(vPath);
    if (!vFile.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    vFile.write(vLine);
}
