#include "ZRTestBell.h"
#include "ZRTestDatabase.h"
#include "ZRTestProxy.h"
#include "fixtures/ZRTestHttpPeer.h"
#include "station/ZRStationCore.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
// A multi-line message as the headless station shows it: indented lines on the console, one
// line in the log.
QString zrConsoleForm(QString aMessage)
{
    return aMessage.replace(QLatin1Char('\r'), QStringLiteral("\n    "));
}

QString zrLogForm(QString aMessage)
{
    return aMessage.replace(QLatin1Char('\r'), QStringLiteral(" | "));
}

constexpr int cWait = 60000;

void zrWriteFile(const QString &aPath, const QString &aText)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QFile vFile(aPath);
    QVERIFY(vFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    vFile.write(aText.toUtf8());
}

QString zrReadFile(const QString &aPath)
{
    QFile vFile(aPath);
    return vFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(vFile.readAll()) : QString();
}

// A free loopback port that nothing listens on.
int zrFreePort()
{
    QTcpServer vServer;
    if (!vServer.listen(QHostAddress::LocalHost))
        return 0;
    return vServer.serverPort();
}

// The folders one test's processes share: the station folder, the temp folder that holds the
// single-instance lock, the user config folder and the embedded engine's lock folder.
class ZRTestPlace
{
public:
    ZRTestPlace()
    {
        for (const char *vSub : {"home/data", "tmp", "config", "lock", "user"})
            QDir(FRoot.path()).mkpath(QString::fromLatin1(vSub));
        zrSetDataBasePort(3050);
    }
    QString zrHome() const { return FRoot.filePath(QStringLiteral("home")); }
    QString zrFile(const QString &aRelative) const { return QDir(zrHome()).filePath(aRelative); }
    QString zrUserHome() const { return FRoot.filePath(QStringLiteral("user")); }
    QString zrReceiver() const { return FRoot.filePath(QStringLiteral("receiver")); }
    QProcessEnvironment zrEnvironment() const
    {
        QProcessEnvironment vEnv = QProcessEnvironment::systemEnvironment();
        vEnv.insert(QStringLiteral("TMPDIR"), FRoot.filePath(QStringLiteral("tmp")));
        vEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), FRoot.filePath(QStringLiteral("config")));
        vEnv.insert(QStringLiteral("FIREBIRD_LOCK"), FRoot.filePath(QStringLiteral("lock")));
        // The fixed backup folder lies below the home folder.
        vEnv.insert(QStringLiteral("HOME"), zrUserHome());
        return vEnv;
    }
    // CONFIG.ini with the database server (empty: the embedded engine), the receiver and
    // aMoreEtc, more lines of the section.
    void zrConfigure(const QString &aServerIP, const QString &aMoreEtc = QString()) const
    {
        zrWriteFile(
            zrFile(QStringLiteral("data/CONFIG.ini")),
            QStringLiteral("[Etc]\nDataBaseServerIP=%1\nComPortName=%2\n%3").arg(aServerIP, zrReceiver(), aMoreEtc));
        // Never the installation's default port: tests run side by side.
        zrSetHttpPort(zrFreePort());
    }
    // INSTALLATION.ini with the database server's port, an HTTP port of the test's own and
    // aMore, more lines of the section.
    void zrSetDataBasePort(int aPort, const QString &aMore = QString()) const
    {
        zrWriteFile(zrFile(QStringLiteral("data/INSTALLATION.ini")),
                    QStringLiteral("[Installation]\nDataBasePassword=%1\nDataBaseServerPort=%2\nHttpServerPort=%3\n%4")
                        .arg(ZRTestDatabase::zrPassword())
                        .arg(aPort)
                        .arg(zrFreePort())
                        .arg(aMore));
    }
    // INSTALLATION.ini with only the HTTP port set.
    void zrSetHttpPort(int aPort) const
    {
        zrWriteFile(zrFile(QStringLiteral("data/INSTALLATION.ini")),
                    QStringLiteral("[Installation]\nHttpServerPort=%1\n").arg(aPort));
    }
    QString zrLog() const { return zrReadFile(zrFile(QStringLiteral("data/LOG.txt"))); }
    // The server and database this place's station asks for with aServer.
    ZRConnectionParams zrStationParams(const QString &aServer) const
    {
        ZRConnectionParams vParams;
        vParams.Server = aServer;
        vParams.Database = zrFile(QStringLiteral("data/QUOR_ZAV.FDB"));
        return vParams;
    }

