#pragma once

#include <QCommandLineOption>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QCommandLineParser;
class QSocketNotifier;
class ZRSimLine;

// A simulator's operator console: runs command lines from a script and standard input in order
// ("wait MS" holds the rest back for that long, "quit" ends), prints each answer, and ends the
// event loop on SIGTERM or SIGINT so the simulator can tidy up its line.
class ZRSimConsole : public QObject
{
public:
    // aRun: one command line to the answer to print; a ZRError it raises is printed as an error.
    explicit ZRSimConsole(std::function<QString(const QString &)> aRun, QObject *aParent = nullptr);

    static void zrPrint(const QString &aText);

    // The options every simulator has: --link PATH, --port DEVICE (playing aRole on it) and
    // --script FILE.
    struct ZRLineOptions
    {
        QCommandLineOption Link;
        QCommandLineOption Port;
        QCommandLineOption Script;
    };
    static ZRLineOptions zrAddLineOptions(QCommandLineParser &aParser, const QString &aRole);
    // The line the options ask for (a pseudo-terminal unless --port), owned by aParent.
    static ZRSimLine *zrMakeLine(const QCommandLineParser &aParser, const ZRLineOptions &aOptions, QObject *aParent);

    // False when aPath cannot be read.
    bool zrRunScript(const QString &aPath);
    // Reads standard input and watches the signals from now on.
    void zrListen();

private:
    void zrAppend(const QStringList &aLines);
    void zrRun();

    std::function<QString(const QString &)> FRunLine;
    QStringList FLines;
    QByteArray FPartial;
    bool FWaiting = false;
    QSocketNotifier *FInput = nullptr;
    QSocketNotifier *FSignals = nullptr;
};
