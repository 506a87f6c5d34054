#pragma once

// What the benchmarks of the station programs share: the ward's database on the private server,
// a station's folder and settings, the programs run with their output read line by line, and
// the figures of a run.

#include "store/ZRConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace ZRBenchStations {

inline const QString cMonitorKey = QStringLiteral("bench-monitor-key");
// Open calls of a fresh ward.
constexpr int cFewOpen = 10;

void zrPrint(const QString &aText);
// The chip of bell aIndex; its call key is "14", its display "Room " + aIndex.
QString zrChip(int aIndex);
int zrFreePort();
void zrWriteFile(const QString &aPath, const QString &aText);
double zrAt(std::vector<double> aValues, double aQuantile);
// "median ... ms, p99 ... ms (N presses)", or what else was counted.
QString zrFigures(const std::vector<double> &aMSecs, const QString &aWhat = QStringLiteral("presses"));
// The number after aName among the program's arguments, else aDefault.
int zrArgument(const QStringList &aArguments, const QString &aName, int aDefault);
// The private server's parameters for the database file aDatabase.
ZRConnectionParams zrServerParams(const QString &aDatabase);

// Waits in the event loop until aDone answers true or aMSecs pass; answers aDone().
template <typename F> bool zrWaitFor(F aDone, int aMSecs)
{
    QElapsedTimer vClock;
    vClock.start();
    // Wakes the loop often enough to look, without spinning.
    QTimer vTick;
    vTick.start(1);
    while (!aDone()) {
        if (vClock.elapsed() > aMSecs)
            return aDone();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The ward's database: aBells call keys, aHistory final calls older than today (lower ids,
// as a station gives them), and the first cFewOpen calls open.
class ZRBenchWard
{
public:
    ZRBenchWard(const ZRConnectionParams &aParams, int aBells, int aHistory);

    ZRConnection &zrConnection() { return FConnection; }
    // Opens the calls of bells [aFrom, aTo) as the station would have, and tells the stations.
    void zrOpenCalls(int aFrom, int aTo, bool aAnnounce);
    qint64 zrCount(const QString &aWhere);

private:
    ZRConnection FConnection;
};

// A station's own folder under aRoot with its settings: the database aDatabase through aServer
// (empty: the hosting station's own file on the private server), its HTTP port with the monitor
// key, the receiver aReceiver when it has one, and the environment its program runs in.
class ZRBenchHome
{
public:
    ZRBenchHome(const QString &aRoot, const QString &aDatabaseServer, const QString &aDatabase,
                const QString &aReceiver);

    const QString &zrHome() const { return FHome; }
    int zrHttpPort() const { return FHttpPort; }
    const QProcessEnvironment &zrEnvironment() const { return FEnvironment; }

private:
    QString FHome;
    int FHttpPort = 0;
    QProcessEnvironment FEnvironment;
};

// A program of the run with its merged output kept and handed on line by line.
class ZRBenchProcess
{
public:
    ZRBenchProcess(const QProcessEnvironment &aEnvironment, const QString &aProgram, const QStringList &aArguments);
    ~ZRBenchProcess();
    ZRBenchProcess(const ZRBenchProcess &) = delete;
    ZRBenchProcess &operator=(const ZRBenchProcess &) = delete;

    QString zrOutput();
    bool zrWaitForOutput(const QString &aText, int aMSecs = 120000);
    void zrWrite(const QString &aLine);
    // Called with each whole line of output as it arrives (the event loop must run).
    void zrSetLineHook(std::function<void(const QString &)> aHook) { FLineHook = std::move(aHook); }
    // Stops keeping the output: a long run of a talkative program.
    void zrForgetOutput() { FOutput.clear(); }

private:
    void zrRead();

    QProcess FProcess;
    QString FOutput;
    QByteArray FPartial;
    std::function<void(const QString &)> FLineHook;
};

// The receiver simulator on aReceiver and the hosting station of aHome with it: headless, or the
// desktop station on the offscreen display.
class ZRBenchHosting
{
public:
    ZRBenchHosting(const ZRBenchHome &aHome, const QString &aReceiver, bool aDesktop);

    // Both started; else what went wrong has been printed.
    bool zrRunning() const { return FRunning; }
    ZRBenchProcess &zrStation() { return *FStation; }
    // A press of bell aChip's call key on the receiver.
    void zrPress(const QString &aChip) { FSimulator->zrWrite(QStringLiteral("press %1 14").arg(aChip)); }

private:
    std::unique_ptr<ZRBenchProcess> FSimulator;
    std::unique_ptr<ZRBenchProcess> FStation; // ends before the simulator
    bool FRunning = false;
};

} // namespace ZRBenchStations
