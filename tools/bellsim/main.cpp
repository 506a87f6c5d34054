// bellsim: a receiver on a pseudo-terminal (or a real port) for tests, demos and commissioning.
#include "ZRReceiverSimulator.h"
#include "ZRSimConsole.h"
#include "ZRSimLine.h"
#include "common/ZRException.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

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
    const ZRSimConsole::ZRLineOptions vLineOptions =
        ZRSimConsole::zrAddLineOptions(vParser, QStringLiteral("the receiver"));
    const QCommandLineOption vBellOption(QStringLiteral("bell"),
                                         QStringLiteral("Register a bell key, CHIP:KEY[:DISPLAY]; repeatable."),
                                         QStringLiteral("BELL"));
    const QCommandLineOption vDemoOption(
        QStringLiteral("demo"), QStringLiteral("Press random registered keys, RATE a second."), QStringLiteral("RATE"));
    vParser.addOptions({vBellOption, vDemoOption});
    vParser.process(vApp);

    ZRSimLine *vLine = ZRSimConsole::zrMakeLine(vParser, vLineOptions, &vApp);
    ZRReceiverSimulator vSimulator(vLine);
    QObject::connect(&vSimulator, &ZRReceiverSimulator::zrReport, &ZRSimConsole::zrPrint);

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
    ZRSimConsole::zrPrint(QStringLiteral("receiver on ") + vLine->zrPath());

    ZRSimConsole vConsole([&vSimulator](const QString &aLine) { return vSimulator.zrCommand(aLine); });
    if (vParser.isSet(vLineOptions.Script) && !vConsole.zrRunScript(vParser.value(vLineOptions.Script))) {
        std::fprintf(stderr, "bellsim: cannot read %s\n", qPrintable(vParser.value(vLineOptions.Script)));
        return 1;
    }
    vConsole.zrListen();
    return QCoreApplication::exec();
}
