#include "common/ZRTextLog.h"

#include "common/ZRStationFolder.h"
#include "common/ZRTimeText.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

namespace {
QMutex gLogLock;
// The logs whose last write failed (under gLogLock): each failure streak is told once.
QSet<QString> gFailedLogs;

// A log that cannot be written is told on the standard error (the journal of the service), once
// until it can be written again: the station's own log cannot say it.
void zrReportWrite(const QString &aPath, bool aWritten, const QString &aError)
{
    if (aWritten) {
        gFailedLogs.remove(aPath);
        return;
    }
    if (gFailedLogs.contains(aPath))
        return;
    gFailedLogs.insert(aPath);
    std::fputs(QStringLiteral("Cannot write the log %1: %2 (told once until it can be written again)\n")
                   .arg(aPath, aError)
                   .toUtf8()
                   .constData(),
               stderr);
    std::fflush(stderr);
}
} // namespace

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
    // A full disk shows only when the line is flushed.
    const bool vWritten =
        vFile.open(QIODevice::WriteOnly | QIODevice::Append) && vFile.write(vLine) == vLine.size() && vFile.flush();
    zrReportWrite(vPath, vWritten, vFile.errorString());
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
