#include "fixtures/ZRTestStation.h"
#include "settings/ZRFileError.h"
#include "settings/ZRINI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString cConfig = QStringLiteral("CONFIG");
const QString cEtc = QStringLiteral("Etc");

[[noreturn]] void zrCrash(const QString &)
{
    _exit(0);
}
} // namespace

class tst_Ini : public QObject
{
    Q_OBJECT

private slots:
    void readsValueForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<double>("real");
        // Defaults: integer 7, boolean false, float 2.5.
        QTest::newRow("abc") << QStringLiteral("abc") << 7 << false << 2.5;
        QTest::newRow("2") << QStringLiteral("2") << 2 << true << 2.0;
        QTest::newRow("0") << QStringLiteral("0") << 0 << false << 0.0;
        QTest::newRow("negative") << QStringLiteral("-12") << -12 << true << -12.0;
        QTest::newRow("empty") << QString() << 7 << false << 2.5;
        QTest::newRow("half") << QStringLiteral("0.5") << 7 << false << 0.5;
        QTest::newRow("comma") << QStringLiteral("0,5") << 7 << false << 2.5;
        QTest::newRow("exponent") << QStringLiteral("1e-3") << 7 << false << 0.001;
        QTest::newRow("too big") << QStringLiteral("2147483648") << 7 << false << 2147483648.0;
        QTest::newRow("nan") << QStringLiteral("nan") << 7 << false << 2.5;
    }
    void readsValueForms()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        QFETCH(double, real);
        ZRTestStation vStation;
        vStation.zrWriteText(QStringLiteral("data/CONFIG.ini"), QStringLiteral("[Etc]\nValue=%1\n").arg(text));
        QCOMPARE(ZRINI::zrGetInteger(cEtc, QStringLiteral("Value"), cConfig, 7), integer);
        QCOMPARE(ZRINI::zrGetBoolean(cEtc, QStringLiteral("Value"), cConfig, false), boolean);
        QCOMPARE(ZRINI::zrGetFloat(cEtc, QStringLiteral("Value"), cConfig, 2.5), real);
        QCOMPARE(ZRINI::zrGetString(cEtc, QStringLiteral("Value"), cConfig, QStringLiteral("d")), text);
    }

    void missingEntriesGiveDefaults()
    {
        ZRTestStation vStation;
        vStation.zrWriteText(QStringLiteral("data/CONFIG.ini"), QStringLiteral("[Etc]\nOther=1\n"));
        QCOMPARE(ZRINI::zrGetString(cEtc, QStringLiteral("Value"), cConfig, QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(ZRINI::zrGetInteger(QStringLiteral("None"), QStringLiteral("Other"), cConfig, 3), 3);
        QCOMPARE(ZRINI::zrGetBoolean(cEtc, QStringLiteral("Value"), cConfig, true), true);
        QVERIFY(ZRINI::zrValueExists(cEtc, QStringLiteral("other"), cConfig));
        QVERIFY(!ZRINI::zrValueExists(cEtc, QStringLiteral("Value"), cConfig));
        QVERIFY(!ZRINI::zrValueExists(cEtc, QStringLiteral("Other"), QStringLiteral("LANGUAGE")));
    }

    void floatsUseAPointInEveryLocale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("half") << 0.5 << QStringLiteral("0.5");
        QTest::newRow("width") << 0.06875 << QStringLiteral("0.06875");
        QTest::newRow("height") << 0.11228813559322035 << QStringLiteral("0.11228813559322035");
        QTest::newRow("third") << 1.0 / 3.0 << QStringLiteral("0.3333333333333333");
        QTest::newRow("big") << 12345678.5 << QStringLiteral("12345678.5");
        QTest::newRow("one") << 1.0 << QStringLiteral("1");
        QTest::newRow("tiny") << 1e-300 << QStringLiteral("1e-300");
    }
    void floatsUseAPointInEveryLocale()
    {
        QFETCH(double, value);
        QFETCH(QString, written);
        ZRTestStation vStation;
        const QLocale vBefore;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ZRINI::zrSetFloat(cEtc, QStringLiteral("Value"), cConfig, value);
        const QString vText = ZRINI::zrGetString(cEtc, QStringLiteral("Value"), cConfig, QString());
        const double vRead = ZRINI::zrGetFloat(cEtc, QStringLiteral("Value"), cConfig, -1);
        QLocale::setDefault(vBefore);
        QCOMPARE(vText, written);
        QVERIFY(vRead == value);
    }

    void writesEveryValueForm()
    {
        ZRTestStation vStation;
        ZRINI::zrSetString(QStringLiteral("Appearance"), QStringLiteral("Title"), cConfig, QStringLiteral("Ward 3 ÄÖ"));
        ZRINI::zrSetInteger(cEtc, QStringLiteral("Count"), cConfig, -5);
        ZRINI::zrSetBoolean(cEtc, QStringLiteral("On"), cConfig, true);
        ZRINI::zrSetBoolean(cEtc, QStringLiteral("Off"), cConfig, false);
        ZRINI::zrSetFloat(cEtc, QStringLiteral("Size"), cConfig, 1.25);
        ZRINI::zrSetInteger(cEtc, QStringLiteral("count"), cConfig, 6);
        QCOMPARE(vStation.zrReadText(QStringLiteral("data/CONFIG.ini")),
                 QStringLiteral("[Appearance]\nTitle=Ward 3 ÄÖ\n\n[Etc]\nCount=6\nOn=1\nOff=0\nSize=1.25\n\n"));
    }

    void readsBomCrLfAndHandEdits()
    {
        ZRTestStation vStation;
        QFile vFile(vStation.zrFile(QStringLiteral("data/CONFIG.ini")));
        QVERIFY(vFile.open(QIODevice::WriteOnly));
        vFile.write(
            "\xEF\xBB\xBF[Etc]\r\n; a note\r\n  Branch =  Nord  \r\nBranch=second\r\n[etc]\r\nLanguage=Deutsch\r\n");
        vFile.close();
        QCOMPARE(ZRINI::zrGetString(cEtc, QStringLiteral("branch"), cConfig, QString()), QStringLiteral("Nord"));
        QCOMPARE(ZRINI::zrGetString(QStringLiteral("ETC"), QStringLiteral("Branch"), cConfig, QString()),
                 QStringLiteral("Nord"));
        ZRINI::zrSetString(cEtc, QStringLiteral("Title"), cConfig, QStringLiteral("x"));
        // The byte-order mark goes, the comment stays.
        QCOMPARE(vStation.zrReadText(QStringLiteral("data/CONFIG.ini")),
                 QStringLiteral("[Etc]\n; a note\nBranch=Nord\nBranch=second\nTitle=x\n\n[etc]\nLanguage=Deutsch\n\n"));
    }

    void lineBreaksCannotAddEntries()
    {
        ZRTestStation vStation;
        ZRINI::zrSetString(cEtc, QStringLiteral("Title"), cConfig,
                           QStringLiteral("a\r\n[Etc]\nDataBaseServerIP=10.0.0.9"));
        QVERIFY(!ZRINI::zrValueExists(cEtc, QStringLiteral("DataBaseServerIP"), cConfig));
        QCOMPARE(ZRINI::zrGetString(cEtc, QStringLiteral("Title"), cConfig, QString()),
                 QStringLiteral("a [Etc] DataBaseServerIP=10.0.0.9"));
    }

    void readsNeverWrite()
    {
        ZRTestStation vStation;
        QCOMPARE(ZRINI::zrGetString(cEtc, QStringLiteral("Title"), cConfig, QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(!QFile::exists(vStation.zrFile(QStringLiteral("data/CONFIG.ini"))));
        {
            const auto vIni = ZRINI::zrConfigIni();
            QCOMPARE(vIni->zrReadString(cEtc, QStringLiteral("Title"), QString()), QString());
        }
        QVERIFY(!QFile::exists(vStation.zrFile(QStringLiteral("data/CONFIG.ini"))));
    }

    void stringSetterCreatesTheDataFolder()
    {
        ZRTestStation vStation;
        QVERIFY(QDir(vStation.zrFile(QStringLiteral("data"))).removeRecursively());
        ZRINI::zrSetString(cEtc, QStringLiteral("Branch"), cConfig, QStringLiteral("Nord"));
        QCOMPARE(vStation.zrReadText(QStringLiteral("data/CONFIG.ini")), QStringLiteral("[Etc]\nBranch=Nord\n\n"));
    }

    void otherSettersNeedTheDataFolder()
    {
        ZRTestStation vStation;
        QVERIFY(QDir(vStation.zrFile(QStringLiteral("data"))).removeRecursively());
        try {
            ZRINI::zrSetInteger(cEtc, QStringLiteral("Count"), cConfig, 1);
            QFAIL("no error");
        } catch (const ZRFileError &vError) {
            QCOMPARE(vError.path(), vStation.zrFile(QStringLiteral("data/CONFIG.ini")));
            QVERIFY2(vError.message().startsWith(QStringLiteral("Cannot create file \"%1\"").arg(vError.path())),
                     qPrintable(vError.message()));
        }
    }

    void unreadableFileRaisesWithItsPath()
    {
        ZRTestStation vStation;
        QVERIFY(QDir().mkpath(vStation.zrFile(QStringLiteral("data/CONFIG.ini"))));
        try {
            ZRINI::zrGetString(cEtc, QStringLiteral("Title"), cConfig, QString());
            QFAIL("no error");
        } catch (const ZRFileError &vError) {
            QCOMPARE(vError.path(), vStation.zrFile(QStringLiteral("data/CONFIG.ini")));
            QVERIFY(vError.message().startsWith(QStringLiteral("Cannot open file \"")));
        }
        QVERIFY_THROWS_EXCEPTION(ZRFileError, ZRINI::zrSetString(cEtc, QStringLiteral("Title"), cConfig, QString()));
    }

    void oversizedFileIsRefusedWithItsPath()
    {
        ZRTestStation vStation;
        const QString vPath = vStation.zrFile(QStringLiteral("data/CONFIG.ini"));
        QFile vFile(vPath);
        QVERIFY(vFile.open(QIODevice::WriteOnly));
        vFile.write("[Etc]\nTitle=kept\n");
        vFile.write(QByteArray(ZRINI::cMaxFileBytes, ';'));
        vFile.close();
        try {
            ZRINI::zrGetString(cEtc, QStringLiteral("Title"), cConfig, QString());
            QFAIL("no error");
        } catch (const ZRFileError &vError) {
            QCOMPARE(vError.path(), vPath);
            QVERIFY2(vError.message().contains(QStringLiteral("larger than 1024 KiB")), qPrintable(vError.message()));
        }
        // A write must not replace the refused file with one that lost its content.
        QVERIFY_THROWS_EXCEPTION(ZRFileError, ZRINI::zrSetString(cEtc, QStringLiteral("Title"), cConfig, QString()));
        QCOMPARE(QFileInfo(vPath).size(), qint64(17) + ZRINI::cMaxFileBytes);
    }

    void crashBeforeTheRenameKeepsTheOldFile()
    {
        ZRTestStation vStation;
        ZRINI::zrSetString(cEtc, QStringLiteral("Branch"), cConfig, QStringLiteral("Nord"));
        const QString vBefore = vStation.zrReadText(QStringLiteral("data/CONFIG.ini"));
        const pid_t vChild = fork();
        QVERIFY(vChild >= 0);
        if (vChild == 0) {
            ZRINI::zrSetBeforeReplace(&zrCrash);
            ZRINI::zrSetString(cEtc, QStringLiteral("Branch"), cConfig, QString(5000, QLatin1Char('x')));
            _exit(1);
        }
        int vStatus = -1;
        QCOMPARE(waitpid(vChild, &vStatus, 0), vChild);
        QVERIFY(WIFEXITED(vStatus) && WEXITSTATUS(vStatus) == 0);
        QCOMPARE(vStation.zrReadText(QStringLiteral("data/CONFIG.ini")), vBefore);
        // The next write is not disturbed by what the crash left behind.
        ZRINI::zrSetString(cEtc, QStringLiteral("Branch"), cConfig, QStringLiteral("Süd"));
        QCOMPARE(ZRINI::zrGetString(cEtc, QStringLiteral("Branch"), cConfig, QString()), QStringLiteral("Süd"));
    }

    void memoryFilesSaveWhenReleased()
    {
        ZRTestStation vStation;
        vStation.zrWriteText(QStringLiteral("data/LANGUAGE.ini"),
                             QStringLiteral("[Deutsch]\nExit=Beenden\nSave=Speichern\n"));
        {
            const auto vIni = ZRINI::zrLanguageIni();
            const QList<std::pair<QString, QString>> vEntries =
                vIni->zrDocument().zrSectionValues(QStringLiteral("deutsch"));
            QCOMPARE(vEntries.size(), 2);
            QCOMPARE(vEntries.at(1).second, QStringLiteral("Speichern"));
            vIni->zrWriteString(QStringLiteral("Deutsch"), QStringLiteral("Close"), QStringLiteral("Schließen"));
            QCOMPARE(ZRINI::zrGetString(QStringLiteral("Deutsch"), QStringLiteral("Close"), QStringLiteral("LANGUAGE"),
                                        QString()),
                     QString());
        }
        QCOMPARE(ZRINI::zrGetString(QStringLiteral("Deutsch"), QStringLiteral("Close"), QStringLiteral("LANGUAGE"),
                                    QString()),
                 QStringLiteral("Schließen"));
    }
};

QTEST_GUILESS_MAIN(tst_Ini)
#include "tst_ini.moc"