private:
    QTemporaryDir FRoot;
};

// A real process with its merged output kept; killed when the test leaves early.
class ZRTestProcess
{
public:
    ZRTestProcess(const ZRTestPlace &aPlace, const QString &aProgram, const QStringList &aArguments)
    {
        FProcess.setProcessEnvironment(aPlace.zrEnvironment());
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(aProgram, aArguments);
    }
    ~ZRTestProcess()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(cWait);
        }
    }
    ZRTestProcess(const ZRTestProcess &) = delete;
    ZRTestProcess &operator=(const ZRTestProcess &) = delete;

    QString zrOutput()
    {
        FOutput += QString::fromUtf8(FProcess.readAll());
        return FOutput;
    }
    bool zrWaitForOutput(const QString &aText)
    {
        QDeadlineTimer vDeadline(cWait);
        while (!zrOutput().contains(aText)) {
            if (vDeadline.hasExpired() || FProcess.state() == QProcess::NotRunning)
                return zrOutput().contains(aText);
            FProcess.waitForReadyRead(200);
        }
        return true;
    }
    void zrSignal(int aSignal) { ::kill(pid_t(FProcess.processId()), aSignal); }
    bool zrWaitForFinished()
    {
        const bool vFinished = FProcess.waitForFinished(cWait);
        zrOutput();
        return vFinished;
    }
    bool zrIsRunning() const { return FProcess.state() == QProcess::Running; }
    int zrExitCode() const { return FProcess.exitCode(); }
    QProcess::ExitStatus zrExitStatus() const { return FProcess.exitStatus(); }
    void zrWrite(const QString &aLine)
    {
        FProcess.write((aLine + QLatin1Char('\n')).toUtf8());
        FProcess.waitForBytesWritten(cWait);
    }
    // False when the process has ended.
    bool zrWaitForReadyRead()
    {
        FProcess.waitForReadyRead(200);
        return FProcess.state() == QProcess::Running;
    }

private:
    QProcess FProcess;
    QString FOutput;
};

const QString cRunning = QStringLiteral("Station running");

class ZRTestStationProcess : public ZRTestProcess
{
public:
    explicit ZRTestStationProcess(const ZRTestPlace &aPlace)
        : ZRTestProcess(aPlace, QStringLiteral(STATION_PATH),
                        {QStringLiteral("--headless"), QStringLiteral("--home"), aPlace.zrHome()})
    {
    }
};

// The receiver simulator on a pseudo-terminal under the place's receiver path.
class ZRTestReceiver : public ZRTestProcess
{
public:
    explicit ZRTestReceiver(const ZRTestPlace &aPlace)
        : ZRTestProcess(aPlace, QStringLiteral(BELLSIM_PATH),
                        {QStringLiteral("--link"), aPlace.zrReceiver(), QStringLiteral("--bell"),
                         QStringLiteral("1A2B3C:14:R101")})
    {
    }
    bool zrReady() { return zrWaitForOutput(QStringLiteral("receiver on ")); }
    // The polls the station sent so far, as the simulator counts them.
    int zrPollsAnswered()
    {
        const qsizetype vBefore = zrOutput().size();
        zrWrite(QStringLiteral("status"));
        const QRegularExpression vPattern(QStringLiteral("(\\d+) poll\\(s\\) answered"));
        QDeadlineTimer vDeadline(cWait);
        for (;;) {
            const QRegularExpressionMatch vMatch = vPattern.match(zrOutput().mid(vBefore));
            if (vMatch.hasMatch())
                return vMatch.captured(1).toInt();
            if (vDeadline.hasExpired() || !zrWaitForReadyRead())
                return -1;
        }
    }
};

// "127.1" reaches this machine's private server, but it is none of the spellings that make a
// connection local: the station takes the server for another machine's.
const QString cRemoteServer = QStringLiteral("127.1");

void zrUseRemoteDataBase(const ZRTestPlace &aPlace)
{
    ZRConnectionParams vParams;
    vParams.Port = ZRTestDatabase::zrPort();
    vParams.Password = ZRTestDatabase::zrPassword();
    vParams.Database = aPlace.zrFile(QStringLiteral("data/QUOR_ZAV.FDB"));
    ZRSchema::zrCreateDatabase(vParams);
    aPlace.zrConfigure(cRemoteServer);
    aPlace.zrSetDataBasePort(ZRTestDatabase::zrPort());
}

