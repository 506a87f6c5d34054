#include "ZRSchemaPrint.h"
#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "ZRTestProxy.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"

#include "common/ZRClock.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "platform/ZRBackupRoots.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRBackup.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"
#include "store/ZRSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qplatformdefs.h>

using ZRBackupRoots::ZRVolume;

namespace {

const QString cFailed = QStringLiteral("data backup failed.please confirm backup path\r\r");

void zrAddCall(ZRConnection &aConnection, qint64 aId, const QString &aTime)
{
    zrInsertCall(aConnection, aId, aTime,
                 {{QStringLiteral("CAL_SECTION"), QStringLiteral("W1")},
                  {QStringLiteral("CAL_DISPLAY1"), QStringLiteral("Room 1")},
                  {QStringLiteral("CAL_COMPLETE_MEMO"), QStringLiteral("memo")}});
}

QByteArray zrReadAll(const QString &aFile)
{
    QFile vFile(aFile);
    return vFile.open(QIODevice::ReadOnly) ? vFile.readAll() : QByteArray();
}

} // namespace

class tst_store_backup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void backupRestoresWithTheSameRows();
    void everyTargetGetsTheBackupAndTheLogs();
    void secondBackupInTheHourOverwrites();
    void emptyPathBacksUpIntoTheDataFolder();
    void embeddedEngineBacksUpToo();
    void unwritableTargetIsPassedOver();
    void failedTargetLeavesTheOthersABackup_data();
    void failedTargetLeavesTheOthersABackup();
    void aTargetNamedTwiceKeepsItsBackup();
    void backupsKeepToTheDatabasesMode();
    void downServerIsNamed();
    void remoteStationNeverBacksUp();
    void timerFollowsTheInterval_data();
    void timerFollowsTheInterval();
    void timerIsDroppedOnARemoteStation();
    void shutdownBackupTakesThePortLog();
    void secondDataVolume_data();
    void secondDataVolume();

private:
    // A fresh database with a few calls, connected, and a log beside it.
    void zrPrepare();
    QString zrTarget(const QString &aName) const { return QDir(FFolders->path()).filePath(aName) + QLatin1Char('/'); }
    QString zrStamp() const { return ZRClock::zrNow().toString(QStringLiteral("yyMMddHH")); }
    QStringList zrMessages() const { return FNotifier.zrShowingMessages(); }

    ZRTestUserConfig FUserConfig;
    ZRTestClock FClock;
    ZRHeadlessNotifier FNotifier;
    // Per test: its own station folder, target folders and database.
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<QTemporaryDir> FFolders;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    std::unique_ptr<ZRConnection> FConnection;
};

void tst_store_backup::initTestCase()
{
    ZR_REQUIRE_SERVER();
    ZRNotifier::zrSetInstance(&FNotifier);
}

void tst_store_backup::init()
{
    FClock.zrSet(QDateTime(QDate(2026, 3, 4), QTime(15, 20, 0)));
    FStation = std::make_unique<ZRTestStation>();
    FFolders = std::make_unique<QTemporaryDir>();
    zrPrepare();
}

void tst_store_backup::cleanup()
{
    FConnection.reset();
    FDatabase.reset();
    for (const QString &vMessage : zrMessages())
        FNotifier.zrWithdrawMessage(vMessage);
    FFolders.reset();
    FStation.reset();
}

void tst_store_backup::zrPrepare()
{
    FDatabase = std::make_unique<ZRTestDatabase>();
    FConnection = std::make_unique<ZRConnection>();
    ZRSchema::zrConnected(*FConnection, FDatabase->zrCreate());
    zrAddCall(*FConnection, 10000001, QStringLiteral("26-03-04 15:00:00"));
    zrAddCall(*FConnection, 10000002, QStringLiteral("26-03-04 15:10:00"));
    QFile vLog(QDir(FDatabase->zrFolder()).filePath(QStringLiteral("LOG_DATA.txt")));
    QVERIFY(vLog.open(QIODevice::WriteOnly));
    vLog.write("26-03-04 15:00:00 [audit]\n");
}

