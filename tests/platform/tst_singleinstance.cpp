#include "common/ZRException.h"
#include "platform/ZRSingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The lock lives in TMPDIR; each test gets a sticky, world-writable one like /tmp.
class tst_SingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(::chmod(QFile::encodeName(FTemp->path()).constData(), 01777) == 0);
        qputenv("TMPDIR", QFile::encodeName(FTemp->path()));
    }

    void cleanup()
    {
        qunsetenv("TMPDIR");
        FTemp.reset();
    }

    void firstStartMakesALockEveryoneCanSee()
    {
        ZRSingleInstance vFirst(QStringLiteral("station"));
        QVERIFY(vFirst.zrAcquire());
        const QString vPath = ZRSingleInstance::zrLockPath(QStringLiteral("station"));
        QCOMPARE(QFileInfo(vPath).absolutePath(), FTemp->path());
        struct stat vStat = {};
        QVERIFY(::stat(QFile::encodeName(vPath).constData(), &vStat) == 0);
        QCOMPARE(vStat.st_mode & 0777, mode_t(0644));
        ZRSingleInstance vSecond(QStringLiteral("station"));
        QVERIFY(!vSecond.zrAcquire());
        QCOMPARE(vSecond.zrRunningMessage(), QStringLiteral("program is already running: station"));
    }

    // A lock file left by another user (a desktop user before the service, or the other way
    // round) is opened as it is, never created again: with fs.protected_regular set, the kernel
    // refuses O_CREAT on it even though it exists.
    void anotherUsersLockFileTakesPart()
    {
        const QString vPath = ZRSingleInstance::zrLockPath(QStringLiteral("station"));
        QFile vFile(vPath);
        QVERIFY(vFile.open(QIODevice::WriteOnly));
        vFile.close();
        QVERIFY(::chmod(QFile::encodeName(vPath).constData(), 0444) == 0);
        if (::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(vPath).constData(), 65534, 65534) == 0);
        struct stat vBefore = {};
        QVERIFY(::stat(QFile::encodeName(vPath).constData(), &vBefore) == 0);

        ZRSingleInstance vStation(QStringLiteral("station"));
        QVERIFY(vStation.zrAcquire());
        struct stat vAfter = {};
        QVERIFY(::stat(QFile::encodeName(vPath).constData(), &vAfter) == 0);
        QCOMPARE(vAfter.st_ino, vBefore.st_ino);
        ZRSingleInstance vSecond(QStringLiteral("station"));
        QVERIFY(!vSecond.zrAcquire());
    }

    // A lock path that is a link to nowhere can be neither opened nor made: said, not looped on.
    void aLockFileThatCannotBeUsedIsSaid()
    {
        QVERIFY(QFile::link(FTemp->filePath(QStringLiteral("missing/station.lock")),
                            ZRSingleInstance::zrLockPath(QStringLiteral("station"))));
        ZRSingleInstance vStation(QStringLiteral("station"));
        try {
            vStation.zrAcquire();
            QFAIL("no error");
        } catch (const ZRError &vError) {
            QVERIFY2(vError.message().startsWith(QStringLiteral("Cannot open the lock file ")),
                     qPrintable(vError.message()));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> FTemp;
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
