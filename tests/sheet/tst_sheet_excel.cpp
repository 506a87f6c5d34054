#include "common/ZRException.h"
#include "sheet/ZRExcel.h"
#include "sheet/ZRSheetShown.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_sheet_excel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FDir.isValid()); }
    void readers_data();
    void readers();
    void shownNumbers_data();
    void shownNumbers();
    void sheetLocale_data();
    void sheetLocale();
    void fieldByName_data();
    void fieldByName();
    void navigation();
    void noSheet();
    void writeAndReadBack();

private:
    QString zrCsv(const QByteArray &aText);

    QTemporaryDir FDir;
    int FFiles = 0;
};

QString tst_sheet_excel::zrCsv(const QByteArray &aText)
{
    const QString vName = FDir.filePath(QStringLiteral("sheet%1.csv").arg(++FFiles));
    QFile vFile(vName);
    if (!vFile.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(vName));
    vFile.write(aText);
    return vName;
}

void tst_sheet_excel::readers_data()
{
    QTest::addColumn<QByteArray>("aCell");
    QTest::addColumn<QString>("aString");
    QTest::addColumn<qint64>("aInteger");
    QTest::addColumn<double>("aFloat");
    QTest::addColumn<QString>("aYorN");
    QTest::newRow("thousands comma") << QByteArray("\"1,024\"") << "1,024" << qint64(1024) << 1024.0 << "N";
    QTest::newRow("blanks around") << QByteArray(" 12 ") << "12" << qint64(12) << 12.0 << "N";
    QTest::newRow("negative") << QByteArray("-7") << "-7" << qint64(-7) << -7.0 << "N";
    QTest::newRow("decimal") << QByteArray("\"1,234.5\"") << "1,234.5" << qint64(0) << 1234.5 << "N";
    QTest::newRow("text") << QByteArray("abc") << "abc" << qint64(0) << 0.0 << "N";
    QTest::newRow("empty") << QByteArray("") << "" << qint64(0) << 0.0 << "N";
    QTest::newRow("True") << QByteArray("True") << "True" << qint64(0) << 0.0 << "Y";
    QTest::newRow("Y") << QByteArray("Y") << "Y" << qint64(0) << 0.0 << "Y";
    QTest::newRow("decimal comma") << QByteArray("\"0,5\"") << "0,5" << qint64(0) << 0.5 << "N";
    QTest::newRow("dotted thousands") << QByteArray("1.000.000") << "1.000.000" << qint64(1000000) << 1000000.0 << "N";
    QTest::newRow("blank thousands") << QByteArray("1 024") << "1 024" << qint64(1024) << 1024.0 << "N";
    QTest::newRow("two decimal points") << QByteArray("1.2.3") << "1.2.3" << qint64(0) << 0.0 << "N";
    QTest::newRow("lower-case y") << QByteArray("y") << "y" << qint64(0) << 0.0 << "N";
}

void tst_sheet_excel::readers()
{
    QFETCH(QByteArray, aCell);
    QFETCH(QString, aString);
    QFETCH(qint64, aInteger);
    QFETCH(double, aFloat);
    QFETCH(QString, aYorN);
    ZRExcel vExcel(1, 2);
    vExcel.xlsLoadFromFile(zrCsv("NAME,VALUE\nx," + aCell + "\n"));
    vExcel.xlsFirst();
    const auto vColumn = vExcel.xlsFieldByName(QStringLiteral("VALUE"), true);
    QCOMPARE(vColumn->AsString(), aString);
    QCOMPARE(vColumn->AsInteger(), aInteger);
    QCOMPARE(vColumn->AsFloat(), aFloat);
    QCOMPARE(vColumn->AsYorN(), aYorN);
}

void tst_sheet_excel::shownNumbers_data()
{
    QTest::addColumn<double>("aValue");
    QTest::addColumn<QString>("aCode");
    QTest::addColumn<QString>("aShown"); // "" where the code is not a number format
    QTest::newRow("leading zeros") << 1234.0 << "000000"
                                   << "001234";
    QTest::newRow("longer than the zeros") << 1234567.0 << "000000"
                                           << "1234567";
    QTest::newRow("two decimals") << 0.5 << "0.00"
                                  << "0.50";
    QTest::newRow("optional decimals") << 2.5 << "0.##"
                                       << "2.5";
    QTest::newRow("thousands") << 1234567.0 << "#,##0"
                               << "1,234,567";
    QTest::newRow("negative") << -12.0 << "000"
                              << "-012";
    QTest::newRow("negative section") << -12.0 << "0;(0)"
                                      << "";
    QTest::newRow("colour tag") << 7.0 << "[Red]00"
                                << "07";
    QTest::newRow("General") << 7.0 << "General"
                             << "";
    QTest::newRow("date") << 45000.0 << "yyyy-mm-dd"
                          << "";
    QTest::newRow("text") << 7.0 << "@"
                          << "";
}

void tst_sheet_excel::shownNumbers()
{
    QFETCH(double, aValue);
    QFETCH(QString, aCode);
    QFETCH(QString, aShown);
    QCOMPARE(ZRSheetShown::zrFormatNumber(aValue, aCode).value_or(QString()), aShown);
}