// Room 101: a call key and the cancel key beside it, as the device screen registers them.
void zrRegisterRoom101(const ZRConnectionParams &aParams)
{
    ZRConnection vConnection;
    vConnection.zrAttach(aParams);
    ZRTestBellRow vRow;
    vRow.BEL_ZRID = 1;
    vRow.BEL_PAIRCODE = QStringLiteral("1");
    vRow.BEL_RECEIVE = QStringLiteral("O");
    vRow.BEL_MAIN_DISPLAY = QStringLiteral("R101");
    vRow.BEL_PC_DISPLAY1 = QStringLiteral("Room 101");
    vRow.BEL_SOUND = QStringLiteral("call.wav");
    zrInsertTestBell(vConnection, vRow, ZRTestBellWrite::Plain);
    vRow.BEL_ZRID = 2;
    vRow.BEL_KEY = QStringLiteral("2");
    vRow.BEL_KEY16 = QStringLiteral("24");
    vRow.BEL_TYPE = QStringLiteral("2");
    zrInsertTestBell(vConnection, vRow, ZRTestBellWrite::Plain);
    vConnection.zrDisconnect();
}

// The place's own database through the embedded engine, with room 101 registered.
ZRConnectionParams zrEmbeddedRoom101(const ZRTestPlace &aPlace)
{
    ZRConnectionParams vParams;
    vParams.Server.clear();
    vParams.Database = aPlace.zrFile(QStringLiteral("data/QUOR_ZAV.FDB"));
    ZRSchema::zrCreateDatabase(vParams);
    zrRegisterRoom101(vParams);
    return vParams;
}

// The first column of every row of aSQL, as texts.
QStringList zrColumn(ZRConnection &aConnection, const QString &aSQL)
{
    QStringList vValues;
    for (const ZRRecord &vRow : aConnection.zrRun(aSQL).Rows)
        vValues.append(vRow.value(0).toString().trimmed());
    return vValues;
}

} // namespace

class tst_station_process : public QObject
{
    Q_OBJECT

private slots:
    void startsAndStopsOnSignal_data();
    void startsAndStopsOnSignal();
    void refusesSecondInstance();
    void busyHttpPortKeepsTheStation();
    void unreachableDataBaseEndsStation();
    void remoteDataBaseOpensNoPort();
    void lostDataBaseEndsStation();
    void bellPressesBecomeCalls();
    void pressWaitingBeforeTheStartOpensItsCall();
    void secondStationSeesTheHostsCalls();
    void secondHostingStationIsRefused();
};

