#include "ZRSheetFixtures.h"
#include "common/ZRException.h"
#include "sheet/ZRGsf.h"
#include "sheet/ZRSheetReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace ZRSheetFixtures;

class tst_sheet_read : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void refused_data();
    void refused();
    void xlsxParts();
    void odsRepeats();
    void csvText_data();
    void csvText();
    void progress();
    void craftedFiles_data();
    void craftedFiles();

private:
    QString zrPath(const QString &aName) const { return FDir.filePath(aName); }
    void zrWriteFile(const QString &aFileName, const QByteArray &aBytes) const;
    QString zrReadError(const QString &aFileName) const;

    QTemporaryDir FDir;
};

void tst_sheet_read::zrWriteFile(const QString &aFileName, const QByteArray &aBytes) const
{
    QFile vFile(aFileName);
    QVERIFY(vFile.open(QIODevice::WriteOnly));
    vFile.write(aBytes);
}

QString tst_sheet_read::zrReadError(const QString &aFileName) const
{
    try {
        zrReadSheet(aFileName);
    } catch (const ZRError &vError) {
        return vError.message();
    }
    return QString();
}

// One table, made into each format by a real spreadsheet program: merged header cells, a header
// with a trailing blank, text with commas, quotes and Hangul, numbers and formulas.
void tst_sheet_read::initTestCase()
{
    QVERIFY(FDir.isValid());
    zrWriteGnumeric(zrPath(QStringLiteral("table.gnumeric")),
                    {
                        {0, 0, QStringLiteral("GROUP")},
                        {0, 2, QStringLiteral("CHIP ID ")},
                        {0, 3, QStringLiteral("MAP INDEX")},
                        {0, 4, QStringLiteral("CALC")},
                        {1, 0, QStringLiteral("2F")},
                        {1, 1, QStringLiteral("병동 A, \"x\"")},
                        {1, 2, QStringLiteral("001A2B")},
                        {1, 3, 12.0},
                        {1, 4, QStringLiteral("=D2*2")},
                        {2, 1, QStringLiteral("a;b")},
                        {2, 2, QStringLiteral("123456")},
                        {2, 3, 1.5},
                        {2, 4, QStringLiteral("=D3+1")},
                    },
                    {QStringLiteral("A1:B1")});
    for (const char *vFormat : {"xlsx", "ods", "xls", "csv"}) {
        const QString vTarget = zrPath(QStringLiteral("table.") + QLatin1String(vFormat));
        QVERIFY2(zrConvert(zrPath(QStringLiteral("table.gnumeric")), vTarget), vFormat);
    }
    QVERIFY(QFile::copy(zrPath(QStringLiteral("table.xlsx")), zrPath(QStringLiteral("xlsx-named.csv"))));
    QVERIFY(QFile::copy(zrPath(QStringLiteral("table.xls")), zrPath(QStringLiteral("xls-named.xlsx"))));
    // From here on the readers must do with bounded memory (the .xls reader's child with less).
    const rlimit vMemory{rlim_t(2) << 30, rlim_t(2) << 30};
    QCOMPARE(setrlimit(RLIMIT_AS, &vMemory), 0);
}

void tst_sheet_read::formats_data()
{
    QTest::addColumn<QString>("aFile");
    for (const char *vFile : {"table.xlsx", "table.ods", "table.xls", "table.csv", "xlsx-named.csv", "xls-named.xlsx"})
        QTest::newRow(vFile) << QString::fromLatin1(vFile);
}

void tst_sheet_read::formats()
{
    QFETCH(QString, aFile);
    const ZRSheet vSheet = zrReadSheet(zrPath(aFile));
    QCOMPARE(vSheet.zrRowCount(), 3);
    QCOMPARE(vSheet.zrColumnCount(), 5);
    const QList<QStringList> vExpected{
        {QStringLiteral("GROUP"), QString(), QStringLiteral("CHIP ID "), QStringLiteral("MAP INDEX"),
         QStringLiteral("CALC")},
        {QStringLiteral("2F"), QStringLiteral("병동 A, \"x\""), QStringLiteral("001A2B"), QStringLiteral("12"),
         QStringLiteral("24")},
        {QString(), QStringLiteral("a;b"), QStringLiteral("123456"), QStringLiteral("1.5"), QStringLiteral("2.5")},
    };
    for (int vRow = 0; vRow < vExpected.size(); ++vRow) {
        for (int vColumn = 0; vColumn < vExpected.at(vRow).size(); ++vColumn)
            QCOMPARE(vSheet.zrText(vRow, vColumn), vExpected.at(vRow).at(vColumn));
    }
}

