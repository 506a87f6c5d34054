// bellsim: a receiver on a pseudo-terminal (or a real port) for tests, demos and commissioning.
#include "ZRReceiverSimulator.h"
#include "ZRSimLine.h"
#include "common/ZRException.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

void zrPrint(const QString &aText)
{
    if (aText.isEmpty())
        return;
    std::fputs((aText + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Runs command lines in order; "wait MS" holds the rest back for that long.
class ZRCommandRunner : public QObject
{
public:
    explicit ZRCommandRunner(ZRReceiverSimulator *aSimulator)
        : FSimulator(aSimulator)
    {
    }

    void zrAppend(const QStringList &aLines)
    {
        FLines.append(aLines);
        if (!FWaiting)
            zrRun();
    }

private:
    void zrRun()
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
                zrPrint(FSimulator->zrCommand(vLine));
            } catch (const ZRError &vError) {
                zrPrint(QStringLiteral("error: ") + vError.message());
            }
        }
    }

    ZRReceiverSimulator *FSimulator;
    QStringList FLines;
    bool FWaiting = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bellsim"));
    std::signal(SIGPIPE, SIG_IGN);

    QCommandLineParser vParser;
    vParser.setApplicationDescription(
        QStringLiteral("Plays the call-bell receiver on a pseudo-terminal: answers polls, sends key presses and "
                       "learning frames. Commands come from standard input (type help) or a script file."));
    vParser.addHelpOption();
    const QCommandLineOption vLinkOption(QStringLiteral("link"),
                                         QStringLiteral("Create PATH as a symlink to the pseudo-terminal."),
                                         QStringLiteral("PATH"));
    const QCommandLineOption vPortOption(QStringLiteral("port"),
                                         QStringLiteral("Play the receiver on the real serial port DEVICE."),
                                         QStringLiteral("DEVICE"));
    const QCommandLineOption vScriptOption(QStringLiteral("script"), QStringLiteral("Run the commands of FILE first."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption vBellOption(QStringLiteral("bell"),
                                         QStringLiteral("Register a bell key, CHIP:KEY[:DISPLAY]; repeatable."),
                                         QStringLiteral("BELL"));
    const QCommandLineOption vDemoOption(
        QStringLiteral("demo"), QStringLiteral("Press random registered keys, RATE a second."), QStringLiteral("RATE"));
    vParser.addOptions({vLinkOption, vPortOption, vScriptOption, vBellOption, vDemoOption});
    vParser.process(vApp);

    ZRSimLine *vLine = nullptr;
    if (vParser.isSet(vPortOption))
        vLine = new ZRSimSerial(vParser.value(vPortOption), &vApp);
    else
        vLine = new ZRSimPty(vParser.value(vLinkOption), &vApp);
    ZRReceiverSimulator vSimulator(vLine);
    QObject::connect(&vSimulator, &ZRReceiverSimulator::zrReport, &zrPrint);

    try {
        vLine->zrPlug();
        for (const QString &vBell : vParser.values(vBellOption)) {
            const QStringList vParts = vBell.toUpper().split(QLatin1Char(':'));
            vSimulator.zrAddBell({vParts.value(0), vParts.value(1), vParts.value(2)});
        }
        if (vParser.isSet(vDemoOption))
            vSimulator.zrStartDemo(vParser.value(vDemoOption).toDouble());
    } catch (const ZRError &vError) {
        std::fprintf(stderr, "bellsim: %s\n", vError.what());
        return 1;
    }
    zrPrint(QStringLiteral("receiver on ") + vLine->zrPath());

    ZRCommandRunner vRunner(&vSimulator);
    if (vParser.isSet(vScriptOption)) {
        QFile vScript(vParser.value(vScriptOption));
        if (!vScript.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "bellsim: cannot read %s\n", qPrintable(vScript.fileName()));
            return 1;
        }
        vRunner.zrAppend(QString::fromUtf8(vScript.readAll()).split(QLatin1Char('\n')));
    }

    QSocketNotifier vInput(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray vPartial;
    QObject::connect(&vInput, &QSocketNotifier::activated, [&] {
        char vBuffer[1024];
        const ssize_t vRead = ::read(STDIN_FILENO, vBuffer, sizeof vBuffer);
        if (vRead <= 0) {
            vInput.setEnabled(false); // end of input: keep playing the receiver
            return;
        }
        vPartial.append(vBuffer, static_cast<qsizetype>(vRead));
        QStringList vLines;
        for (qsizetype vEnd = vPartial.indexOf('\n'); vEnd >= 0; vEnd = vPartial.indexOf('\n')) {
            vLines.append(QString::fromLocal8Bit(vPartial.left(vEnd)));
            vPartial.remove(0, vEnd + 1);
        }
        vRunner.zrAppend(vLines);
    });

    // SIGTERM and SIGINT end the loop (through a pipe: a handler may only write) so the link is
    // removed again.
    if (::pipe(gSignalPipe) == 0) {
        for (const int vSignal : {SIGTERM, SIGINT})
            std::signal(vSignal, [](int) { [[maybe_unused]] const auto vDone = ::write(gSignalPipe[1], "q", 1); });
    }
    QSocketNotifier vSignals(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&vSignals, &QSocketNotifier::activated, &vApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