void tst_store_backup::backupRestoresWithTheSameRows()
{
    const QString vFile = BackupDatabase(*FConnection, zrTarget(QStringLiteral("configured")), {}, {});
    QCOMPARE(vFile, zrTarget(QStringLiteral("configured")) + QStringLiteral("QUOR_ZAV.FDB.26030415"));
    QVERIFY(QFileInfo(vFile).size() > 0);
    QVERIFY(zrMessages().isEmpty());

    const QString vRestored = QDir(FDatabase->zrFolder()).filePath(QStringLiteral("RESTORED.FDB"));
    QProcess vGbak;
    vGbak.start(QStringLiteral("gbak"),
                {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                 ZRTestDatabase::zrPassword(), vFile,
                 QStringLiteral("127.0.0.1/%1:%2").arg(ZRTestDatabase::zrPort()).arg(vRestored)});
    QVERIFY(vGbak.waitForFinished(120000));
    QVERIFY2(vGbak.exitCode() == 0, vGbak.readAllStandardError().constData());
    ZRConnectionParams vParams = FDatabase->zrParams(QStringLiteral("RESTORED.FDB"));
    ZRConnection vRestoredConnection;
    vRestoredConnection.zrAttach(vParams);
    QCOMPARE(ZRSchemaPrint::zrSchema(vRestoredConnection), ZRSchemaPrint::zrSchema(*FConnection));
    for (const auto &[vTable, vOrder] :
         QList<std::pair<QString, QString>>{{QStringLiteral("T_DATE_LIST"), QStringLiteral("CAL_ZRID")},
                                            {QStringLiteral("T_BELLALIAS"), QStringLiteral("BAS_KEY")},
                                            {QStringLiteral("T_MAP"), QStringLiteral("MAP_ZRID")},
                                            {QStringLiteral("ZR_CONFIG"), QStringLiteral("CNF_ZRID")}})
        QCOMPARE(ZRSchemaPrint::zrRows(vRestoredConnection, vTable, vOrder),
                 ZRSchemaPrint::zrRows(*FConnection, vTable, vOrder));
    QCOMPARE(
        ZRSchemaPrint::zrRows(vRestoredConnection, QStringLiteral("T_DATE_LIST"), QStringLiteral("CAL_ZRID")).size(),
        2);
}

void tst_store_backup::everyTargetGetsTheBackupAndTheLogs()
{
    const QStringList vFixed{zrTarget(QStringLiteral("home/DataBackup/DB")),
                             zrTarget(QStringLiteral("volume/DataBackup/DB"))};
    const QString vConfigured = QDir(FFolders->path()).filePath(QStringLiteral("configured")); // no trailing slash
    QVERIFY(!BackupDatabase(*FConnection, vConfigured, {}, vFixed).isEmpty());
    const QString vStamp = zrStamp();
    for (const QString &vFolder : vFixed + QStringList{vConfigured + QLatin1Char('/')}) {
        QVERIFY2(QFileInfo(vFolder + QStringLiteral("QUOR_ZAV.FDB.") + vStamp).size() > 0, qPrintable(vFolder));
        QVERIFY(QFileInfo::exists(vFolder + QStringLiteral("LOG_DATA.txt.") + vStamp));
        QVERIFY(!QFileInfo::exists(vFolder + QStringLiteral("LOG.txt.") + vStamp)); // not written yet
    }
    const QString vLog = FStation->zrReadText(QStringLiteral("data/LOG.txt"));
    QCOMPARE(vLog.count(QStringLiteral("data backup start: ")), 3);
    QCOMPARE(vLog.count(QStringLiteral("data backup end: ")), 3);
    // The server ran once, into the first target; the others hold the same bytes.
    const QString vServerFile = vFixed.first() + QStringLiteral("QUOR_ZAV.FDB.") + vStamp;
    QCOMPARE(vLog.count(QStringLiteral("data backup copied from ") + vServerFile + QLatin1Char('\n')), 2);
    QCOMPARE(vLog.count(QStringLiteral("data backup copied from ")), 2);
    const QByteArray vBytes = zrReadAll(vServerFile);
    QVERIFY(!vBytes.isEmpty());
    for (const QString &vFolder : {vFixed.last(), vConfigured + QLatin1Char('/')})
        QVERIFY2(zrReadAll(vFolder + QStringLiteral("QUOR_ZAV.FDB.") + vStamp) == vBytes, qPrintable(vFolder));
    QVERIFY(vLog.contains(QStringLiteral(" bytes)")));
    QVERIFY(!vLog.contains(ZRTestDatabase::zrPassword()));
}