void tst_sheet_read::refused_data()
{
    QTest::addColumn<QString>("aKind");
    QTest::addColumn<QString>("aCause");
    QTest::newRow("missing") << "missing"
                             << "the file does not exist";
    QTest::newRow("empty") << "empty"
                           << "the file is empty";
    QTest::newRow("truncated xlsx") << "truncated"
                                    << "the file is damaged or truncated";
    QTest::newRow("zip without workbook") << "plainzip"
                                          << "a zip archive that holds no workbook";
    QTest::newRow("binary") << "binary"
                            << "not a spreadsheet file";
    QTest::newRow("latin-1 text") << "latin1"
                                  << "a text file that is not UTF-8";
    QTest::newRow("password-protected xlsx") << "encrypted"
                                             << "the workbook is password-protected";
    QTest::newRow("zip with a password") << "zippassword"
                                         << "the workbook is password-protected";
    QTest::newRow("zip bomb") << "bomb"
                              << "refused as a possible zip bomb";
    QTest::newRow("OLE2 without workbook") << "ole2"
                                           << "an OLE2 document that holds no workbook";
    QTest::newRow("cell outside a sheet") << "farcell"
                                          << "the cell reference XFE1 lies outside a sheet";
    QTest::newRow("missing shared string") << "sharedindex"
                                           << "a shared string that does not exist";
    QTest::newRow("malformed sheet") << "malformed"
                                     << "is not well-formed";
    QTest::newRow("open quote") << "openquote"
                                << "a quoted field is not closed";
    QTest::newRow("repeated values past the edge") << "odswide"
                                                   << "the sheet is wider than 16384 columns";
}

void tst_sheet_read::refused()
{
    QFETCH(QString, aKind);
    QFETCH(QString, aCause);
    const QString vFile = zrPath(aKind + QStringLiteral(".xlsx"));
    if (aKind == QLatin1String("empty")) {
        zrWriteFile(vFile, QByteArray());
    } else if (aKind == QLatin1String("truncated")) {
        QFile vWhole(zrPath(QStringLiteral("table.xlsx")));
        QVERIFY(vWhole.open(QIODevice::ReadOnly));
        zrWriteFile(vFile, vWhole.read(vWhole.size() / 2));
    } else if (aKind == QLatin1String("plainzip")) {
        zrWriteZip(vFile, {{QStringLiteral("hello.txt"), "hello"}});
    } else if (aKind == QLatin1String("binary")) {
        zrWriteFile(vFile, QByteArray("\x7F"
                                      "ELF\x02\x01\x01\0\0\0",
                                      10));
    } else if (aKind == QLatin1String("latin1")) {
        zrWriteFile(vFile, "CHIP ID;caf\xE9\n");
    } else if (aKind == QLatin1String("encrypted")) {
        // How an office program stores a workbook behind a password.
        ZRGsf::zrWriteOle2(vFile, QStringLiteral("EncryptedPackage"), QByteArray(5000, '\x5A'));
    } else if (aKind == QLatin1String("zippassword")) {
        zrWriteZip(vFile, zrXlsxParts(QStringLiteral("<row/>")), "secret");
    } else if (aKind == QLatin1String("bomb")) {
        zrWriteZipBomb(vFile, QStringLiteral("xl/worksheets/sheet1.xml"), 300ll * 1024 * 1024);
    } else if (aKind == QLatin1String("ole2")) {
        ZRGsf::zrWriteOle2(vFile, QStringLiteral("WordDocument"), QByteArray(5000, '\0'));
    } else if (aKind == QLatin1String("farcell")) {
        zrWriteZip(vFile, zrXlsxParts(QStringLiteral("<row><c r=\"XFE1\"><v>1</v></c></row>")));
    } else if (aKind == QLatin1String("sharedindex")) {
        zrWriteZip(vFile, zrXlsxParts(QStringLiteral("<row><c r=\"A1\" t=\"s\"><v>5</v></c></row>")));
    } else if (aKind == QLatin1String("malformed")) {
        zrWriteZip(vFile, zrXlsxParts(QStringLiteral("<row><c r=\"A1\"><v>1</c></row>")));
    } else if (aKind == QLatin1String("openquote")) {
        zrWriteFile(vFile, "CHIP ID,\"open\n1A2B3C,1\n");
    } else if (aKind == QLatin1String("odswide")) {
        zrWriteZip(vFile, zrOdsParts(QStringLiteral("<table:table-row><table:table-cell office:value-type=\"string\" "
                                                    "table:number-columns-repeated=\"20000\"><text:p>x</text:p>"
                                                    "</table:table-cell></table:table-row>")));
    }
    const QString vMessage = zrReadError(vFile);
    QVERIFY2(vMessage.startsWith(QStringLiteral("Cannot read the spreadsheet \"%1\": ").arg(vFile)),
             qPrintable(vMessage));
    QVERIFY2(vMessage.contains(aCause), qPrintable(vMessage));
}

