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
