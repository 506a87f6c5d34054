// pagersim: a paging system on a pseudo-terminal (or a real port) for tests, demos and commissioning.
#include "ZRPagerSimulator.h"
#include "ZRSimConsole.h"
#include "ZRSimLine.h"
#include "common/ZRException.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagersim"));
    std::signal(SIGPIPE, SIG_IGN);

    QCommandLineParser vParser;
    vParser.setApplicationDescription(
        QStringLiteral("Plays the paging system of a station's paging line on a pseudo-terminal: answers or polls, "
                       "checks every block, writes each accepted page as a JSON line. Commands come from standard "
                       "input (type help) or a script file."));
    vParser.addHelpOption();
    const ZRSimConsole::ZRLineOptions vLineOptions =
        ZRSimConsole::zrAddLineOptions(vParser, QStringLiteral("the paging system"));
    const QCommandLineOption vPollOption(
        QStringLiteral("poll"), QStringLiteral("Be the control station: poll the station every MS milliseconds."),
        QStringLiteral("MS"));
    const QCommandLineOption vAddressOption(QStringLiteral("address"),
                                            QStringLiteral("This paging system's address (default 2)."),
                                            QStringLiteral("DIGIT"), QStringLiteral("2"));
    const QCommandLineOption vStationOption(QStringLiteral("station"),
                                            QStringLiteral("The station's address (default 1)."),
                                            QStringLiteral("DIGIT"), QStringLiteral("1"));
    const QCommandLineOption vPagesOption(QStringLiteral("pages"),
                                          QStringLiteral("Append the JSON lines to FILE instead of standard output."),
                                          QStringLiteral("FILE"));
    vParser.addOptions({vPollOption, vAddressOption, vStationOption, vPagesOption});
    vParser.process(vApp);

    const auto vDigit = [](const QString &aValue) {
        return aValue.size() == 1 && aValue.at(0).isDigit() ? aValue.at(0).toLatin1() : '\0';
    };
    const char vAddress = vDigit(vParser.value(vAddressOption));
    const char vStation = vDigit(vParser.value(vStationOption));
    if (!vAddress || !vStation || vAddress == vStation) {
        std::fprintf(stderr, "pagersim: --address and --station are two different digits\n");
        return 2;
    }
    ZRSimLine *vLine = ZRSimConsole::zrMakeLine(vParser, vLineOptions, &vApp);
    ZRPagerSimulator vSimulator(vLine, vParser.isSet(vPollOption), vAddress, vStation);
    if (vParser.isSet(vPollOption))
        vSimulator.zrSetPollMSecs(qMax(10, vParser.value(vPollOption).toInt()));

    QFile vPages;
    if (vParser.isSet(vPagesOption)) {
        vPages.setFileName(vParser.value(vPagesOption));
        if (!vPages.open(QIODevice::Append | QIODevice::Text)) {
            std::fprintf(stderr, "pagersim: cannot write %s\n", qPrintable(vPages.fileName()));
            return 1;
        }
    }
    QObject::connect(&vSimulator, &ZRPagerSimulator::zrPage, [&vPages](const QString &aLine) {
        if (!vPages.isOpen()) {
            ZRSimConsole::zrPrint(aLine);
            return;
        }
        vPages.write((aLine + QLatin1Char('\n')).toUtf8());
        vPages.flush();
    });
    QObject::connect(&vSimulator, &ZRPagerSimulator::zrReport,
                     [](const QString &aText) { std::fprintf(stderr, "pagersim: %s\n", qPrintable(aText)); });

    try {
        vLine->zrPlug();
    } catch (const ZRError &vError) {
        std::fprintf(stderr, "pagersim: %s\n", vError.what());
        return 1;
    }
    std::fprintf(stderr, "pagersim: paging system %c on %s, %s\n", vAddress, qPrintable(vLine->zrPath()),
                 vParser.isSet(vPollOption) ? "polling station" : "answering the station");

    ZRSimConsole vConsole([&vSimulator](const QString &aLine) { return vSimulator.zrCommand(aLine); });
    if (vParser.isSet(vLineOptions.Script) && !vConsole.zrRunScript(vParser.value(vLineOptions.Script))) {
        std::fprintf(stderr, "pagersim: cannot read %s\n", qPrintable(vParser.value(vLineOptions.Script)));
        return 1;
    }
    vConsole.zrListen();
    return QCoreApplication::exec();
}
