#include "ZRBenchStations.h"

#include "store/ZRSchema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <algorithm>
#include <cstdio>

namespace ZRBenchStations {

namespace {

const QString cCallColumns = QStringLiteral(
    "CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION, CAL_CALL_TIME, CAL_RECALL_TIME, "
    "CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME, CAL_RECEIVE_TIME, CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, "
    "CAL_COMPLETE_TIME, CAL_COMPLETE_USER, CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, "
    "CAL_COMPLETE_BELL_DISPLAY1, CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02, "
    "CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05");

} // namespace

void zrPrint(const QString &aText)
{
    std::fputs((aText + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QString zrChip(int aIndex)
{
    return QStringLiteral("%1").arg(0x200000 + aIndex, 6, 16, QLatin1Char('0')).toUpper();
}

int zrFreePort()
{
    QTcpServer vServer;
    return vServer.listen(QHostAddress::LocalHost) ? vServer.serverPort() : 0;
}

void zrWriteFile(const QString &aPath, const QString &aText)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QFile vFile(aPath);
    if (vFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        vFile.write(aText.toUtf8());
}

double zrAt(std::vector<double> aValues, double aQuantile)
{
    if (aValues.empty())
        return 0;
    std::sort(aValues.begin(), aValues.end());
    return aValues.at(std::min(aValues.size() - 1, size_t(double(aValues.size()) * aQuantile)));
}

QString zrFigures(const std::vector<double> &aMSecs, const QString &aWhat)
{
    return QStringLiteral("median %1 ms, p99 %2 ms (%3 %4)")
        .arg(zrAt(aMSecs, 0.5), 0, 'f', 2)
        .arg(zrAt(aMSecs, 0.99), 0, 'f', 2)
        .arg(aMSecs.size())
        .arg(aWhat);
}

int zrArgument(const QStringList &aArguments, const QString &aName, int aDefault)
{
    const qsizetype vAt = aArguments.indexOf(aName);
    return vAt > 0 && vAt + 1 < aArguments.size() ? aArguments.at(vAt + 1).toInt() : aDefault;
}

ZRConnectionParams zrServerParams(const QString &aDatabase)
{
    ZRConnectionParams vParams;
    vParams.Port = qEnvironmentVariableIntValue("STATION_FB_PORT");
    vParams.Password = qEnvironmentVariable("STATION_FB_PASSWORD", QStringLiteral("pelvintox"));
    vParams.Database = aDatabase;
    return vParams;
}

ZRBenchWard::ZRBenchWard(const ZRConnectionParams &aParams, int aBells, int aHistory)
{
    ZRSchema::zrCreateDatabase(aParams);
    FConnection.zrAttach(aParams);
    {
        ZRTransaction vTransaction(FConnection);
        for (int i = 0; i < aBells; ++i)
            FConnection.zrRun(
                QStringLiteral("INSERT INTO T_BELL (BEL_ZRID, BEL_CHIP, BEL_KEY, BEL_KEY16, BEL_GROUP, BEL_TYPE, "
                               "BEL_PAIRCODE, BEL_SECTION, BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, "
                               "BEL_PC_DISPLAY2, BEL_COLOR, BEL_SOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT, "
                               "MAP_ZRID, BEL_MANAGER_NAME, DEVICE_NO_POWER, DEVICE_LOW_BATTERY) VALUES "
                               "(GEN_ID(GEN_COMMON4, 1), :CHIP, '1', '14', :CHIP, '1', '1', '', 'O', 'X', '', "
                               ":DISPLAY, '', 'clRed', '', 0, 0, 0, 0, 0, '', '0', '0')"),
                {{QStringLiteral("CHIP"), zrChip(i)}, {QStringLiteral("DISPLAY"), QStringLiteral("Room %1").arg(i)}});
        vTransaction.zrCommit();
    }
    // Final ("2"), as calls completed by a key are once their delay is over: no view shows them.
    constexpr int cBlock = 100000;
    for (int vDone = 0; vDone < aHistory; vDone += cBlock)
        FConnection.zrRun(
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T VARCHAR(17); BEGIN\n"
                           "  WHILE (I < %1) DO BEGIN\n"
                           "    T = SUBSTRING(CAST(DATEADD(-(1440 + %2 + :I) MINUTE TO CAST('NOW' AS TIMESTAMP)) "
                           "AS VARCHAR(24)) FROM 3 FOR 17);\n"
                           "    INSERT INTO T_DATE_LIST (%3) VALUES (%4 - %2 - :I, '%5', '14', '2', '', :T, '', "
                           "'Room 1', '', :T, '', '', '0', :T, '', '', '', '', '', '', '', '', '', '', '');\n"
                           "    I = I + 1;\n"
                           "  END\n"
                           "END")
                .arg(std::min(cBlock, aHistory - vDone))
                .arg(vDone)
                .arg(cCallColumns)
                .arg(aHistory)
                .arg(zrChip(0)),
            {}, false);
    FConnection.zrRun(QStringLiteral("ALTER SEQUENCE GEN_COMMON8 RESTART WITH %1").arg(aHistory + 1), {}, false);
    zrOpenCalls(0, cFewOpen, false);
}

void ZRBenchWard::zrOpenCalls(int aFrom, int aTo, bool aAnnounce)
{
    ZRTransaction vTransaction(FConnection);
    for (int i = aFrom; i < aTo; ++i)
        FConnection.zrRun(QStringLiteral("INSERT INTO T_DATE_LIST (%1) VALUES (GEN_ID(GEN_COMMON8, 1), :CHIP, "
                                         "'14', '0', '', :T, '', :DISPLAY, '', :T, '', '', '0', '', '', '', '', "
                                         "'', '', '', '', '', '', '', '')")
                              .arg(cCallColumns),
                          {{QStringLiteral("CHIP"), zrChip(i)},
                           {QStringLiteral("DISPLAY"), QStringLiteral("Room %1").arg(i)},
                           {QStringLiteral("T"), QDateTime::currentDateTime().toString("yy-MM-dd hh:mm:ss")}});
    if (aAnnounce)
        FConnection.zrRun(QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'ZRFB_T_DATE_LIST_AIUD'; END"), {}, false);
    vTransaction.zrCommit();
}

qint64 ZRBenchWard::zrCount(const QString &aWhere)
{
    return FConnection.zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST WHERE ") + aWhere)
        .Rows.first()
        .value(0)
        .toLongLong();
}

ZRBenchHome::ZRBenchHome(const QString &aRoot, const QString &aDatabaseServer, const QString &aDatabase,
                         const QString &aReceiver)
    : FHome(QDir(aRoot).filePath(QStringLiteral("home")))
    , FHttpPort(zrFreePort())
{
    for (const char *vSub : {"home/data", "tmp", "config/SOFTWARE/Microsoft/Windows", "lock", "user"})
        QDir(aRoot).mkpath(QString::fromLatin1(vSub));
    const ZRConnectionParams vParams = zrServerParams(aDatabase);
    QString vConfig = QStringLiteral("[Etc]\nDataBaseServerIP=%1\n")
                          .arg(aDatabaseServer.isEmpty() ? QStringLiteral("127.0.0.1") : aDatabaseServer);
    if (!aReceiver.isEmpty())
        vConfig += QStringLiteral("ComPortName=%1\n").arg(aReceiver);
    zrWriteFile(QDir(FHome).filePath(QStringLiteral("data/CONFIG.ini")), vConfig);
    QString vInstallation =
        QStringLiteral("[Installation]\nDataBasePassword=%1\nDataBaseServerPort=%2\nHttpServerPort=%3\nMonitorKey=%4\n")
            .arg(vParams.Password)
            .arg(vParams.Port)
            .arg(FHttpPort)
            .arg(cMonitorKey);
    // A client station names the hosting station's file; the hosting station has its own.
    if (!aDatabaseServer.isEmpty())
        vInstallation += QStringLiteral("DataBasePath=%1\n").arg(aDatabase);
    zrWriteFile(QDir(FHome).filePath(QStringLiteral("data/INSTALLATION.ini")), vInstallation);
    // The desktop's first start signs in locally without asking.
    zrWriteFile(QDir(aRoot).filePath(QStringLiteral("config/SOFTWARE/Microsoft/Windows/VDN.conf")),
                QStringLiteral("[General]\nlid=quor_local\n"));
    FEnvironment = QProcessEnvironment::systemEnvironment();
    // Each station's own lock and temporary folders: one station a machine, as far as it can tell.
    FEnvironment.insert(QStringLiteral("TMPDIR"), QDir(aRoot).filePath(QStringLiteral("tmp")));
    FEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(aRoot).filePath(QStringLiteral("config")));
    FEnvironment.insert(QStringLiteral("FIREBIRD_LOCK"), QDir(aRoot).filePath(QStringLiteral("lock")));
    FEnvironment.insert(QStringLiteral("HOME"), QDir(aRoot).filePath(QStringLiteral("user")));
    FEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

ZRBenchProcess::ZRBenchProcess(const QProcessEnvironment &aEnvironment, const QString &aProgram,
                               const QStringList &aArguments)
{
    FProcess.setProcessEnvironment(aEnvironment);
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, [this] { zrRead(); });
    FProcess.start(aProgram, aArguments);
}

ZRBenchProcess::~ZRBenchProcess()
{
    QObject::disconnect(&FProcess, nullptr, nullptr, nullptr);
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.terminate();
        if (!FProcess.waitForFinished(120000))
            FProcess.kill();
    }
}

void ZRBenchProcess::zrRead()
{
    const QByteArray vBytes = FProcess.readAll();
    if (vBytes.isEmpty())
        return;
    FOutput += QString::fromUtf8(vBytes);
    if (!FLineHook)
        return;
    FPartial += vBytes;
    qsizetype vEnd = 0;
    while ((vEnd = FPartial.indexOf('\n')) >= 0) {
        FLineHook(QString::fromUtf8(FPartial.left(vEnd)));
        FPartial.remove(0, vEnd + 1);
    }
}

QString ZRBenchProcess::zrOutput()
{
    zrRead();
    return FOutput;
}

bool ZRBenchProcess::zrWaitForOutput(const QString &aText, int aMSecs)
{
    return zrWaitFor([&] { return zrOutput().contains(aText) || FProcess.state() == QProcess::NotRunning; }, aMSecs) &&
           zrOutput().contains(aText);
}

void ZRBenchProcess::zrWrite(const QString &aLine)
{
    FProcess.write((aLine + QLatin1Char('\n')).toUtf8());
}

ZRBenchHosting::ZRBenchHosting(const ZRBenchHome &aHome, const QString &aReceiver, bool aDesktop)
    : FSimulator(std::make_unique<ZRBenchProcess>(aHome.zrEnvironment(), QStringLiteral(BELLSIM_PATH),
                                                  QStringList{QStringLiteral("--link"), aReceiver}))
{
    if (!FSimulator->zrWaitForOutput(QStringLiteral("receiver on "))) {
        zrPrint(QStringLiteral("  the receiver simulator did not start: ") + FSimulator->zrOutput());
        return;
    }
    QStringList vArguments{QStringLiteral("--home"), aHome.zrHome()};
    if (!aDesktop)
        vArguments.prepend(QStringLiteral("--headless"));
    FStation = std::make_unique<ZRBenchProcess>(aHome.zrEnvironment(), QStringLiteral(STATION_PATH), vArguments);
    if (!FStation->zrWaitForOutput(QStringLiteral("Receiver: ") + aReceiver)) {
        zrPrint(QStringLiteral("  the station did not start:\n") + FStation->zrOutput());
        return;
    }
    FRunning = true;
}

} // namespace ZRBenchStations
