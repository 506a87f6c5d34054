#include "common/ZRException.h"
#include "fixtures/ZRTestClock.h"
#include "integration/VDN.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString cKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString cVector = QStringLiteral("fedcba9876543210");

template <typename F> QString zrErrorOf(F aCall)
{
    try {
        aCall();
    } catch (const VDNException &e) {
        return e.message();
    }
    return QString();
}
} // namespace

class tst_VDN : public QObject
{
    Q_OBJECT

private slots:
    void verifyPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QString>("result");
        QTest::newRow("8 equal") << "abcdefgh"
                                 << "abcdefgh"
                                 << "";
        QTest::newRow("8 equal after trim") << "  abcdefgh "
                                            << "abcdefgh"
                                            << "";
        QTest::newRow("7 equal") << "abcdefg"
                                 << "abcdefg"
                                 << "password length must longer than 8";
        QTest::newRow("verify short") << "abcdefgh"
                                      << "abc"
                                      << "password length must longer than 8";
        QTest::newRow("different") << "abcdefgh"
                                   << "abcdefgi"
                                   << "verify password failed";
    }
    void verifyPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, verify);
        QFETCH(QString, result);
        QCOMPARE(VDN::vdnVerifyPassword(password, verify), result);
    }

    void zeroPrefix_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("result");
        QTest::newRow("7 to 3") << "7" << 3 << "007";
        QTest::newRow("exact") << "123" << 3 << "123";
        QTest::newRow("longer keeps last") << "12345" << 3 << "345";
        QTest::newRow("padding limited to 20") << "1" << 25 << QString(20, QLatin1Char('0')) + "1";
    }
    void zeroPrefix()
    {
        QFETCH(QString, number);
        QFETCH(int, length);
        QFETCH(QString, result);
        QCOMPARE(VDN::vdnStringZeroPrifixNumber(number, length), result);
    }

    void repeatAndGuid()
    {
        QCOMPARE(VDN::vdnStringRepeat(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
        QCOMPARE(VDN::vdnStringRepeat(QStringLiteral("ab"), 0), QStringLiteral("ab"));
        ZRTestClock vClock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 12)));
        QCOMPARE(VDN::vdnGUID(), QStringLiteral("240506070809012"));
    }

    void checkTimes()
    {
        QCOMPARE(zrErrorOf([] { VDN::vdnCheckStrIsHHMMSS(QStringLiteral("07:30:00")); }), QString());
        QCOMPARE(zrErrorOf([] { VDN::vdnCheckStrIsHHMMSS(QStringLiteral("7:30:00")); }),
                 QStringLiteral("VDNException\r'7:30:00' is not a valid time"));
        QCOMPARE(zrErrorOf([] { VDN::vdnCheckStrIsHHMMSS(QStringLiteral("25:00:00")); }),
                 QStringLiteral("VDNException\r'25:00:00' is not a valid time"));
        QCOMPARE(zrErrorOf([] { VDN::vdnCheckHHMMSSBetween(QStringLiteral("08:00:00"), QStringLiteral("17:00:00")); }),
                 QString());
        QCOMPARE(zrErrorOf([] { VDN::vdnCheckHHMMSSBetween(QStringLiteral("18:00:00"), QStringLiteral("17:00:00")); }),
                 QStringLiteral("VDNException\r'18:00:00' is bigger than '17:00:00'"));
    }

    void randomStrings()
    {
        const QString vSet = QStringLiteral("ab");
        const QString vText = VDN::vdnStringRandom(4000, vSet);
        QCOMPARE(vText.size(), 4000);
        const auto vA = vText.count(QLatin1Char('a'));
        QCOMPARE(vA + vText.count(QLatin1Char('b')), 4000);
        QVERIFY(vA > 1700 && vA < 2300); // uniform within a wide margin
        QVERIFY(VDN::vdnStringRandom(0, QString()).isEmpty());
        QVERIFY(!zrErrorOf([] { VDN::vdnStringRandom(3, QString()); }).isEmpty());
    }

    void forceDirectorie()
    {
        QTemporaryDir vDir;
        const QString vDeep = vDir.filePath(QStringLiteral("a/b/c"));
        VDN::vdnForceDirectorie(vDeep);
        QVERIFY(QDir(vDeep).exists());
        VDN::vdnForceDirectorie(vDeep);
    }

    // Expected texts computed with "openssl enc -aes-256-cbc -base64" and the same key and vector.
    void encrypt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cipher");
        QTest::newRow("empty") << ""
                               << "BJiXSBVu/WANms7iJn3Mww==";
        QTest::newRow("cp1252 e acute") << QStringLiteral("Caf\u00e9 secret") << "B1wsJNlSZ9TgkZqGadd4ag==";
        QTest::newRow("one full block") << "user@example.com"
                                        << "GMVuyLy5dLyjfx91/JJDpQ/EtmW+1UEdTgjUhoyonus=";
    }
    void encrypt()
    {
        QFETCH(QString, text);
        QFETCH(QString, cipher);
        QCOMPARE(VDN::EncrypteAES(text, cKey, cVector), cipher);
        QCOMPARE(VDN::EncrypteAES(text, cKey, cVector), cipher);
    }

    void encryptRefusesWhatTheCodePageLacks()
    {
        QVERIFY(zrErrorOf([] {
                    VDN::EncrypteAES(QStringLiteral("\u4e2d"), cKey, cVector);
                }).startsWith(QStringLiteral("VDNException\r")));
        QVERIFY(!zrErrorOf([] { VDN::EncrypteAES(QStringLiteral("x"), QStringLiteral("short"), cVector); }).isEmpty());
        QCOMPARE(VDN::EncrypteAES(QString(), cKey, cVector).size(), 24);
    }
};

QTEST_GUILESS_MAIN(tst_VDN)
#include "tst_vdn.moc"
