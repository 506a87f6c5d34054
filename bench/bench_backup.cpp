// The hosting station's last backup against one backup by the server: a ward of 1 000 000 calls
// of history on the private server, then, in turns, the server's backup into one folder (as
// gbak writes it) and the backup the station writes when it stops (two targets: the server
// writes the first, the second gets a copy, the logs go beside both). Prints the seconds of each
// and their ratio, median of the rounds.
// Usage: bench_backup [--history N] [--rounds N]   (default 1 000 000 calls, 3 rounds)
// Needs the private server (STATION_FB_PORT, STATION_FB_PASSWORD of scripts/firebird-server env).
#include "ZRBenchFigures.h"
#include "ZRBenchStations.h"

#include "common/ZRStationFolder.h"
#include "store/ZRBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <vector>

using namespace ZRBenchStations;

namespace {

// Seconds aWork took.
template <typename F> double zrSeconds(F aWork)
{
    QElapsedTimer vClock;
    vClock.start();
    aWork();
    return double(vClock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApplication(argc, argv);
    if (!ZRBenchFigures::zrServerAnswers()) {
        zrPrint(QStringLiteral("bench_backup: no private Firebird server (STATION_FB_PORT); start "
                               "scripts/firebird-server and export the lines of its env command. Nothing measured."));
        return 0;
    }
    const QStringList vArguments = QCoreApplication::arguments();
    const int vHistory = zrArgument(vArguments, QStringLiteral("--history"), 1000000);
    const int vRounds = std::max(1, zrArgument(vArguments, QStringLiteral("--rounds"), 3));

    // The server writes the backups: the folders are below its own.
    QTemporaryDir vRoot(QDir(qEnvironmentVariable("STATION_FB_DIR", QDir::tempPath())).filePath("backup-XXXXXX"));
    const QString vData = vRoot.filePath(QStringLiteral("data"));
    QDir().mkpath(vData);
    // The backup's log lines go to a station folder of the run's own.
    ZRStationFolder::zrSetPath(vRoot.filePath(QStringLiteral("station")));
    const QString vDatabase = QDir(vData).absoluteFilePath(QStringLiteral("QUOR_ZAV.FDB"));
    const ZRConnectionParams vParams = zrServerParams(vDatabase);

    QElapsedTimer vSetup;
    vSetup.start();
    ZRBenchWard vWard(vParams, 100, vHistory);
    // The logs the station's last backup takes along.
    for (const char *vLog : {"LOG.txt", "LOG_DATA.txt", "LOG_COMPORT.txt"})
        zrWriteFile(QDir(vData).filePath(QString::fromLatin1(vLog)), QStringLiteral("a line of the log\n"));
    zrPrint(QStringLiteral("ward: %1 calls of history, made in %2 s, database %3 MB")
                .arg(vHistory)
                .arg(double(vSetup.elapsed()) / 1000.0, 0, 'f', 1)
                .arg(double(QFileInfo(vDatabase).size()) / 1e6, 0, 'f', 1));

    const QString vOne = vRoot.filePath(QStringLiteral("one/"));
    const QStringList vFixed{vRoot.filePath(QStringLiteral("home/DataBackup/DB/"))};
    const QString vBackupPath = vRoot.filePath(QStringLiteral("backup/"));
    QDir().mkpath(vOne);
    std::vector<double> vServer;
    std::vector<double> vShutdown;
    qint64 vBytes = 0;
    for (int i = 0; i < vRounds; ++i) {
        const QString vFile = vOne + QStringLiteral("QUOR_ZAV.FBK");
        QFile::remove(vFile);
        vServer.push_back(zrSeconds([&] { zrRunBackupService(vParams, vFile); }));
        vBytes = QFileInfo(vFile).size();
        QFile::remove(vFile);
        QString vWritten;
        vShutdown.push_back(zrSeconds([&] {
            vWritten = BackupDatabase(vWard.zrConnection(), vBackupPath, {QStringLiteral("LOG_COMPORT.txt")}, vFixed);
        }));
        if (vWritten.isEmpty())
            zrPrint(QStringLiteral("  round %1: the shutdown backup wrote nothing (see %2)")
                        .arg(i + 1)
                        .arg(vRoot.filePath(QStringLiteral("station"))));
        zrPrint(QStringLiteral("  round %1: one backup %2 s, shutdown backup to two targets %3 s")
                    .arg(i + 1)
                    .arg(vServer.back(), 0, 'f', 2)
                    .arg(vShutdown.back(), 0, 'f', 2));
    }
    const double vOneBackup = zrAt(vServer, 0.5);
    const double vTwoTargets = zrAt(vShutdown, 0.5);
    zrPrint(QStringLiteral("backup file: %1 MB").arg(double(vBytes) / 1e6, 0, 'f', 1));
    zrPrint(
        QStringLiteral("one backup (server, one target): %1 s median of %2").arg(vOneBackup, 0, 'f', 2).arg(vRounds));
    zrPrint(QStringLiteral("shutdown backup, two targets: %1 s median of %2").arg(vTwoTargets, 0, 'f', 2).arg(vRounds));
    if (vOneBackup > 0)
        zrPrint(
            QStringLiteral("shutdown backup / one backup: %1 (goal <= 1.2)").arg(vTwoTargets / vOneBackup, 0, 'f', 2));
    return 0;
}
