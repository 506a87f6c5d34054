#include "fixtures/ZRTestStation.h"
#include "settings/ZRFileError.h"
#include "settings/ZRINI.h"
#include "settings/ZRInstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
const QString cSection = QStringLiteral("Installation");
const QString cFile = QStringLiteral("INSTALLATION");
} // namespace

class tst_Installation : public QObject
{
    Q_OBJECT

private slots:
    void freshFileIsOwnerOnlyWithEveryKey()
    {
        ZRTestStation vStation;
        ZRInstallationSettings vSettings;
        vSettings.zrLoad();
        QCOMPARE(ZRInstallationSettings::zrPath(), vStation.zrFile(QStringLiteral("data/INSTALLATION.ini")));
        QCOMPARE(QFile::permissions(ZRInstallationSettings::zrPath()),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        const QStringList vKeys{QStringLiteral("DataBaseUser"),        QStringLiteral("DataBasePassword"),
                                QStringLiteral("DataBaseServerPort"),  QStringLiteral("DataBasePath"),
                                QStringLiteral("HttpServerPort"),      QStringLiteral("HttpBindAddress"),
                                QStringLiteral("HttpDeviceAddresses"), QStringLiteral("HttpAccessKey"),
                                QStringLiteral("MonitorKey"),          QStringLiteral("CloudRoot"),
                                QStringLiteral("RegistrationRoot"),    QStringLiteral("RegistrationKey"),
                                QStringLiteral("IpLookupUrl"),         QStringLiteral("AesKey"),
                                QStringLiteral("AesVector"),           QStringLiteral("AnsiCodePage"),
                                QStringLiteral("DocumentStoreRoot"),   QStringLiteral("DocumentStoreProject")};
        const ZRINI vIni(cFile);
        QStringList vWritten;
        for (const auto &vEntry : vIni.zrDocument().zrSectionValues(cSection))
            vWritten.append(vEntry.first);
        QCOMPARE(vWritten, vKeys);
        QCOMPARE(vSettings.DataBaseUser(), QStringLiteral("sysdba"));
        QCOMPARE(vSettings.DataBasePassword(), QStringLiteral("pelvintox"));
        QCOMPARE(vSettings.DataBaseServerPort(), 3050);
        QCOMPARE(vSettings.DataBasePath(), QString());
        QCOMPARE(vSettings.HttpServerPort(), 8080);
        QCOMPARE(vSettings.HttpBindAddress(), QStringLiteral("0.0.0.0"));
        QCOMPARE(vSettings.HttpDeviceAddresses(), QString());
        QCOMPARE(vSettings.AnsiCodePage(), QStringLiteral("CP1252"));
        QCOMPARE(vSettings.CloudRoot(), QString());
        QCOMPARE(vIni.zrReadString(cSection, QStringLiteral("DataBaseServerPort"), QString()), QStringLiteral("3050"));

        // A rewrite keeps the file owner-only.
        ZRINI::zrSetString(cSection, QStringLiteral("CloudRoot"), cFile, QStringLiteral("https://cloud.invalid"));
        QCOMPARE(QFile::permissions(ZRInstallationSettings::zrPath()) &
                     (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void readsWhatTheInstallerWrote()
    {
        ZRTestStation vStation;
        vStation.zrWriteText(
            QStringLiteral("data/INSTALLATION.ini"),
            QStringLiteral(
                "[Installation]\nDataBaseUser=station\nDataBasePassword=Zq-81!x\n"
                "DataBaseServerPort=3051\nDataBasePath=quor_zav\nHttpServerPort=70000\nHttpAccessKey=k3y-Secret\n"
                "CloudRoot=https://cloud.invalid\nAesKey=0123456789abcdef0123456789abcdef\n"
                "AesVector=fedcba9876543210\nAnsiCodePage=CP1250\n"));
        ZRInstallationSettings vSettings;
        vSettings.zrLoad();
        QCOMPARE(vSettings.DataBaseUser(), QStringLiteral("station"));
        QCOMPARE(vSettings.DataBasePassword(), QStringLiteral("Zq-81!x"));
        QCOMPARE(vSettings.DataBaseServerPort(), 3051);
        QCOMPARE(vSettings.DataBasePath(), QStringLiteral("quor_zav"));
        QCOMPARE(vSettings.HttpServerPort(), 8080);
        QCOMPARE(vSettings.HttpAccessKey(), QStringLiteral("k3y-Secret"));
        QCOMPARE(vSettings.CloudRoot(), QStringLiteral("https://cloud.invalid"));
        QCOMPARE(vSettings.AesVector(), QStringLiteral("fedcba9876543210"));
        QCOMPARE(vSettings.AnsiCodePage(), QStringLiteral("CP1250"));
        QCOMPARE(vSettings.RegistrationKey(), QString());
        // The installer's file is read, not rewritten.
        QVERIFY(!vStation.zrReadText(QStringLiteral("data/INSTALLATION.ini")).contains(QStringLiteral("IpLookupUrl")));

        const QString vLog = vStation.zrReadText(QStringLiteral("data/LOG.txt"));
        for (const QString &vSecret :
             {QStringLiteral("Zq-81!x"), QStringLiteral("k3y-Secret"), QStringLiteral("0123456789abcdef"),
              QStringLiteral("cloud.invalid"), QStringLiteral("70000"), QStringLiteral("station")})
            QVERIFY2(!vLog.contains(vSecret), qPrintable(vSecret));
        QVERIFY(vLog.contains(QStringLiteral("HttpServerPort is not a port number")));
        QCOMPARE(vLog.count(QStringLiteral("RegistrationKey is empty")), 1);
        QVERIFY(vLog.contains(QStringLiteral("DocumentStoreProject is empty")));
        QVERIFY(!vLog.contains(QStringLiteral("AesKey is empty")));
        QVERIFY(vLog.contains(QStringLiteral("can be read by other users")));
    }

    void truncatedFileKeepsTheServerOnTheLoopback_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("bind");
        QTest::addColumn<QString>("logged"); // '' when nothing about it is logged
        const QByteArray vHead = "[Installation]\nDataBaseUser=sysdba\nDataBasePassword=pelvintox\n";
        QTest::newRow("cut in the bind address line")
            << vHead + "HttpServerPort=8080\nHttpBindAdd"
            << "127.0.0.1"
            << "damaged (the last line has no line end, line 5 is no entry) and has no HttpBindAddress: the HTTP "
               "server listens on 127.0.0.1 only until the file is mended";
        QTest::newRow("cut in the password")
            << QByteArray("[Installation]\nDataBaseUser=sysdba\nDataBasePass") << "127.0.0.1"
            << "has no HttpBindAddress and HttpServerPort";
        QTest::newRow("zero-filled tail") << vHead + QByteArray(64, '\0') << "127.0.0.1"
                                          << "NUL bytes";
        QTest::newRow("cut after the keys") << vHead + "HttpServerPort=8080\nHttpBindAddress=0.0.0.0\nHttpDevi"
                                            << "0.0.0.0"
                                            << "";
        QTest::newRow("cut after a bind address of its own")
            << vHead + "HttpBindAddress=10.1.2.3\nHttpServerPort=8080\nAes"
            << "10.1.2.3"
            << "";
        // Left out by an installer from a whole file: the defaults stand.
        QTest::newRow("whole file without them") << vHead << "0.0.0.0"
                                                 << "";
    }

    void truncatedFileKeepsTheServerOnTheLoopback()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, bind);
        QFETCH(QString, logged);
        ZRTestStation vStation;
        const auto zrWrite = [](const QByteArray &aText) {
            QFile vFile(ZRInstallationSettings::zrPath());
            QVERIFY(vFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            vFile.write(aText);
        };
        zrWrite(text);
        ZRInstallationSettings vSettings;
        vSettings.zrLoad();
        QCOMPARE(vSettings.HttpBindAddress(), bind);
        QCOMPARE(vSettings.HttpServerPort(), 8080);
        const QString vLog = vStation.zrReadText(QStringLiteral("data/LOG.txt"));
        if (logged.isEmpty())
            QVERIFY2(!vLog.contains(QLatin1String("is damaged")), qPrintable(vLog));
        else
            QVERIFY2(vLog.contains(QLatin1String("INSTALLATION.ini is damaged")) && vLog.contains(logged),
                     qPrintable(vLog));
        QVERIFY(!vLog.contains(QLatin1String("pelvintox")));

        // Mended, the file is read as written.
        zrWrite("[Installation]\nHttpServerPort=8081\nHttpBindAddress=0.0.0.0\n");
        ZRInstallationSettings vMended;
        vMended.zrLoad();
        QCOMPARE(vMended.HttpBindAddress(), QStringLiteral("0.0.0.0"));
        QCOMPARE(vMended.HttpServerPort(), 8081);
    }

    void unwritableFolderRaisesWithThePath()
    {
        ZRTestStation vStation;
        QVERIFY(QDir(vStation.zrFile(QStringLiteral("data"))).removeRecursively());
        QFile vBlock(vStation.zrFile(QStringLiteral("data")));
        QVERIFY(vBlock.open(QIODevice::WriteOnly));
        vBlock.close();
        ZRInstallationSettings vSettings;
        try {
            vSettings.zrLoad();
            QFAIL("no error");
        } catch (const ZRFileError &vError) {
            QCOMPARE(vError.path(), ZRInstallationSettings::zrPath());
        }
    }
};

QTEST_GUILESS_MAIN(tst_Installation)
#include "tst_installation.moc"