// A CSV separated by semicolons is read with decimal commas: "1,024" is then a little over one.
void tst_sheet_excel::sheetLocale_data()
{
    QTest::addColumn<QByteArray>("aCsv");
    QTest::addColumn<double>("aFloat");
    QTest::newRow("comma separated") << QByteArray("NAME,VALUE\nx,\"1,024\"\n") << 1024.0;
    QTest::newRow("semicolon separated") << QByteArray("NAME;VALUE\nx;1,024\n") << 1.024;
    QTest::newRow("semicolon separated, decimal point") << QByteArray("NAME;VALUE\nx;0.5\n") << 0.5;
}

void tst_sheet_excel::sheetLocale()
{
    QFETCH(QByteArray, aCsv);
    QFETCH(double, aFloat);
    ZRExcel vExcel(1, 2);
    vExcel.xlsLoadFromFile(zrCsv(aCsv));
    vExcel.xlsFirst();
    QCOMPARE(vExcel.xlsFieldByName(QStringLiteral("VALUE"), true)->AsFloat(), aFloat);
}

void tst_sheet_excel::fieldByName_data()
{
    QTest::addColumn<QByteArray>("aHeader");
    QTest::addColumn<int>("aColumn"); // 0: no such column
    QTest::newRow("exact") << QByteArray("GROUP,CHIP ID,KEY CODE") << 2;
    QTest::newRow("lower case does not match") << QByteArray("GROUP,chip id,KEY CODE") << 0;
    QTest::newRow("trailing blanks") << QByteArray("GROUP,CHIP ID  ,KEY CODE") << 2;
    QTest::newRow("first of two") << QByteArray("CHIP ID,CHIP ID") << 1;
    QTest::newRow("absent") << QByteArray("GROUP,KEY CODE") << 0;
}

void tst_sheet_excel::fieldByName()
{
    QFETCH(QByteArray, aHeader);
    QFETCH(int, aColumn);
    ZRExcel vExcel(1, 2);
    vExcel.xlsLoadFromFile(zrCsv(aHeader + "\n1,2,3\n"));
    const auto vFound = vExcel.xlsFieldByName(QStringLiteral("CHIP ID"), false);
    QCOMPARE(vFound ? vFound->zrColumnIndex() : 0, aColumn);
    try {
        vExcel.xlsFieldByName(QStringLiteral("CHIP ID"), true);
        QVERIFY(aColumn > 0);
    } catch (const ZRError &vError) {
        QCOMPARE(aColumn, 0);
        QCOMPARE(vError.message(), QStringLiteral("No Column By Name: CHIP ID"));
    }
}

void tst_sheet_excel::navigation()
{
    ZRExcel vExcel(1, 2);
    vExcel.xlsLoadFromFile(zrCsv("CHIP ID,KEY CODE\nA,1\nB,2\nC,3\n"));
    QCOMPARE(vExcel.xlsRecordCount(), 3);
    QCOMPARE(vExcel.xlsFieldCount(), 2);
    vExcel.xlsFirst();
    const auto vChip = vExcel.xlsFieldByName(QStringLiteral("CHIP ID"), true);
    QStringList vSeen;
    for (; !vExcel.xlsEof(); vExcel.xlsNext())
        vSeen << vChip->AsString();
    QCOMPARE(vSeen, QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(vExcel.xlsRowIndex(), 5);
    vExcel.xlsNext();
    QCOMPARE(vExcel.xlsRowIndex(), 5);
    for (int i = 0; i < 6; ++i)
        vExcel.xlsPrior();
    QCOMPARE(vExcel.xlsRowIndex(), 2);
    QCOMPARE(vExcel.xlsColIndex(), 0);
}

void tst_sheet_excel::noSheet()
{
    ZRExcel vExcel(1, 2);
    for (const auto &vMove : {&ZRExcel::xlsFirst, &ZRExcel::xlsNext, &ZRExcel::xlsPrior}) {
        try {
            (vExcel.*vMove)();
            QFAIL("moved without a sheet");
        } catch (const ZRError &vError) {
            QCOMPARE(vError.message(), QStringLiteral("No Sheet"));
        }
    }
}

void tst_sheet_excel::writeAndReadBack()
{
    ZRExcel vNew(QStringLiteral("Bell"));
    vNew.SetStringValue(1, 1, QStringLiteral("CHIP ID"));
    vNew.SetStringValue(1, 2, QStringLiteral("MAP INDEX"));
    vNew.SetStringValue(1, 3, QStringLiteral("MAP BELL LEFT"));
    vNew.SetStringValue(2, 1, QStringLiteral("1A2B3C"));
    vNew.SetIntegerValue(2, 2, 1024);
    vNew.SetFloatValue(2, 3, 12.25);
    const QString vFile = FDir.filePath(QStringLiteral("new.xls"));
    vNew.xlsSaveToFile(vFile);

    ZRExcel vRead(1, 2);
    vRead.xlsLoadFromFile(vFile);
    QCOMPARE(vRead.xlsRecordCount(), 1);
    QCOMPARE(vRead.GetStringValue(2, 1), QStringLiteral("1A2B3C"));
    QCOMPARE(vRead.GetIntegerValue(2, 2), qint64(1024));
    QCOMPARE(vRead.GetFloatValue(2, 3), 12.25);
    QCOMPARE(vRead.GetIntegerValue(2, 1), qint64(0));
}

QTEST_GUILESS_MAIN(tst_sheet_excel)
#include "tst_sheet_excel.moc"
