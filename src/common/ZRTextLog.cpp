#include "common/ZRTextLog.h"

#include "common/ZRStationFolder.h"
#include "common/ZRTimeText.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>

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

void zrLogAndPrint(const QString &aText, std::FILE *aConsole)
{
    static const QRegularExpression cLineBreak(QStringLiteral("\r\n|\r|\n"));
    AppendTextLog(QStringLiteral("LOG"), QString(aText).replace(cLineBreak, QStringLiteral(" | ")));
    const QString vLine = ZRTimeText::zrNowText() + QLatin1Char(' ') +
                          QString(aText).replace(cLineBreak, QStringLiteral("\n    ")) + QLatin1Char('\n');
    std::fputs(vLine.toUtf8().constData(), aConsole);
    std::fflush(aConsole);
}