// Parts as other programs write them: shared rich text with phonetic runs, inline strings, truth
// values, errors, cells without references, formula text, a sheet named through relationships.
void tst_sheet_read::xlsxParts()
{
    const QString vFile = zrPath(QStringLiteral("parts.xlsx"));
    zrWriteZip(vFile,
               zrXlsxParts(QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                          "<c r=\"B1\" t=\"inlineStr\"><is><t>in</t><r><t>line</t></r></is></c>"
                                          "<c t=\"b\"><v>1</v></c><c t=\"e\"><v>#DIV/0!</v></c></row>"
                                          "<row><c><v>1e3</v></c><c r=\"C2\" t=\"str\"><f>A1</f><v>text</v></c></row>"
                                          "<row r=\"5\"><c r=\"B5\"><v>-0.25</v></c></row>"),
                           QStringLiteral("<si><r><t>ri</t></r><r><t>ch</t></r><rPh><t>PH</t></rPh></si>")));
    const ZRSheet vSheet = zrReadSheet(vFile);
    QCOMPARE(vSheet.zrRowCount(), 5);
    QCOMPARE(vSheet.zrColumnCount(), 4);
    QCOMPARE(vSheet.zrText(0, 0), QStringLiteral("rich"));
    QCOMPARE(vSheet.zrText(0, 1), QStringLiteral("inline"));
    QCOMPARE(vSheet.zrText(0, 2), QStringLiteral("True"));
    QCOMPARE(vSheet.zrText(0, 3), QStringLiteral("#DIV/0!"));
    QCOMPARE(vSheet.zrText(1, 0), QStringLiteral("1000"));
    QCOMPARE(vSheet.zrText(1, 2), QStringLiteral("text"));
    QCOMPARE(vSheet.zrText(4, 1), QStringLiteral("-0.25"));
    QCOMPARE(vSheet.zrCellCount(), 7);
}

// Repeated rows and cells as office programs write them, blank ones up to the sheet's edge.
void tst_sheet_read::odsRepeats()
{
    const QString vFile = zrPath(QStringLiteral("repeats.ods"));
    zrWriteZip(vFile, zrOdsParts(QStringLiteral(
                          "<table:table-row table:number-rows-repeated=\"2\">"
                          "<table:table-cell office:value-type=\"string\" table:number-columns-repeated=\"2\">"
                          "<text:p>a<text:s text:c=\"2\"/>b</text:p><text:p>c</text:p></table:table-cell>"
                          "<table:table-cell table:number-columns-repeated=\"3\"/>"
                          "<table:table-cell office:value-type=\"float\" office:value=\"1024\"><text:p>1,024</text:p>"
                          "</table:table-cell></table:table-row>"
                          "<table:table-row table:number-rows-repeated=\"1048570\">"
                          "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>")));
    const ZRSheet vSheet = zrReadSheet(vFile);
    QCOMPARE(vSheet.zrRowCount(), 2);
    QCOMPARE(vSheet.zrColumnCount(), 6);
    for (int vRow = 0; vRow < 2; ++vRow) {
        QCOMPARE(vSheet.zrText(vRow, 0), QStringLiteral("a  b\nc"));
        QCOMPARE(vSheet.zrText(vRow, 1), QStringLiteral("a  b\nc"));
        QCOMPARE(vSheet.zrText(vRow, 2), QString());
        QCOMPARE(vSheet.zrText(vRow, 5), QStringLiteral("1024"));
    }
}

