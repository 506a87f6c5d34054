#include "common/ZRColor.h"

#include <QtTest>

using namespace ZRColor;

class tst_Color : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::newRow("black") << "clBlack" << 0x000000;
        QTest::newRow("maroon") << "clMaroon" << 0x000080;
        QTest::newRow("red") << "clRed" << 0x0000FF;
        QTest::newRow("blue") << "clBlue" << 0xFF0000;
        QTest::newRow("white") << "clWhite" << 0xFFFFFF;
        QTest::newRow("gray") << "clGray" << 0x808080;
        QTest::newRow("green") << "clGreen" << 0x008000;
        QTest::newRow("money green") << "clMoneyGreen" << 0xC0DCC0;
        QTest::newRow("sky blue") << "clSkyBlue" << 0xF0CAA6;
        QTest::newRow("cream") << "clCream" << 0xF0FBFF;
        QTest::newRow("med gray") << "clMedGray" << 0xA4A0A0;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QCOMPARE(zrStringToColor(name), std::optional<ZRColorValue>(value));
        QCOMPARE(zrColorToString(value), name);
    }

    void hexAndDecimal()
    {
        QCOMPARE(zrStringToColor(QStringLiteral("$000098FF")), std::optional<ZRColorValue>(0x98FF));
        QCOMPARE(zrColorToString(0x98FF), QStringLiteral("$000098FF"));
        QCOMPARE(zrStringToColor(QStringLiteral("255")), std::optional<ZRColorValue>(clRed));
        QCOMPARE(zrColorToString(0x123456), QStringLiteral("$00123456"));
        QCOMPARE(zrStringToColor(QStringLiteral("clLtGray")), std::optional<ZRColorValue>(clSilver));
    }

    void notAColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown name") << "clPink";
        QTest::newRow("bare dollar") << "$";
        QTest::newRow("bad hex") << "$00GG00FF";
        QTest::newRow("too long hex") << "$0000000FF";
        QTest::newRow("words") << "red";
    }
    void notAColour()
    {
        QFETCH(QString, text);
        QVERIFY(!zrStringToColor(text).has_value());
    }

    void argbSwapsRedAndBlue()
    {
        QCOMPARE(zrColorToArgb(clRed), 0xFFFF0000u);
        QCOMPARE(zrColorToArgb(clBlue), 0xFF0000FFu);
        QCOMPARE(zrColorToArgb(0x98FF), 0xFFFF9800u);
    }
};

QTEST_GUILESS_MAIN(tst_Color)
#include "tst_color.moc"
