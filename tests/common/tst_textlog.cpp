#include "common/ZRTextLog.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The standard error of this process, kept in a file while the capture lives.
class ZRStandardError
{
public:
    ZRStandardError()
    {
        FFile.open();
        std::fflush(stderr);
        FSaved = ::dup(STDERR_FILENO);
        ::dup2(FFile.handle(), STDERR_FILENO);
    }
    ~ZRStandardError() { zrRestore(); }
    QString zrText()
    {
        std::fflush(stderr);
        QFile vFile(FFile.fileName());
        return vFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(vFile.readAll()) : QString();
    }
    void zrRestore()
    {
        if (FSaved < 0)
            return;
        std::fflush(stderr);
        ::dup2(FSaved, STDERR_FILENO);
        ::close(FSaved);
        FSaved = -1;
    }

private:
    QTemporaryFile FFile;
    int FSaved = -1;
};

// A data folder whose log cannot take another line: a full tmpfs mounted there when this runs as
// root and may mount, else the log is the device that is always full. Mended and broken again
// on request.
class ZRFullDisk
{
public:
    explicit ZRFullDisk(const QString &aDataFolder)
        : FData(aDataFolder)
    {
        QDir().mkpath(FData);
        FMounted =
            ::geteuid() == 0 && QProcess::execute(QStringLiteral("mount"),
                                                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   QStringLiteral("size=64k"), QStringLiteral("tmpfs"), FData}) == 0;
        zrBreak();
    }
    ~ZRFullDisk()
    {
        if (FMounted)
            QProcess::execute(QStringLiteral("umount"), {FData});
    }
    bool zrIsTmpfs() const { return FMounted; }
    void zrBreak()
    {
        if (!FMounted) {
            QFile::remove(zrLog());
            QFile::link(QStringLiteral("/dev/full"), zrLog());
            return;
        }
        QFile vFiller(QDir(FData).filePath(QStringLiteral("filler")));
        vFiller.open(QIODevice::WriteOnly);
        const QByteArray vBlock(4096, 'f');
        while (vFiller.write(vBlock) == vBlock.size() && vFiller.flush()) {
        }
    }
    void zrMend() { QFile::remove(FMounted ? QDir(FData).filePath(QStringLiteral("filler")) : zrLog()); }
    QString zrLog() const { return QDir(FData).filePath(QStringLiteral("LOG.txt")); }

private:
    QString FData;
    bool FMounted = false;
};

} // namespace

