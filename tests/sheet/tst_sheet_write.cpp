#include "ZRSheetFixtures.h"
#include "common/ZRException.h"
#include "common/ZRStationFolder.h"
#include "sheet/ZRSheetExport.h"
#include "sheet/ZRSheetReader.h"
#include "sheet/ZRXlsWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace ZRSheetFixtures;

class tst_sheet_write : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FDir.isValid()); }
    void opensInSpreadsheetProgram();
    void refused_data();
    void refused();
    void exportFileName_data();
    void exportFileName();

private:
    QTemporaryDir FDir;
};

// The file must open in a real spreadsheet program and show every cell as written, across the
// record boundaries of a long string table.
void tst_sheet_write::opensInSpreadsheetProgram()
{
    const QStringList vCaptions{QStringLiteral("CHIP ID"), QStringLiteral("KEY CODE"), QStringLiteral("NAME"),
                                QStringLiteral("MAP BELL LEFT")};
    QList<QVariantList> vRows{
        {QStringLiteral("1A2B3C"), 1, QStringLiteral("병동 A, \"창가\""), 10.5},
        {QStringLiteral("000123"), 1024, QString(), -3},
        {QStringLiteral("FFFFFF"), 25, QString(10000, QLatin1Char('L')), 0},
    };
    for (int i = 0; i < 3000; ++i)
        vRows.append({QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), i,
                      QStringLiteral("room %1 bed %2 · 호실").arg(i).arg(i % 4), i / 4.0});
    const QString vXls = FDir.filePath(QStringLiteral("list.xls"));
    ZRXlsWriter::zrWriteXlsTable(vXls, vCaptions, vRows, QStringLiteral("Bell"));

    const QString vCsv = FDir.filePath(QStringLiteral("list.csv"));
    QVERIFY(zrConvert(vXls, vCsv));
    for (const QString &vFile : {vCsv, vXls}) {
        const ZRSheet vSheet = zrReadSheet(vFile);
        QCOMPARE(vSheet.zrRowCount(), vRows.size() + 1);
        QCOMPARE(vSheet.zrColumnCount(), vCaptions.size());
        for (int vColumn = 0; vColumn < vCaptions.size(); ++vColumn)
            QCOMPARE(vSheet.zrText(0, vColumn), vCaptions.at(vColumn));
        for (int vRow = 0; vRow < vRows.size(); ++vRow) {
            for (int vColumn = 0; vColumn < vCaptions.size(); ++vColumn) {
                const QVariant vValue = vRows.at(vRow).at(vColumn);
                const QString vExpected = vValue.typeId() == QMetaType::QString
                                              ? vValue.toString()
                                              : QString::number(vValue.toDouble(), 'g', 15);
                QCOMPARE(vSheet.zrText(vRow + 1, vColumn), vExpected);
            }
        }
    }
}

void tst_sheet_write::refused_data()
{
    QTest::addColumn<QString>("aFile");
    QTest::addColumn<int>("aRows");
    QTest::addColumn<QString>("aCause");
    QTest::newRow("too many rows") << "long.xls" << 65536
                                   << "an .xls sheet holds at most 65536 rows, this one has 65537";
    QTest::newRow("no such folder") << "missing/list.xls" << 1 << "Cannot write the spreadsheet";
}

void tst_sheet_write::refused()
{
    QFETCH(QString, aFile);
    QFETCH(int, aRows);
    QFETCH(QString, aCause);
    const QList<QVariantList> vRows(aRows, QVariantList{QStringLiteral("1A2B3C")});
    const QString vFile = FDir.filePath(aFile);
    try {
        ZRXlsWriter::zrWriteXlsTable(vFile, {QStringLiteral("CHIP ID")}, vRows);
        QFAIL("written");
    } catch (const ZRError &vError) {
        QVERIFY2(vError.message().startsWith(QStringLiteral("Cannot write the spreadsheet \"%1\": ").arg(vFile)),
                 qPrintable(vError.message()));
        QVERIFY2(vError.message().contains(aCause), qPrintable(vError.message()));
    }
    QVERIFY(!QFile::exists(vFile));
}

void tst_sheet_write::exportFileName_data()
{
    QTest::addColumn<QString>("aGrid");
    QTest::addColumn<QString>("aName");
    QTest::newRow("bell grid") << "dgrd_Bell"
                               << "Bell_261231084507.xls";
    QTest::newRow("statistics grid") << "dgrd_Statistics01"
                                     << "Statistics01_261231084507.xls";
}

void tst_sheet_write::exportFileName()
{
    QFETCH(QString, aGrid);
    QFETCH(QString, aName);
    QTemporaryDir vHome;
    ZRStationFolder::zrSetPath(vHome.path());
    const QDateTime vNow(QDate(2026, 12, 31), QTime(8, 45, 7, 900));
    const QString vFile = ZRSheetExport::zrExportFileName(aGrid, vNow);
    QCOMPARE(vFile, vHome.filePath(QStringLiteral("file/") + aName));
    QVERIFY(QDir(vHome.filePath(QStringLiteral("file"))).exists());
    // The same second names the same file: the later export replaces the earlier one.
    QCOMPARE(ZRSheetExport::zrExportFileName(aGrid, vNow.addMSecs(50)), vFile);
}

QTEST_GUILESS_MAIN(tst_sheet_write)
#include "tst_sheet_write.moc"