void tst_store_backup::secondBackupInTheHourOverwrites()
{
    const QString vTarget = zrTarget(QStringLiteral("configured"));
    const QString vFirst = BackupDatabase(*FConnection, vTarget, {}, {});
    const qint64 vFirstSize = QFileInfo(vFirst).size();
    for (int i = 0; i < 300; ++i)
        zrAddCall(*FConnection, 10000100 + i, QStringLiteral("26-03-04 15:30:00"));
    FClock.zrSet(QDateTime(QDate(2026, 3, 4), QTime(15, 59, 59)));
    const QString vSecond = BackupDatabase(*FConnection, vTarget, {}, {});
    QCOMPARE(vSecond, vFirst);
    QVERIFY(QFileInfo(vSecond).size() > vFirstSize);
    QCOMPARE(QDir(vTarget).entryList({QStringLiteral("QUOR_ZAV.FDB.*")}, QDir::Files).size(), 1);
    FClock.zrSet(QDateTime(QDate(2026, 3, 4), QTime(16, 0, 0)));
    QCOMPARE(BackupDatabase(*FConnection, vTarget, {}, {}), vTarget + QStringLiteral("QUOR_ZAV.FDB.26030416"));
}

void tst_store_backup::emptyPathBacksUpIntoTheDataFolder()
{
    const QString vFile = BackupDatabase(*FConnection, QString(), {}, {});
    QCOMPARE(vFile, ZRStationFolder::zrDataPath() + QStringLiteral("/QUOR_ZAV.FDB.26030415"));
    QVERIFY(QFileInfo(vFile).size() > 0);
}

