#include "common/ZRStationFolder.h"
#include "fixtures/ZRTestUserConfig.h"
#include "platform/ZRAutoStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class tst_AutoStart : public QObject
{
    Q_OBJECT

private:
    QString zrEntryText() const
    {
        QFile vFile(zrAutoStartPath());
        return vFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(vFile.readAll()) : QString();
    }

    QString zrEntryValue(const QString &aKey) const
    {
        const QStringList vLines = zrEntryText().split(QLatin1Char('\n'));
        for (const QString &vLine : vLines) {
            if (vLine.startsWith(aKey + QLatin1Char('=')))
                return vLine.mid(aKey.size() + 1);
        }
        return QString();
    }

private slots:
    void init()
    {
        FConfig = std::make_unique<ZRTestUserConfig>();
        ZRStationFolder::zrSetPath(QString());
    }
    void cleanup() { FConfig.reset(); }

    void onStartsThisProgram()
    {
        zrSetAutoStart(true);
        QCOMPARE(zrAutoStartPath(), FConfig->zrFile(QStringLiteral("autostart/QUOR-ZAV.desktop")));
        QVERIFY(zrEntryText().startsWith(QStringLiteral("[Desktop Entry]\n")));
        QCOMPARE(zrEntryValue(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(zrEntryValue(QStringLiteral("Name")), QStringLiteral("QUOR-ZAV"));
        QCOMPARE(zrEntryValue(QStringLiteral("Exec")), zrDesktopExecArgument(QCoreApplication::applicationFilePath()));
        QCOMPARE(zrEntryValue(QStringLiteral("Hidden")), QStringLiteral("false"));
        QCOMPARE(zrEntryValue(QStringLiteral("X-GNOME-Autostart-enabled")), QStringLiteral("true"));
    }

    void offKeepsTheEntryDisabled()
    {
        zrSetAutoStart(true);
        zrSetAutoStart(false);
        QVERIFY(QFile::exists(zrAutoStartPath()));
        QCOMPARE(zrEntryValue(QStringLiteral("Exec")), zrDesktopExecArgument(QCoreApplication::applicationFilePath()));
        QCOMPARE(zrEntryValue(QStringLiteral("Hidden")), QStringLiteral("true"));
        QCOMPARE(zrEntryValue(QStringLiteral("X-GNOME-Autostart-enabled")), QStringLiteral("false"));
        zrSetAutoStart(true);
        QCOMPARE(zrEntryValue(QStringLiteral("Hidden")), QStringLiteral("false"));
    }

    void otherStationFolderIsPassedOn()
    {
        QTemporaryDir vStation(FConfig->zrFile(QStringLiteral("my station XXXXXX")));
        ZRStationFolder::zrSetPath(vStation.path());
        zrSetAutoStart(true);
        QCOMPARE(zrEntryValue(QStringLiteral("Exec")), zrDesktopExecArgument(QCoreApplication::applicationFilePath()) +
                                                           QStringLiteral(" --home \"") + vStation.path() +
                                                           QLatin1Char('"'));
    }

    void noRightsDoesNothing()
    {
        FConfig->zrBlock();
        zrSetAutoStart(true);
        QVERIFY(!QFile::exists(zrAutoStartPath()));
    }

    void execArgumentEscaping_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << QStringLiteral("/opt/station/station") << QStringLiteral("/opt/station/station");
        QTest::newRow("blank") << QStringLiteral("/opt/my station/station")
                               << QStringLiteral("\"/opt/my station/station\"");
        QTest::newRow("dollar") << QStringLiteral("/opt/$x") << QStringLiteral("\"/opt/\\\\$x\"");
        QTest::newRow("quote") << QStringLiteral("/opt/a\"b") << QStringLiteral("\"/opt/a\\\\\"b\"");
        QTest::newRow("backslash") << QStringLiteral("/opt/a\\b") << QStringLiteral("\"/opt/a\\\\\\\\b\"");
        QTest::newRow("percent") << QStringLiteral("/opt/100%") << QStringLiteral("/opt/100%%");
    }
    void execArgumentEscaping()
    {
        QFETCH(QString, argument);
        QFETCH(QString, written);
        QCOMPARE(zrDesktopExecArgument(argument), written);
    }

private:
    std::unique_ptr<ZRTestUserConfig> FConfig;
};

QTEST_GUILESS_MAIN(tst_AutoStart)
#include "tst_autostart.moc"