void tst_sheet_read::csvText_data()
{
    QTest::addColumn<QByteArray>("aText");
    QTest::addColumn<int>("aRows");
    QTest::addColumn<int>("aColumns");
    QTest::addColumn<int>("aRow");
    QTest::addColumn<int>("aColumn");
    QTest::addColumn<QString>("aValue");
    QTest::newRow("semicolons") << QByteArray("CHIP ID;MAP INDEX\r\n1A2B3C;\"1,024\"\r\n") << 2 << 2 << 1 << 1
                                << "1,024";
    QTest::newRow("line break in quotes") << QByteArray("a,\"b\nc\",d\n") << 1 << 3 << 0 << 1 << "b\nc";
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "CHIP ID,x")
                                     << 1 << 2 << 0 << 0 << "CHIP ID";
    QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",2") << 1 << 2 << 0 << 0 << "say \"hi\"";
    QTest::newRow("blank line") << QByteArray("a\n\nb\n") << 3 << 1 << 2 << 0 << "b";
    QTest::newRow("Hangul") << QByteArray("이름,호실\n간호사,101\n") << 2 << 2 << 1 << 0 << "간호사";
}

void tst_sheet_read::csvText()
{
    QFETCH(QByteArray, aText);
    QFETCH(int, aRows);
    QFETCH(int, aColumns);
    QFETCH(int, aRow);
    QFETCH(int, aColumn);
    QFETCH(QString, aValue);
    const QString vFile = zrPath(QStringLiteral("text.csv"));
    zrWriteFile(vFile, aText);
    const ZRSheet vSheet = zrReadSheet(vFile);
    QCOMPARE(vSheet.zrRowCount(), aRows);
    QCOMPARE(vSheet.zrColumnCount(), aColumns);
    QCOMPARE(vSheet.zrText(aRow, aColumn), aValue);
}

void tst_sheet_read::progress()
{
    QByteArray vText("CHIP ID,KEY CODE\n");
    for (int i = 0; i < 20000; ++i)
        vText += QByteArray::number(i, 16).rightJustified(6, '0') + ",1\n";
    const QString vFile = zrPath(QStringLiteral("long.csv"));
    zrWriteFile(vFile, vText);
    QList<int> vSeen;
    zrReadSheet(vFile, [&](int aPercent) { vSeen << aPercent; });
    QVERIFY(vSeen.size() > 10);
    QVERIFY(std::is_sorted(vSeen.begin(), vSeen.end()));
    QCOMPARE(vSeen.last(), 100);
}

void tst_sheet_read::craftedFiles_data()
{
    QTest::addColumn<int>("aIndex");
    QTest::addColumn<QString>("aCause");
    const QList<ZRCraftedFile> vFiles = zrCraftedFiles(ZRGsf::zrWriteOle2);
    for (int i = 0; i < vFiles.size(); ++i)
        QTest::newRow(qPrintable(vFiles.at(i).Name)) << i << vFiles.at(i).Cause;
}

// Each refused with its cause, in the memory the whole test is held to (initTestCase); an .xls
// that FreeXL takes as a sheet may come back as one, within the sheet's limits.
void tst_sheet_read::craftedFiles()
{
    QFETCH(int, aIndex);
    QFETCH(QString, aCause);
    const ZRCraftedFile vCrafted = zrCraftedFiles(ZRGsf::zrWriteOle2).at(aIndex);
    const QString vFile = zrPath(vCrafted.Name);
    vCrafted.Write(vFile);
    QVERIFY(QFileInfo(vFile).size() < 200 * 1024);
    try {
        const ZRSheet vSheet = zrReadSheet(vFile);
        QVERIFY2(aCause.isEmpty(), "read as a sheet");
        QVERIFY(vSheet.zrTextChars() <= ZRSheetLimits::zrMaxTextChars);
    } catch (const ZRError &vError) {
        QVERIFY2(vError.message().startsWith(QStringLiteral("Cannot read the spreadsheet \"%1\": ").arg(vFile)),
                 qPrintable(vError.message()));
        QVERIFY2(vError.message().contains(aCause), qPrintable(vError.message()));
    }
    QFile::remove(vFile);
}

QTEST_GUILESS_MAIN(tst_sheet_read)
#include "tst_sheet_read.moc"
