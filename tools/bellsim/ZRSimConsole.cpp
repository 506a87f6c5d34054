#include "ZRSimConsole.h"

#include "ZRSimLine.h"
#include "common/ZRException.h"

#include <QCommandLineParser>

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
int gSignalPipe[2] = {-1, -1};
} // namespace

ZRSimConsole::ZRSimConsole(std::function<QString(const QString &)> aRun, QObject *aParent)
    : QObject(aParent)
    , FRunLine(std::move(aRun))
{
}

void ZRSimConsole::zrPrint(const QString &aText)
{
    if (aText.isEmpty())
        return;
    std::fputs((aText + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

ZRSimConsole::ZRLineOptions ZRSimConsole::zrAddLineOptions(QCommandLineParser &aParser, const QString &aRole)
{
    ZRLineOptions vOptions{
        QCommandLineOption(QStringLiteral("link"), QStringLiteral("Create PATH as a symlink to the pseudo-terminal."),
                           QStringLiteral("PATH")),
        QCommandLineOption(QStringLiteral("port"), QStringLiteral("Play %1 on the real serial port DEVICE.").arg(aRole),
                           QStringLiteral("DEVICE")),
        QCommandLineOption(QStringLiteral("script"), QStringLiteral("Run the commands of FILE first."),
                           QStringLiteral("FILE"))};
    aParser.addOptions({vOptions.Link, vOptions.Port, vOptions.Script});
    return vOptions;
}

ZRSimLine *ZRSimConsole::zrMakeLine(const QCommandLineParser &aParser, const ZRLineOptions &aOptions, QObject *aParent)
{
    if (aParser.isSet(aOptions.Port))
        return new ZRSimSerial(aParser.value(aOptions.Port), aParent);
    return new ZRSimPty(aParser.value(aOptions.Link), aParent);
}

bool ZRSimConsole::zrRunScript(const QString &aPath)
{
    QFile vScript(aPath);
    if (!vScript.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    zrAppend(QString::fromUtf8(vScript.readAll()).split(QLatin1Char('\n')));
    return true;
}

void ZRSimConsole::zrListen()
{
    FInput = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(FInput, &QSocketNotifier::activated, this, [this] {
        char vBuffer[1024];
        const ssize_t vRead = ::read(STDIN_FILENO, vBuffer, sizeof vBuffer);
        if (vRead <= 0) {
            FInput->setEnabled(false); // end of input: keep playing
            return;
        }
        FPartial.append(vBuffer, static_cast<qsizetype>(vRead));
        QStringList vLines;
        for (qsizetype vEnd = FPartial.indexOf('\n'); vEnd >= 0; vEnd = FPartial.indexOf('\n')) {
            vLines.append(QString::fromLocal8Bit(FPartial.left(vEnd)));
            FPartial.remove(0, vEnd + 1);
        }
        zrAppend(vLines);
    });
    // Through a pipe: a signal handler may only write.
    if (::pipe(gSignalPipe) == 0) {
        for (const int vSignal : {SIGTERM, SIGINT})
            std::signal(vSignal, [](int) { [[maybe_unused]] const auto vDone = ::write(gSignalPipe[1], "q", 1); });
        FSignals = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
        connect(FSignals, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    }
}

void ZRSimConsole::zrAppend(const QStringList &aLines)
{
    FLines.append(aLines);
    if (!FWaiting)
        zrRun();
}

void ZRSimConsole::zrRun()
{
    while (!FLines.isEmpty()) {
        const QString vLine = FLines.takeFirst().trimmed();
        const QStringList vWords = vLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (vWords.value(0) == QLatin1String("quit")) {
            QCoreApplication::quit();
            return;
        }
        if (vWords.value(0) == QLatin1String("wait")) {
            FWaiting = true;
            QTimer::singleShot(vWords.value(1).toInt(), this, [this] {
                FWaiting = false;
                zrRun();
            });
            return;
        }
        try {
            zrPrint(FRunLine(vLine));
        } catch (const ZRError &vError) {
            zrPrint(QStringLiteral("error: ") + vError.message());
        }
    }
}
