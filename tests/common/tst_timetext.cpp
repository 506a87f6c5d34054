#include "common/ZRTimeText.h"
#include "fixtures/ZRTestClock.h"

#include <QtTest>

using namespace ZRTimeText;

class tst_TimeText : public QObject
{
    Q_OBJECT

private slots:
    void elapsed_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("59 s") << qint64(59) << "00:00:59";
        QTest::newRow("one hour") << qint64(3600) << "01:00:00";
        QTest::newRow("23:59:59") << qint64(86399) << "23:59:59";
        QTest::newRow("one day") << qint64(86400) << "1:00:00:00";
        QTest::newRow("1 day 2:03:04") << qint64(86400 + 2 * 3600 + 3 * 60 + 4) << "1:02:03:04";
        QTest::newRow("12 days") << qint64(12 * 86400 + 5) << "12:00:00:05";
    }
    void elapsed()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(zrElapsedText(seconds), text);
    }

    void roundTrip()
    {
        const QDateTime vTime(QDate(2021, 6, 18), QTime(16, 0, 22));
        QCOMPARE(zrFromDateTime(vTime), QStringLiteral("21-06-18 16:00:22"));
        QCOMPARE(zrToDateTime(QStringLiteral("21-06-18 16:00:22")), vTime);
    }

    void centuryOfNow()
    {
        ZRTestClock vClock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        QCOMPARE(zrToDateTime(QStringLiteral("00-02-29 12:00:00")).date(), QDate(2000, 2, 29));
        QCOMPARE(zrToDateTime(QStringLiteral("99-12-31 23:59:59")).date(), QDate(2099, 12, 31));
        QCOMPARE(zrNowText(), QStringLiteral("26-01-01 00:00:00"));
    }

    void invalid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("short") << "21-06-18 16:00";
        QTest::newRow("four-digit year") << "2021-06-18 16:00:22";
        QTest::newRow("month 13") << "21-13-18 16:00:22";
        QTest::newRow("hour 24") << "21-06-18 24:00:22";
        QTest::newRow("letters") << "2a-06-18 16:00:22";
        QTest::newRow("wrong separator") << "21/06/18 16:00:22";
    }
    void invalid()
    {
        QFETCH(QString, text);
        QVERIFY(!zrToDateTime(text).isValid());
    }

    void secondsBetween()
    {
        QCOMPARE(zrSecondsBetween(QStringLiteral("21-06-18 16:00:22"), QStringLiteral("21-06-18 16:05:00")), 278);
        QCOMPARE(zrSecondsBetween(QStringLiteral("21-06-18 16:05:00"), QStringLiteral("21-06-18 16:00:22")), 278);
        const QDateTime vFrom(QDate(2024, 1, 1), QTime(0, 0, 0, 0));
        QCOMPARE(zrSecondsBetween(vFrom, vFrom.addMSecs(1999)), 1);
        QCOMPARE(zrSecondsBetween(QStringLiteral("21-12-31 23:59:59"), QStringLiteral("22-01-01 00:00:01")), 2);
    }
};

QTEST_GUILESS_MAIN(tst_TimeText)
#include "tst_timetext.moc"