void tst_station_process::startsAndStopsOnSignal_data()
{
    QTest::addColumn<int>("aSignal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_station_process::startsAndStopsOnSignal()
{
    QFETCH(int, aSignal);
    ZRTestPlace vPlace;
    vPlace.zrConfigure(QString());
    ZRTestReceiver vReceiver(vPlace);
    QVERIFY(vReceiver.zrReady());

    ZRTestStationProcess vStation(vPlace);
    QVERIFY2(vStation.zrWaitForOutput(cRunning), qPrintable(vStation.zrOutput()));
    QVERIFY(vStation.zrOutput().contains(QStringLiteral("Database connected through the embedded engine")));
    QVERIFY(vPlace.zrLog().contains(cRunning));
    QVERIFY(QFile::exists(vPlace.zrFile(QStringLiteral("data/QUOR_ZAV.FDB"))));
    // The hosting station opened the receiver and its watchdog keeps polling it.
    QTRY_VERIFY_WITH_TIMEOUT(vReceiver.zrPollsAnswered() >= 2, cWait);

    vStation.zrSignal(aSignal);
    QVERIFY(vStation.zrWaitForFinished());
    QCOMPARE(vStation.zrExitStatus(), QProcess::NormalExit);
    QCOMPARE(vStation.zrExitCode(), 0);
    // Shutdown in its order: delivery threads, receiver port, HTTP server, the last backup.
    const QString vLog = vPlace.zrLog();
    qsizetype vAt = 0;
    for (const char *vStep : {"Stop requested", "Delivery threads stopped", "Receiver port released",
                              "HTTP server stopped", "Backup written", "Station stopped"}) {
        const qsizetype vFound = vLog.indexOf(QString::fromLatin1(vStep), vAt);
        QVERIFY2(vFound >= 0, qPrintable(QStringLiteral("%1 missing or out of order in:\n%2").arg(vStep, vLog)));
        vAt = vFound;
    }
    // The last backup of the hosting station: the fixed folder, then the configured one.
    const QStringList vNames{QStringLiteral("QUOR_ZAV.FDB.*")};
    QCOMPARE(QDir(vPlace.zrUserHome() + QStringLiteral("/DataBackup/DB")).entryList(vNames, QDir::Files).size(), 1);
    QCOMPARE(QDir(vPlace.zrFile(QStringLiteral("data"))).entryList(vNames, QDir::Files).size(), 1);
}

void tst_station_process::busyHttpPortKeepsTheStation()
{
    QTcpServer vSquatter;
    QVERIFY(vSquatter.listen(QHostAddress::Any));
    ZRTestPlace vPlace;
    vPlace.zrConfigure(QString());
    vPlace.zrSetHttpPort(vSquatter.serverPort());
    ZRTestReceiver vReceiver(vPlace);
    QVERIFY(vReceiver.zrReady());

    ZRTestStationProcess vStation(vPlace);
    QVERIFY2(vStation.zrWaitForOutput(cRunning), qPrintable(vStation.zrOutput()));
    QVERIFY(vPlace.zrLog().contains(QStringLiteral("HTTP server cannot listen")));
    QVERIFY(vPlace.zrLog().contains(QStringLiteral("HTTP server not started")));
    QTRY_VERIFY_WITH_TIMEOUT(vReceiver.zrPollsAnswered() >= 2, cWait);
    vStation.zrSignal(SIGTERM);
    QVERIFY(vStation.zrWaitForFinished());
    QCOMPARE(vStation.zrExitCode(), 0);
}

void tst_station_process::refusesSecondInstance()
{
    ZRTestPlace vPlace;
    vPlace.zrConfigure(QString());
    ZRTestStationProcess vFirst(vPlace);
    QVERIFY2(vFirst.zrWaitForOutput(cRunning), qPrintable(vFirst.zrOutput()));

    ZRTestStationProcess vSecond(vPlace);
    QVERIFY(vSecond.zrWaitForFinished());
    QCOMPARE(vSecond.zrExitCode(), 1);
    QVERIFY2(vSecond.zrOutput().contains(QStringLiteral("program is already running: station")),
             qPrintable(vSecond.zrOutput()));
    QVERIFY(!vSecond.zrOutput().contains(QStringLiteral("Station starting")));

    QVERIFY(vFirst.zrIsRunning());
    vFirst.zrSignal(SIGTERM);
    QVERIFY(vFirst.zrWaitForFinished());
    QCOMPARE(vFirst.zrExitCode(), 0);

    // The lock goes with the process that held it.
    ZRTestStationProcess vThird(vPlace);
    QVERIFY2(vThird.zrWaitForOutput(cRunning), qPrintable(vThird.zrOutput()));
    vThird.zrSignal(SIGTERM);
    QVERIFY(vThird.zrWaitForFinished());
}

void tst_station_process::unreachableDataBaseEndsStation()
{
    ZRTestPlace vPlace;
    vPlace.zrConfigure(QStringLiteral("127.0.0.1"));
    const int vPort = zrFreePort();
    QVERIFY(vPort > 0);
    vPlace.zrSetDataBasePort(vPort);

    ZRTestStationProcess vStation(vPlace);
    QVERIFY(vStation.zrWaitForFinished());
    QCOMPARE(vStation.zrExitCode(), 1);
    const QString vMessage = ZRStationCore::zrConnectionMessage(vPlace.zrStationParams(QStringLiteral("127.0.0.1")));
    QVERIFY(vMessage.contains(QStringLiteral("\rDatabase: \"") + vPlace.zrFile(QStringLiteral("data/QUOR_ZAV.FDB"))));
    QVERIFY2(vStation.zrOutput().contains(zrConsoleForm(vMessage)), qPrintable(vStation.zrOutput()));
    QVERIFY(vPlace.zrLog().contains(zrLogForm(vMessage)));
    QVERIFY(!vStation.zrOutput().contains(cRunning));
}

void tst_station_process::remoteDataBaseOpensNoPort()
{
    ZR_REQUIRE_SERVER();
    ZRTestPlace vPlace;
    zrUseRemoteDataBase(vPlace);
    ZRTestReceiver vReceiver(vPlace);
    QVERIFY(vReceiver.zrReady());

    ZRTestStationProcess vStation(vPlace);
    QVERIFY2(vStation.zrWaitForOutput(QStringLiteral("Station running (remote database)")),
             qPrintable(vStation.zrOutput()));
    // Longer than a receiver watchdog period: a hosting station would have polled by now.
    QTest::qWait(2 * 3000 + 500);
    QCOMPARE(vReceiver.zrPollsAnswered(), 0);

    vStation.zrSignal(SIGTERM);
    QVERIFY(vStation.zrWaitForFinished());
    QCOMPARE(vStation.zrExitCode(), 0);
    for (const char *vNever :
         {"Receiver port released", "HTTP server listening", "Delivery threads:", "Backup written"})
        QVERIFY2(!vPlace.zrLog().contains(QString::fromLatin1(vNever)), vNever);
    QVERIFY(!QFile::exists(vPlace.zrFile(QStringLiteral("data/LOG_COMPORT.txt"))));
    const QStringList vBackups =
        QDir(vPlace.zrFile(QStringLiteral("data"))).entryList({QStringLiteral("QUOR_ZAV.FDB.*")}, QDir::Files);
    QVERIFY2(vBackups.isEmpty(), qPrintable(vBackups.join(QLatin1Char(' '))));
}

void tst_station_process::lostDataBaseEndsStation()
{
    ZR_REQUIRE_SERVER();
    // The station reaches the private server through the proxy; cutting it loses the database.
    ZRTestProxy vProxy(QHostAddress::LocalHost, quint16(ZRTestDatabase::zrPort()));
    QVERIFY(vProxy.zrStart());
    ZRTestPlace vPlace;
    vPlace.zrConfigure(QStringLiteral("127.0.0.1"));
    vPlace.zrSetDataBasePort(vProxy.zrPort());

    ZRTestStationProcess vStation(vPlace);
    QVERIFY2(vStation.zrWaitForOutput(cRunning), qPrintable(vStation.zrOutput()));
    vProxy.zrCut();
    // The database watchdog looks every 10 s.
    QVERIFY(vStation.zrWaitForFinished());
    QCOMPARE(vStation.zrExitCode(), 1);
    const QString vMessage = ZRStationCore::zrConnectionMessage(vPlace.zrStationParams(QStringLiteral("127.0.0.1")));
    QVERIFY2(vStation.zrOutput().contains(zrConsoleForm(vMessage)), qPrintable(vStation.zrOutput()));
    QVERIFY(vPlace.zrLog().contains(QStringLiteral("Station stopped")));
}

void tst_station_process::bellPressesBecomeCalls()
{
    ZRTestPlace vPlace;
    ZRTestHttpPeer vEndpoint;
    // The completed call keeps its status "3" however slowly the test gets to read it: the
    // completion delay outlasts the test.
    vPlace.zrConfigure(QString(), QStringLiteral("RestPostURL=%1\n[Appearance]\nSecondsCountDownCompleteDelay=9999\n")
                                      .arg(vEndpoint.zrURL(QStringLiteral("/calls"))));
    const ZRConnectionParams vParams = zrEmbeddedRoom101(vPlace);
    ZRTestReceiver vReceiver(vPlace);
    QVERIFY(vReceiver.zrReady());
    ZRTestStationProcess vStation(vPlace);
    QVERIFY2(vStation.zrWaitForOutput(cRunning), qPrintable(vStation.zrOutput()));

    // Two presses in one breath: the second one must find the call the first one opened.
    vReceiver.zrWrite(QStringLiteral("press 1A2B3C 14\npress 1A2B3C 14"));
    QVERIFY2(vStation.zrWaitForOutput(QStringLiteral("ReCall Room 101")), qPrintable(vStation.zrOutput()));
    vReceiver.zrWrite(QStringLiteral("press 1A2B3C 24"));
    QVERIFY2(vStation.zrWaitForOutput(QStringLiteral("Pair Complete Room 101")), qPrintable(vStation.zrOutput()));
    QCOMPARE(vStation.zrOutput().count(QStringLiteral("NewCall Room 101")), 1);
    // Every call event reaches the site's endpoint, in order.
    const QStringList vActions{QStringLiteral("D-NewCall"), QStringLiteral("D-ReCall"),
                               QStringLiteral("D-PairComplete")};
    QVERIFY(vEndpoint.zrWaitForRequests(int(vActions.size()), cWait));
    const QList<ZRPeerRequest> vRequests = vEndpoint.zrRequests();
    QCOMPARE(vRequests.size(), vActions.size());
    for (int i = 0; i < vActions.size(); ++i)
        QVERIFY2(vRequests.at(i).Body.contains(vActions.at(i).toUtf8()), vRequests.at(i).Body.constData());
    vStation.zrSignal(SIGTERM);
    QVERIFY(vStation.zrWaitForFinished());
    QCOMPARE(vStation.zrExitCode(), 0);

    ZRConnection vConnection;
    vConnection.zrAttach(vParams);
    QCOMPARE(zrColumn(vConnection, QStringLiteral("SELECT CAL_STATUS FROM T_DATE_LIST")),
             QStringList{QStringLiteral("3")});
    QCOMPARE(zrColumn(vConnection, QStringLiteral("SELECT RTP_ACTION FROM T_RESTPOST ORDER BY RTP_ZRID")), vActions);
    QCOMPARE(zrColumn(vConnection, QStringLiteral("SELECT RTP_POSTED FROM T_RESTPOST")),
             QStringList(3, QStringLiteral("O")));
    // Local mode: queued for the cloud, never uploaded.
    QCOMPARE(zrColumn(vConnection, QStringLiteral("SELECT CDP_ACTION FROM T_CLOUDPOST ORDER BY CDP_ZRID")), vActions);
    QCOMPARE(zrColumn(vConnection, QStringLiteral("SELECT CDP_POSTED FROM T_CLOUDPOST")),
             QStringList(3, QStringLiteral("X")));
    vConnection.zrDisconnect();
}

void tst_station_process::pressWaitingBeforeTheStartOpensItsCall()
{
    ZRTestPlace vPlace;
    vPlace.zrConfigure(QString());
    const ZRConnectionParams vParams = zrEmbeddedRoom101(vPlace);
    ZRTestReceiver vReceiver(vPlace);
    QVERIFY(vReceiver.zrReady());
    // Pressed while no station had the port open: the line holds it.
    vReceiver.zrWrite(QStringLiteral("press 1A2B3C 14"));
    QVERIFY(vReceiver.zrWaitForOutput(QStringLiteral("pressed 1A2B3C key 14")));

    ZRTestStationProcess vStation(vPlace);
    QVERIFY2(vStation.zrWaitForOutput(QStringLiteral("NewCall Room 101")), qPrintable(vStation.zrOutput()));
    QVERIFY(zrReadFile(vPlace.zrFile(QStringLiteral("data/LOG_COMPORT.txt")))
                .contains(QStringLiteral("ComPortReadAtOpen: ")));
    vStation.zrSignal(SIGTERM);
    QVERIFY(vStation.zrWaitForFinished());
    QCOMPARE(vStation.zrExitCode(), 0);
}

void tst_station_process::secondStationSeesTheHostsCalls()
{
    ZR_REQUIRE_SERVER();
    // The hosting station keeps its database on the server; the second station, in a folder of
    // its own, names that file as the server knows it.
    ZRTestPlace vHost;
    vHost.zrConfigure(QStringLiteral("127.0.0.1"));
    vHost.zrSetDataBasePort(ZRTestDatabase::zrPort());
    ZRConnectionParams vParams = vHost.zrStationParams(QStringLiteral("127.0.0.1"));
    vParams.Port = ZRTestDatabase::zrPort();
    vParams.Password = ZRTestDatabase::zrPassword();
    ZRSchema::zrCreateDatabase(vParams);
    zrRegisterRoom101(vParams);
    ZRTestPlace vClient;
    vClient.zrConfigure(cRemoteServer);
    vClient.zrSetDataBasePort(ZRTestDatabase::zrPort(), QStringLiteral("DataBasePath=%1\n").arg(vParams.Database));

    ZRTestReceiver vReceiver(vHost);
    QVERIFY(vReceiver.zrReady());
    ZRTestStationProcess vHosting(vHost);
    QVERIFY2(vHosting.zrWaitForOutput(QStringLiteral("Station running (local database)")),
             qPrintable(vHosting.zrOutput()));
    ZRTestStationProcess vSecond(vClient);
    QVERIFY2(vSecond.zrWaitForOutput(QStringLiteral("Station running (remote database)")),
             qPrintable(vSecond.zrOutput()));
    QVERIFY(vSecond.zrOutput().contains(
        QStringLiteral("Database connected through 127.1:%1: %2").arg(ZRTestDatabase::zrPort()).arg(vParams.Database)));
    QVERIFY(vSecond.zrOutput().contains(QStringLiteral("Calls on screen: none")));

    // The change events carry the host's calls to the second station.
    vReceiver.zrWrite(QStringLiteral("press 1A2B3C 14"));
    QVERIFY2(vSecond.zrWaitForOutput(QStringLiteral("Calls on screen: Room 101 (0)")),
             qPrintable(vSecond.zrOutput() + vHosting.zrOutput()));
    vReceiver.zrWrite(QStringLiteral("press 1A2B3C 24"));
    QVERIFY2(vSecond.zrWaitForOutput(QStringLiteral("Calls on screen: Room 101 (3)")),
             qPrintable(vSecond.zrOutput() + vHosting.zrOutput()));

    vSecond.zrSignal(SIGTERM);
    QVERIFY(vSecond.zrWaitForFinished());
    QCOMPARE(vSecond.zrExitCode(), 0);
    vHosting.zrSignal(SIGTERM);
    QVERIFY(vHosting.zrWaitForFinished());
    QCOMPARE(vHosting.zrExitCode(), 0);
    QVERIFY(vHost.zrLog().contains(QStringLiteral("Backup written")));
    for (const char *vNever :
         {"Receiver port released", "HTTP server listening", "Delivery threads:", "Backup written"})
        QVERIFY2(!vClient.zrLog().contains(QString::fromLatin1(vNever)), vNever);
    QVERIFY(!QFile::exists(vClient.zrFile(QStringLiteral("data/QUOR_ZAV.FDB"))));
    QVERIFY(QDir(vClient.zrUserHome() + QStringLiteral("/DataBackup/DB")).isEmpty());
}

void tst_station_process::secondHostingStationIsRefused()
{
    ZR_REQUIRE_SERVER();
    // Two station folders with temp folders of their own (the single-instance lock does not see
    // the other), both hosting the one database file on the server.
    ZRTestPlace vFirstPlace;
    vFirstPlace.zrConfigure(QStringLiteral("127.0.0.1"));
    vFirstPlace.zrSetDataBasePort(ZRTestDatabase::zrPort());
    const QString vDatabase = vFirstPlace.zrFile(QStringLiteral("data/QUOR_ZAV.FDB"));
    ZRTestPlace vSecondPlace;
    vSecondPlace.zrConfigure(QStringLiteral("127.0.0.1"));
    vSecondPlace.zrSetDataBasePort(ZRTestDatabase::zrPort(), QStringLiteral("DataBasePath=%1\n").arg(vDatabase));

    ZRTestStationProcess vFirst(vFirstPlace);
    QVERIFY2(vFirst.zrWaitForOutput(QStringLiteral("Station running (local database)")), qPrintable(vFirst.zrOutput()));
    ZRTestStationProcess vSecond(vSecondPlace);
    QVERIFY(vSecond.zrWaitForFinished());
    QCOMPARE(vSecond.zrExitCode(), 1);
    const QString vHolder =
        QStringLiteral("This database is hosted by the station on machine \"%1\" (station folder %2")
            .arg(QSysInfo::machineHostName(), vFirstPlace.zrHome());
    QVERIFY2(vSecond.zrOutput().contains(vHolder), qPrintable(vSecond.zrOutput()));
    QVERIFY(vSecondPlace.zrLog().contains(vHolder));
    QVERIFY(!vSecond.zrOutput().contains(cRunning));
    for (const char *vNever : {"HTTP server listening", "Delivery threads:", "Backup written"})
        QVERIFY2(!vSecond.zrOutput().contains(QString::fromLatin1(vNever)), vNever);

    QVERIFY(vFirst.zrIsRunning());
    vFirst.zrSignal(SIGTERM);
    QVERIFY(vFirst.zrWaitForFinished());
    QCOMPARE(vFirst.zrExitCode(), 0);
    // Let go at the end: the other station hosts now.
    ZRTestStationProcess vThird(vSecondPlace);
    QVERIFY2(vThird.zrWaitForOutput(QStringLiteral("Station running (local database)")), qPrintable(vThird.zrOutput()));
    vThird.zrSignal(SIGTERM);
    QVERIFY(vThird.zrWaitForFinished());
    QCOMPARE(vThird.zrExitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_station_process)
#include "tst_station_process.moc"
