#include "fixtures/ZRTestUserConfig.h"
#include "platform/ZRUserStore.h"
#include "settings/ZRREG.h"

#include <QFile>
#include <QtTest>

namespace {
const QString &cPath = ZRREG::cVDNRegPath;
}

class tst_Reg : public QObject
{
    Q_OBJECT

private slots:
    void init() { FConfig = std::make_unique<ZRTestUserConfig>(); }
    void cleanup() { FConfig.reset(); }

    void keepsTheKeyPath()
    {
        QCOMPARE(cPath, QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\VDN"));
        ZRREG::zrSetString(QStringLiteral("dvc"), QStringLiteral("2"), cPath);
        QVERIFY(QFile::exists(FConfig->zrFile(QStringLiteral("SOFTWARE/Microsoft/Windows/VDN.conf"))));
        QCOMPARE(ZRREG::zrGetString(QStringLiteral("dvc"), QStringLiteral("1"), cPath), QStringLiteral("2"));
    }

    void blankOrMissingValues_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("blank, default") << true << QStringLiteral("   ") << QStringLiteral("1") << QStringLiteral("1")
                                        << QStringLiteral("1");
        QTest::newRow("blank, no default")
            << true << QStringLiteral("   ") << QString() << QStringLiteral("   ") << QStringLiteral("   ");
        QTest::newRow("missing, default")
            << false << QString() << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("missing, no default") << false << QString() << QString() << QString() << QString();
        QTest::newRow("set, untrimmed") << true << QStringLiteral(" 2 ") << QStringLiteral("1") << QStringLiteral(" 2 ")
                                        << QStringLiteral(" 2 ");
    }
    void blankOrMissingValues()
    {
        QFETCH(bool, present);
        QFETCH(QString, stored);
        QFETCH(QString, defaultText);
        QFETCH(QString, result);
        QFETCH(QString, after);
        ZRREG::zrSetString(QStringLiteral("other"), QStringLiteral("x"), cPath);
        if (present)
            ZRREG::zrSetString(QStringLiteral("vbm"), stored, cPath);
        QCOMPARE(ZRREG::zrGetString(QStringLiteral("vbm"), defaultText, cPath), result);
        QCOMPARE(ZRUserStore::zrReadString(cPath, QStringLiteral("vbm")), after);
    }

    void missingKeyIsCreatedWithTheDefault_data()
    {
        QTest::addColumn<QString>("defaultText");
        QTest::newRow("default") << QStringLiteral("1");
        QTest::newRow("empty") << QString();
    }
    void missingKeyIsCreatedWithTheDefault()
    {
        QFETCH(QString, defaultText);
        QVERIFY(!ZRUserStore::zrKeyExists(cPath));
        QCOMPARE(ZRREG::zrGetString(QStringLiteral("umv"), defaultText, cPath), defaultText);
        QVERIFY(ZRUserStore::zrKeyExists(cPath));
        const QSettings vKey(ZRUserStore::zrLocation(cPath), QSettings::NativeFormat);
        QVERIFY(vKey.contains(QStringLiteral("umv")));
        QCOMPARE(vKey.value(QStringLiteral("umv")).toString(), defaultText);
    }

    void noRightsAnswersTheDefault()
    {
        FConfig->zrBlock();
        ZRREG::zrSetString(QStringLiteral("dvc"), QStringLiteral("2"), cPath);
        QCOMPARE(ZRREG::zrGetString(QStringLiteral("dvc"), QStringLiteral("1"), cPath), QStringLiteral("1"));
    }

private:
    std::unique_ptr<ZRTestUserConfig> FConfig;
};

QTEST_GUILESS_MAIN(tst_Reg)
#include "tst_reg.moc"