class tst_TextLog : public QObject
{
    Q_OBJECT

private slots:
    void createsFolderAndAppendsLines()
    {
        ZRTestStation vStation;
        QDir(vStation.zrFile(QStringLiteral("data"))).removeRecursively();
        ZRTestClock vClock(QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7)));
        AppendTextLog(QStringLiteral("LOG_COMPORT"), QStringLiteral("OpenComPort COM3"));
        vClock.zrAdvanceSeconds(1);
        AppendTextLog(QStringLiteral("LOG_COMPORT"), QStringLiteral("ComPortClose"));
        QCOMPARE(vStation.zrReadText(QStringLiteral("data/LOG_COMPORT.txt")),
                 QStringLiteral("24-03-04 05:06:07 OpenComPort COM3\n24-03-04 05:06:08 ComPortClose\n"));
    }

    void concurrentWritersGiveWholeLines()
    {
        ZRTestStation vStation;
        constexpr int cThreads = 8;
        constexpr int cLines = 400;
        const QString vPayload(200, QLatin1Char('x'));
        std::vector<std::thread> vThreads;
        for (int t = 0; t < cThreads; ++t) {
            vThreads.emplace_back([t, &vPayload] {
                for (int i = 0; i < cLines; ++i)
                    AppendTextLog(QStringLiteral("LOG"), QStringLiteral("T%1 L%2 %3").arg(t).arg(i).arg(vPayload));
            });
        }
        for (auto &vThread : vThreads)
            vThread.join();

        const QStringList vLines =
            vStation.zrReadText(QStringLiteral("data/LOG.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(vLines.size(), cThreads * cLines);
        const QRegularExpression vShape(
            QStringLiteral("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d T\\d L\\d+ x{200}$"));
        for (const QString &vLine : vLines)
            QVERIFY2(vShape.match(vLine).hasMatch(), qPrintable(vLine.left(60)));
    }

    void rotatesBySizeKeepingTheName()
    {
        ZRTestStation vStation;
        zrSetTextLogRotation(1000, 3);
        for (int i = 0; i < 100; ++i)
            AppendTextLog(
                QStringLiteral("LOG_DATA"),
                QStringLiteral("line %1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(QString(60, QLatin1Char('x'))));
        zrSetTextLogRotation(10 * 1024 * 1024, 5);

        const QDir vData(vStation.zrFile(QStringLiteral("data")));
        QCOMPARE(vData.entryList({QStringLiteral("LOG_DATA*")}, QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("LOG_DATA.1.txt"), QStringLiteral("LOG_DATA.2.txt"),
                              QStringLiteral("LOG_DATA.3.txt"), QStringLiteral("LOG_DATA.txt")}));
        QStringList vLines;
        for (const QString &vName : {QStringLiteral("LOG_DATA.3.txt"), QStringLiteral("LOG_DATA.2.txt"),
                                     QStringLiteral("LOG_DATA.1.txt"), QStringLiteral("LOG_DATA.txt")}) {
            QVERIFY(QFileInfo(vData.filePath(vName)).size() <= 1000);
            vLines += vStation.zrReadText(QStringLiteral("data/") + vName).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        // The newest lines, whole and in order, the last one in the file of the usual name.
        QVERIFY(vLines.size() > 30);
        for (int i = 0; i < vLines.size(); ++i)
            QVERIFY2(
                vLines.at(i).contains(QStringLiteral("line %1 ").arg(100 - vLines.size() + i, 3, 10, QLatin1Char('0'))),
                qPrintable(vLines.at(i)));
    }

    void fullDiskIsToldOnceOnStandardError()
    {
        ZRTestStation vStation;
        ZRFullDisk vDisk(vStation.zrFile(QStringLiteral("data")));
        qInfo("the disk: %s", vDisk.zrIsTmpfs() ? "a full tmpfs" : "/dev/full");
        ZRStandardError vError;
        const QString vTold = QStringLiteral("Cannot write the log ") + vDisk.zrLog();
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("first lost line"));
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("second lost line"));
        QCOMPARE(vError.zrText().count(vTold), 1);

        vDisk.zrMend();
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("written again"));
        QVERIFY(vStation.zrReadText(QStringLiteral("data/LOG.txt")).contains(QLatin1String("written again")));
        // A new failure after a good write is told again.
        vDisk.zrBreak();
        // Longer than what the log's last page has left.
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("lost again ") + QString(3 * 4096, QLatin1Char('x')));
        const QString vText = vError.zrText();
        vError.zrRestore();
        QVERIFY2(vText.count(vTold) == 2, qPrintable(vText));
        QVERIFY(!vText.contains(QLatin1String("lost line")));
    }

    void logInAFoldersPlaceIsTold()
    {
        ZRTestStation vStation;
        QVERIFY(QDir().mkpath(vStation.zrFile(QStringLiteral("data/LOG_COMPORT.txt"))));
        ZRStandardError vError;
        AppendTextLog(QStringLiteral("LOG_COMPORT"), QStringLiteral("ComPortClose"));
        const QString vText = vError.zrText();
        vError.zrRestore();
        QVERIFY2(vText.contains(QStringLiteral("Cannot write the log ") +
                                vStation.zrFile(QStringLiteral("data/LOG_COMPORT.txt"))),
                 qPrintable(vText));
    }
};

QTEST_GUILESS_MAIN(tst_TextLog)
#include "tst_textlog.moc"