void tst_store_backup::embeddedEngineBacksUpToo()
{
    const ZRConnectionParams vParams = FDatabase->zrEmbeddedParams(QStringLiteral("EMBEDDED.FDB"));
    ZRSchema::zrCreateDatabase(vParams);
    ZRConnection vEmbedded;
    ZRSchema::zrConnected(vEmbedded, vParams);
    zrAddCall(vEmbedded, 10000001, QStringLiteral("26-03-04 15:00:00"));
    const QString vFile = BackupDatabase(vEmbedded, zrTarget(QStringLiteral("embedded")), {}, {});
    QVERIFY2(!vFile.isEmpty(), qPrintable(zrMessages().join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo(vFile).size() > 0);
}

void tst_store_backup::unwritableTargetIsPassedOver()
{
    // A folder below a plain file can never be made, whoever runs the test.
    QFile vBlocker(QDir(FFolders->path()).filePath(QStringLiteral("blocker")));
    QVERIFY(vBlocker.open(QIODevice::WriteOnly));
    vBlocker.close();
    const QString vFirst = zrTarget(QStringLiteral("first"));
    const QString vBlocked = vBlocker.fileName() + QStringLiteral("/DataBackup/DB/");
    const QString vConfigured = zrTarget(QStringLiteral("configured"));
    QCOMPARE(BackupDatabase(*FConnection, vConfigured, {}, {vFirst, vBlocked}),
             vConfigured + QStringLiteral("QUOR_ZAV.FDB.26030415"));
    QVERIFY(QFileInfo::exists(vFirst + QStringLiteral("QUOR_ZAV.FDB.26030415")));
    QVERIFY(QFileInfo::exists(vConfigured + QStringLiteral("QUOR_ZAV.FDB.26030415")));
    QCOMPARE(zrMessages().size(), 1);
    QVERIFY2(zrMessages().first().startsWith(cFailed), qPrintable(zrMessages().first()));
    QVERIFY(zrMessages().first().contains(vBlocked));
    QVERIFY(!zrMessages().first().contains(vFirst));
    QVERIFY(
        FStation->zrReadText(QStringLiteral("data/LOG.txt"))
            .contains(QStringLiteral("data backup failed: ") + vBlocked + QStringLiteral("QUOR_ZAV.FDB.26030415: ")));
    FNotifier.zrWithdrawMessage(zrMessages().first());

    // No target at all: said in the log as well as to the person.
    QCOMPARE(BackupDatabase(*FConnection, vBlocked, {}, {}), QString());
    QVERIFY(FStation->zrReadText(QStringLiteral("data/LOG.txt"))
                .contains(QStringLiteral("data backup failed: no backup written")));
    QCOMPARE(zrMessages().size(), 1);
    FNotifier.zrWithdrawMessage(zrMessages().first());

    // The server's own refusal reaches the person the same way: its file is gone.
    ZRConnection vGone;
    vGone.zrCreate(FDatabase->zrParams(QStringLiteral("GONE.FDB")));
    vGone.zrDisconnect();
    QVERIFY(QFile::remove(QDir(FDatabase->zrFolder()).filePath(QStringLiteral("GONE.FDB"))));
    QCOMPARE(BackupDatabase(vGone, vConfigured, {}, {}), QString());
    QCOMPARE(zrMessages().size(), 1);
    QVERIFY2(zrMessages().first().startsWith(cFailed) && zrMessages().first().size() > cFailed.size(),
             qPrintable(zrMessages().first()));
    QVERIFY(!zrMessages().first().contains(ZRTestDatabase::zrPassword()));
    FNotifier.zrWithdrawMessage(zrMessages().first());
}

void tst_store_backup::failedTargetLeavesTheOthersABackup_data()
{
    // Which of the three targets fails: the one the server would write, or one that gets a copy.
    QTest::addColumn<int>("failing");
    QTest::newRow("the first") << 0;
    QTest::newRow("a copy") << 1;
}

void tst_store_backup::failedTargetLeavesTheOthersABackup()
{
    QFETCH(int, failing);
    QStringList vTargets{zrTarget(QStringLiteral("first")), zrTarget(QStringLiteral("second")),
                         zrTarget(QStringLiteral("configured"))};
    const QString vName = QStringLiteral("QUOR_ZAV.FDB.26030415");
    // A folder in the backup file's place: neither the server nor a copy can write there.
    QVERIFY(QDir().mkpath(vTargets[failing] + vName + QStringLiteral("/held")));
    QCOMPARE(BackupDatabase(*FConnection, vTargets.last(), {}, vTargets.mid(0, 2)), vTargets.last() + vName);

    const QString vFailed = vTargets.takeAt(failing);
    QVERIFY(QFileInfo(vFailed + vName).isDir());
    const QString vLog = FStation->zrReadText(QStringLiteral("data/LOG.txt"));
    QVERIFY(vLog.contains(QStringLiteral("data backup failed: ") + vFailed + vName + QStringLiteral(": ")));
    QCOMPARE(vLog.count(QStringLiteral("data backup end: ")), 2);
    QCOMPARE(vLog.count(QStringLiteral("data backup copied from ") + vTargets.first() + vName + QLatin1Char('\n')), 1);
    const QByteArray vBytes = zrReadAll(vTargets.first() + vName);
    QVERIFY(!vBytes.isEmpty());
    QVERIFY(zrReadAll(vTargets.last() + vName) == vBytes);
    QCOMPARE(zrMessages().size(), 1);
    QVERIFY2(zrMessages().first().startsWith(cFailed), qPrintable(zrMessages().first()));
    QVERIFY(zrMessages().first().contains(vFailed));
}

void tst_store_backup::aTargetNamedTwiceKeepsItsBackup()
{
    const QString vTarget = zrTarget(QStringLiteral("home/DataBackup/DB"));
    const QString vFile = vTarget + QStringLiteral("QUOR_ZAV.FDB.26030415");
    QCOMPARE(BackupDatabase(*FConnection, vTarget.chopped(1), {}, {vTarget}), vFile);
    QVERIFY(QFileInfo(vFile).size() > 0);
    QVERIFY2(zrMessages().isEmpty(), qPrintable(zrMessages().join(QLatin1Char('\n'))));
    QCOMPARE(FStation->zrReadText(QStringLiteral("data/LOG.txt")).count(QStringLiteral("data backup end: ")), 2);
}

void tst_store_backup::backupsKeepToTheDatabasesMode()
{
    const QString vDatabase = QDir(FDatabase->zrFolder()).filePath(QStringLiteral("QUOR_ZAV.FDB"));
    const QFileDevice::Permissions vMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QVERIFY(QFile::setPermissions(vDatabase, vMode));
    const QString vTarget = zrTarget(QStringLiteral("new/DataBackup/DB"));
    const QString vServerTarget = zrTarget(QStringLiteral("home/DataBackup/DB"));
    const QString vFile = BackupDatabase(*FConnection, vTarget, {}, {vServerTarget});
    QCOMPARE(vFile, vTarget + QStringLiteral("QUOR_ZAV.FDB.26030415"));
    QCOMPARE(QFileInfo(vFile).permissions(), vMode); // the copy
    QCOMPARE(QFileInfo(vServerTarget + QStringLiteral("QUOR_ZAV.FDB.26030415")).permissions(), vMode);
    QCOMPARE(QFileInfo(vTarget + QStringLiteral("LOG_DATA.txt.26030415")).permissions(), vMode);
    // The folders the backup added let the station's group (the database server) write, and
    // no one else in.
    for (const QString &vFolder : {zrTarget(QStringLiteral("new")), vTarget}) {
        QT_STATBUF vStat;
        QVERIFY(QT_STAT(QFile::encodeName(vFolder).constData(), &vStat) == 0);
        QCOMPARE(vStat.st_mode & 07777, mode_t(S_IRWXU | S_IRWXG));
    }
}

void tst_store_backup::downServerIsNamed()
{
    // The station's server on this machine, and nothing listens on its port any more.
    QTcpServer vGone;
    QVERIFY(vGone.listen(QHostAddress::LocalHost));
    ZRConnectionParams vParams = FDatabase->zrParams();
    vParams.Port = vGone.serverPort();
    vGone.close();
    ZRConnection vConnection;
    QVERIFY_THROWS_EXCEPTION(ZRDatabaseError, vConnection.zrAttach(vParams));
    QCOMPARE(BackupDatabase(vConnection, zrTarget(QStringLiteral("down")), {}, {}), QString());
    QCOMPARE(zrMessages().size(), 1);
    const QString vMessage = zrMessages().first();
    QVERIFY2(vMessage.startsWith(
                 QStringLiteral("data backup failed.the database server 127.0.0.1:%1 is down").arg(vParams.Port)),
             qPrintable(vMessage));
    QVERIFY(!vMessage.contains(QLatin1String("backup path")));
    FNotifier.zrWithdrawMessage(vMessage);
}

void tst_store_backup::remoteStationNeverBacksUp()
{
    ZRTestProxy vProxy(QHostAddress(QStringLiteral("127.0.0.2")), quint16(ZRTestDatabase::zrPort()));
    if (!vProxy.zrStart())
        QSKIP("127.0.0.2 cannot be bound here");
    ZRConnectionParams vParams = FDatabase->zrParams();
    vParams.Server = QStringLiteral("127.0.0.2");
    vParams.Port = vProxy.zrPort();
    ZRConnection vRemote;
    ZRSchema::zrConnected(vRemote, vParams);
    const QString vTarget = zrTarget(QStringLiteral("remote"));
    QCOMPARE(BackupDatabase(vRemote, vTarget, {}, {vTarget}), QString());
    QVERIFY(!QFileInfo::exists(vTarget));
    QVERIFY(zrMessages().isEmpty());
}

void tst_store_backup::timerFollowsTheInterval_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("interval");
    QTest::newRow("every three hours") << 180 << 180 * 60000;
    QTest::newRow("raised to an hour") << 5 << 60 * 60000;
    QTest::newRow("off: five days") << 0 << 432000000;
}

