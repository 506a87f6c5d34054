#include "common/ZRTextLog.h"

#include "common/ZRStationFolder.h"
#include "common/ZRTimeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>

namespace {
QMutex gLogLock;
qint64 gMaxBytes = 10 * 1024 * 1024;
int gKept = 5;

QString zrOlderPath(const QString &aPath, int aAge)
{
    QString vPath = aPath;
    return vPath.insert(vPath.size() - int(sizeof(".txt") - 1), QLatin1Char('.') + QString::number(aAge));
}

// LOG.txt becomes LOG.1.txt, LOG.1.txt becomes LOG.2.txt, ...; the oldest goes.
void zrRotate(const QString &aPath)
{
    QFile::remove(zrOlderPath(aPath, gKept));
    for (int vAge = gKept - 1; vAge >= 1; --vAge)
        QFile::rename(zrOlderPath(aPath, vAge), zrOlderPath(aPath, vAge + 1));
    if (gKept > 0)
        QFile::rename(aPath, zrOlderPath(aPath, 1));
    else
        QFile::remove(aPath);
}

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

void zrSetTextLogRotation(qint64 aMaxBytes, int aKept)
{
    QMutexLocker vLock(&gLogLock);
    gMaxBytes = aMaxBytes;
    gKept = qMax(0, aKept);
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
    const qint64 vSize = QFileInfo(vPath).size();
    if (gMaxBytes > 0 && vSize > 0 && vSize + vLine.size() > gMaxBytes)
        zrRotate(vPath);
    QFile vFile(vPath);
    // A full disk shows only when the line is flushed.
    const bool vWritten =
        vFile.open(QIODevice::WriteOnly | QIODevice::Append) && vFile.write(vLine) == vLine.size() && vFile.flush();
    zrReportWrite(vPath, vWritten, vFile.errorString());
}

namespace {
// systemd hands a service's output to the journal through a stream it names in JOURNAL_STREAM
// ("device:inode"); a console that is that stream wants priorities, not times.
bool zrIsJournal(std::FILE *aConsole)
{
    const QByteArray vStream = qgetenv("JOURNAL_STREAM");
    struct stat vStat = {};
    if (vStream.isEmpty() || ::fstat(::fileno(aConsole), &vStat) != 0)
        return false;
    return vStream == QByteArray::number(quint64(vStat.st_dev)) + ':' + QByteArray::number(quint64(vStat.st_ino));
}

// <3> errors, <4> what the person is told, <5> notifications, <6> what the station does.
const char *zrJournalPriority(const QString &aText, std::FILE *aConsole)
{
    if (aConsole != stderr || aText.startsWith(QLatin1String("Message withdrawn")))
        return "<6>";
    if (aText.startsWith(QLatin1String("Message [Error]")))
        return "<3>";
    return aText.startsWith(QLatin1String("Notification")) ? "<5>" : "<4>";
}

const QRegularExpression &zrLineBreak()
{
    static const QRegularExpression cLineBreak(QStringLiteral("\r\n|\r|\n"));
    return cLineBreak;
}
} // namespace

void zrPrintLine(const QString &aTimeText, const QString &aText, std::FILE *aConsole)
{
    static const bool vJournal[2] = {zrIsJournal(stdout), zrIsJournal(stderr)};
    if (vJournal[aConsole == stderr ? 1 : 0]) {
        // The journal keeps its own time; one entry per message.
        const QString vOneLine = QString(aText).replace(zrLineBreak(), QStringLiteral(" | "));
        std::fputs((zrJournalPriority(aText, aConsole) + vOneLine + QLatin1Char('\n')).toUtf8().constData(), aConsole);
        std::fflush(aConsole);
        return;
    }
    const QString vLine = aTimeText + QLatin1Char(' ') +
                          QString(aText).replace(zrLineBreak(), QStringLiteral("\n    ")) + QLatin1Char('\n');
    std::fputs(vLine.toUtf8().constData(), aConsole);
    std::fflush(aConsole);
}

void zrLogAndPrint(const QString &aText, std::FILE *aConsole)
{
    AppendTextLog(QStringLiteral("LOG"), QString(aText).replace(zrLineBreak(), QStringLiteral(" | ")));
    zrPrintLine(ZRTimeText::zrNowText(), aText, aConsole);
}