void tst_store_backup::timerFollowsTheInterval()
{
    QFETCH(int, minutes);
    QFETCH(int, interval);
    ZRMainFormSettings vMainForm;
    ZRInstallationSettings vInstallation;
    ZRSettings vSettings(vMainForm, vInstallation);
    vSettings.SetGS_DataBackupPath(zrTarget(QStringLiteral("timer")));
    ZRDataBackupTimer vBackup(*FConnection, vSettings, [] { return QStringList(); });
    QVERIFY(!vBackup.Timer_DataBackup());
    vSettings.SetGI_DataBackupIntervalMinutes(minutes == 180 ? 120 : 180);
    vSettings.SetGI_DataBackupIntervalMinutes(minutes);
    QVERIFY(vBackup.Timer_DataBackup());
    QCOMPARE(vBackup.Timer_DataBackup()->objectName(), QStringLiteral("Timer_DataBackup"));
    QCOMPARE(vBackup.Timer_DataBackup()->interval(), interval);
    QVERIFY(vBackup.Timer_DataBackup()->isActive());

    vBackup.Timer_DataBackupTimer();
    QCOMPARE(QFileInfo::exists(zrTarget(QStringLiteral("timer")) + QStringLiteral("QUOR_ZAV.FDB.26030415")),
             minutes != 0);
}

void tst_store_backup::timerIsDroppedOnARemoteStation()
{
    ZRTestProxy vProxy(QHostAddress(QStringLiteral("127.0.0.2")), quint16(ZRTestDatabase::zrPort()));
    if (!vProxy.zrStart())
        QSKIP("127.0.0.2 cannot be bound here");
    ZRMainFormSettings vMainForm;
    ZRInstallationSettings vInstallation;
    ZRSettings vSettings(vMainForm, vInstallation);
    ZRDataBackupTimer vBackup(*FConnection, vSettings, [] { return QStringList(); });
    vSettings.SetGI_DataBackupIntervalMinutes(120);
    QVERIFY(vBackup.Timer_DataBackup());

    ZRConnectionParams vParams = FDatabase->zrParams();
    vParams.Server = QStringLiteral("127.0.0.2");
    vParams.Port = vProxy.zrPort();
    ZRSchema::zrConnected(*FConnection, vParams);
    vSettings.SetGI_DataBackupIntervalMinutes(240);
    QVERIFY(!vBackup.Timer_DataBackup());
    QCOMPARE(vBackup.zrShutdownBackup(), QString());
}

void tst_store_backup::shutdownBackupTakesThePortLog()
{
    QFile vPortLog(QDir(FDatabase->zrFolder()).filePath(QStringLiteral("LOG_COMPORT.txt")));
    QVERIFY(vPortLog.open(QIODevice::WriteOnly));
    vPortLog.write("26-03-04 15:00:00 COM1 opened\n");
    vPortLog.close();
    ZRMainFormSettings vMainForm;
    ZRInstallationSettings vInstallation;
    ZRSettings vSettings(vMainForm, vInstallation);
    vSettings.SetGS_DataBackupPath(zrTarget(QStringLiteral("closing")));
    ZRDataBackupTimer vBackup(*FConnection, vSettings, [] { return QStringList(); });
    QCOMPARE(vBackup.zrShutdownBackup(), zrTarget(QStringLiteral("closing")) + QStringLiteral("QUOR_ZAV.FDB.26030415"));
    QFile vCopy(zrTarget(QStringLiteral("closing")) + QStringLiteral("LOG_COMPORT.txt.26030415"));
    QVERIFY(vCopy.open(QIODevice::ReadOnly));
    QCOMPARE(vCopy.readAll(), QByteArray("26-03-04 15:00:00 COM1 opened\n"));
}

void tst_store_backup::secondDataVolume_data()
{
    QTest::addColumn<QList<ZRVolume>>("volumes");
    QTest::addColumn<QString>("second");
    const ZRVolume vRoot{QStringLiteral("/"), "/dev/sda1", true, false};
    const ZRVolume vBoot{QStringLiteral("/boot/efi"), "/dev/sda2", true, false};
    const ZRVolume vData{QStringLiteral("/media/station/DATA"), "/dev/sdb1", true, false};
    const ZRVolume vSpare{QStringLiteral("/mnt/spare"), "/dev/sdc1", true, false};
    const ZRVolume vDisc{QStringLiteral("/media/station/DISC"), "/dev/sr0", true, true};
    const ZRVolume vShare{QStringLiteral("/mnt/share"), "server:/share", true, false};
    const ZRVolume vAbsent{QStringLiteral("/media/station/CARD"), "/dev/sdd1", false, false};
    QTest::newRow("system disk only") << QList<ZRVolume>{vRoot, vBoot} << QString();
    QTest::newRow("a data disk") << QList<ZRVolume>{vRoot, vBoot, vData} << vData.RootPath;
    QTest::newRow("first by mount path") << QList<ZRVolume>{vRoot, vSpare, vData} << vData.RootPath;
    QTest::newRow("read-only, network and absent ones are passed over")
        << QList<ZRVolume>{vRoot, vDisc, vShare, vAbsent} << QString();
    QTest::newRow("not the home's own volume") << QList<ZRVolume>{vRoot, vSpare} << QString();
}

void tst_store_backup::secondDataVolume()
{
    QFETCH(QList<ZRVolume>, volumes);
    QFETCH(QString, second);
    const QString vHome = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("not the home's own volume")
                              ? QStringLiteral("/mnt/spare")
                              : QStringLiteral("/");
    QCOMPARE(ZRBackupRoots::zrSecondDataVolume(volumes, vHome), second);
    const QStringList vTargets = ZRBackupRoots::zrFixedTargets();
    QVERIFY(!vTargets.isEmpty() && vTargets.size() <= 2);
    QCOMPARE(vTargets.first(), QDir::homePath() + QStringLiteral("/DataBackup/DB/"));
}

QTEST_GUILESS_MAIN(tst_store_backup)
#include "tst_store_backup.moc"
