#include "ZRDevicesFixture.h"
#include "ZRSheetFixtures.h"

#include "devices/Tf_Bell.h"
#include "devices/ZRBellTab.h"
#include "sheet/ZRGsf.h"
#include "sheet/ZRSheetReader.h"
#include "store/ZRDataSet.h"
#include "ui/ZRTranslation.h"

#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <algorithm>

using namespace ZRSheetFixtures;

class tst_devices_sheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void init() { F = std::make_unique<ZRDevicesFixture>(); }
    void cleanup() { F.reset(); }

    void exportImportRoundTrip();
    void importRows_data();
    void importRows();
    void formatsImportAlike();
    void craftedFileLeavesTheScreenAsItWas_data();
    void craftedFileLeavesTheScreenAsItWas();
    void numericChipCellsShowTheirText_data();
    void numericChipCellsShowTheirText();
    void translatedStationImportsItsOwnExport_data();
    void translatedStationImportsItsOwnExport();

private:
    void zrClick(const char *aName)
    {
        auto *vButton = F->FScreen->findChild<QPushButton *>(QLatin1String(aName));
        QVERIFY2(vButton && vButton->isEnabled(), aName);
        QTest::mouseClick(vButton, Qt::LeftButton);
    }
    void zrImport(const QString &aFile)
    {
        F->FScreen->zrBellTab().zrSetImportFileChooser([aFile](QWidget *) { return aFile; });
        zrClick("btn_ImportBell");
    }
    // The captions of the columns an import needs, as the first row of a sheet.
    static QList<ZRFixtureCell> zrRequiredHeader()
    {
        const QStringList vCaptions{"CHIP ID",
                                    "KEY CODE",
                                    "GROUP",
                                    "RECEIVE",
                                    "RECEIVER DISPLAY",
                                    "PC DISPLAY(LocationNo.)",
                                    "PC DISPLAY(CodeNo.)",
                                    "COLOR",
                                    "SOUND"};
        QList<ZRFixtureCell> vCells;
        for (int vColumn = 0; vColumn < vCaptions.size(); ++vColumn)
            vCells.append({0, vColumn, vCaptions.at(vColumn)});
        return vCells;
    }
    // Every bell cleared and saved, then aFile imported into the empty list (not saved).
    void zrClearAndImport(const QString &aFile)
    {
        zrClick("btn_EditBell");
        auto *vGrid = F->FScreen->findChild<QTableView *>(QStringLiteral("dgrd_Bell"));
        vGrid->setCurrentIndex(vGrid->model()->index(0, 0));
        F->FNotifier.zrQueueAnswer({true, {}}); // the names and places of the cleared bells go
        zrClick("btn_ClearBell");
        zrClick("btn_SaveBell");
        QCOMPARE(F->zrStoredBells(), QStringList());
        zrClick("btn_EditBell");
        zrImport(aFile);
    }
    // The data set's rows as "CHIP|KEY16|KEY|TYPE|TYPESTR|PAIR|SEND|MAP|LEFT|TOP".
    QStringList zrRows() const
    {
        const ZRDataSet &vBells = F->FScreen->zrBellTab().zrBells();
        QStringList vRows;
        for (int vRow = 0; vRow < vBells.rowCount(); ++vRow) {
            QStringList vValues;
            for (const char *vField : {"BEL_CHIP", "BEL_KEY16", "BEL_KEY", "BEL_TYPE", "BEL_TYPESTR", "BEL_PAIRCODE",
                                       "BEL_SEND", "MAP_ZRID", "BEL_LEFT", "BEL_TOP"})
                vValues << vBells.zrValue(vRow, QLatin1String(vField)).toString().trimmed();
            vRows << vValues.join(QLatin1Char('|'));
        }
        return vRows;
    }
    QString zrWrite(const QString &aName, const QByteArray &aText) const
    {
        const QString vFile = F->FStation.zrFile(aName);
        QFile vOut(vFile);
        if (vOut.open(QIODevice::WriteOnly))
            vOut.write(aText);
        return vFile;
    }

    std::unique_ptr<ZRDevicesFixture> F;
};

void tst_devices_sheet::exportImportRoundTrip()
{
    ZRTestBellRow vRow;
    vRow.BEL_MAIN_DISPLAY = QStringLiteral("R101");
    vRow.BEL_PC_DISPLAY1 = QStringLiteral("병동 101");
    vRow.BEL_SOUND = QStringLiteral("call.wav");
    vRow.BEL_RECEIVE = QStringLiteral("O");
    vRow.BEL_SEND = QStringLiteral("O");
    vRow.BEL_COLOR = QStringLiteral("$00FF8000");
    F->zrAddBell(vRow);
    vRow.BEL_KEY = QStringLiteral("2");
    vRow.BEL_KEY16 = QStringLiteral("24");
    vRow.BEL_TYPE = QStringLiteral("2");
    vRow.BEL_PAIRCODE = QStringLiteral("1");
    vRow.BEL_SEND = QStringLiteral("X");
    F->zrAddBell(vRow);
    vRow.BEL_CHIP = QStringLiteral("9F9F9F");
    vRow.BEL_KEY = QStringLiteral("25");
    vRow.BEL_KEY16 = QStringLiteral("D8");
    vRow.BEL_TYPE = QStringLiteral("0");
    vRow.BEL_PAIRCODE = QStringLiteral(" ");
    F->zrAddBell(vRow);
    const QStringList vBefore = F->zrStoredBells();
    F->FSettings->SetGS_VisibleBellType(QStringLiteral("1"));
    F->FSettings->SetGS_VisibleBellManager(QStringLiteral("1"));
    Tf_Bell &vScreen = F->zrOpenScreen();
    QString vOpened;
    vScreen.zrBellTab().zrSetFileOpener([&vOpened](const QString &aFile) {
        vOpened = aFile;
        return true;
    });
    zrClick("btn_ExportBell");
    QVERIFY(QFileInfo::exists(vOpened));
    QVERIFY2(QFileInfo(vOpened).fileName().contains(QRegularExpression(QStringLiteral("^Bell_\\d{12}\\.xls$"))),
             qPrintable(vOpened));
    QCOMPARE(QFileInfo(vOpened).absolutePath(), F->FStation.zrFile(QStringLiteral("file")));

    // A spreadsheet program sees the grid: the shown columns, their captions, the cells.
    const QString vCsv = F->FStation.zrFile(QStringLiteral("export.csv"));
    QVERIFY(zrConvert(vOpened, vCsv));
    const ZRSheet vSheet = zrReadSheet(vCsv);
    auto *vGrid = vScreen.findChild<QTableView *>(QStringLiteral("dgrd_Bell"));
    QCOMPARE(vSheet.zrRowCount(), vGrid->model()->rowCount() + 1);
    int vSheetColumn = 0;
    for (int vColumn = 0; vColumn < vGrid->model()->columnCount(); ++vColumn) {
        if (vGrid->isColumnHidden(vColumn))
            continue;
        QCOMPARE(vSheet.zrText(0, vSheetColumn), vGrid->model()->headerData(vColumn, Qt::Horizontal).toString());
        for (int vRowIndex = 0; vRowIndex < vGrid->model()->rowCount(); ++vRowIndex)
            QCOMPARE(vSheet.zrText(vRowIndex + 1, vSheetColumn).trimmed(),
                     ZRSheet::zrValueText(vGrid->model()->index(vRowIndex, vColumn).data(Qt::EditRole)).trimmed());
        ++vSheetColumn;
    }
    QCOMPARE(vSheet.zrColumnCount(), vSheetColumn);

    // Into an empty list and saved: the same bells.
    zrClearAndImport(vOpened);
    QCOMPARE(vScreen.zrBellTab().zrBells().rowCount(), 3);
    zrClick("btn_SaveBell");
    QCOMPARE(F->zrStoredBells(), vBefore);
}

void tst_devices_sheet::importRows_data()
{
    QTest::addColumn<QByteArray>("aSheet");
    QTest::addColumn<QString>("aMessage");
    QTest::addColumn<QStringList>("aRows");
    const QByteArray vHead("CHIP ID,KEY CODE,GROUP,RECEIVE,RECEIVER DISPLAY,PC DISPLAY(LocationNo.),"
                           "PC DISPLAY(CodeNo.),COLOR,SOUND");
    QTest::newRow("types from key codes")
        << vHead + ",MAP INDEX\n5A5A5A,2,5A5A5A,O,R1,R1,,clRed,canceled.wav,"
                   "\"1,024\"\n5A5A5A,25,5A5A5A,O,R1,R1,,clRed,,7\n"
                   "5A5A5A,5,5A5A5A,X,R1,R1,,clRed,call.wav,\n"
        << QString()
        << QStringList{"1A2B3C|14|1|1|Call|1|X|0|0|0", "5A5A5A|24|2|2|PairCancel|1|X|1024|0|0",
                       "5A5A5A|D8|25|0|Repeater||X|7|0|0", "5A5A5A|38|5|1|Call|5|X|0|0|0"};
    QTest::newRow("existing bell edited in place")
        << vHead + ",TYPE,PAIR CODE,MANAGER SEND\n1A2B3C,1,WARD,O,R2,R2,,clBlue,call.wav,Call,1,O\n"
        << QString() << QStringList{"1A2B3C|14|1|1|Call|1|O|0|0|0"};
    QTest::newRow("repeater type text") << vHead + ",TYPE,PAIR CODE\n7B7B7B,25,7B7B7B,O,,,,clRed,,Repeater,\n"
                                        << QString()
                                        << QStringList{"1A2B3C|14|1|1|Call|1|X|0|0|0",
                                                       "7B7B7B|D8|25|0|Repeater||X|0|0|0"};
    const QStringList vUnchanged{"1A2B3C|14|1|1|Call|1|X|0|0|0"};
    QTest::newRow("same bell twice in one sheet")
        << vHead + "\n6C6C6C,1,A,O,R1,R1,,clRed,\n6D6D6D,1,A,O,R1,R1,,clRed,\n6c6c6c,1,B,O,R1,R1,,clRed,\n"
        << "The sheet holds the same bell twice: rows 2 and 4 (chip 6C6C6C, key 1)" << vUnchanged;
    QTest::newRow("lower-case header") << QByteArray("chip id,KEY CODE\n1A2B3C,1\n") << "No Column By Name: CHIP ID"
                                       << vUnchanged;
    QTest::newRow("unknown key number after a good row")
        << vHead + "\n6C6C6C,1,A,O,R1,R1,,clRed,\n6C6C6C,99,A,O,R1,R1,,clRed,\n6D6D6D,1,A,O,R1,R1,,clRed,\n"
        << "Row 3, column B \"KEY CODE\": GetZRValue: Not Found Key" << vUnchanged;
    QTest::newRow("unknown type") << vHead + ",TYPE,PAIR CODE\n6C6C6C,1,A,O,R1,R1,,clRed,,Bogus,1\n"
                                  << "Row 2, column J \"TYPE\": Unknown Bell Type \"Bogus\"" << vUnchanged;
    QTest::newRow("required column missing")
        << QByteArray("CHIP ID,KEY CODE,GROUP\n6C6C6C,1,A\n") << "No Column By Name: RECEIVE" << vUnchanged;
    // A chip typed as a number loses its leading zeros where the sheet keeps no shown text.
    QTest::newRow("chip id of four digits")
        << vHead + "\n6C6C6C,1,A,O,R1,R1,,clRed,\n1234,1,A,O,R1,R1,,clRed,\n"
        << "Row 3, column A \"CHIP ID\": \"1234\" is not a chip id (six hexadecimal digits)" << vUnchanged;
    QTest::newRow("lower-case chip id") << vHead + "\n6c6c6c,1,A,o,R1,R1,,clRed,\n"
                                        << QString()
                                        << QStringList{"1A2B3C|14|1|1|Call|1|X|0|0|0", "6C6C6C|14|1|1|Call|1|X|0|0|0"};
    QTest::newRow("group too long") << vHead + "\n6C6C6C,1,WARD 12,O,R1,R1,,clRed,\n"
                                    << "Row 2, column C \"GROUP\": \"WARD 12\" is longer than 6 characters"
                                    << vUnchanged;
    QTest::newRow("receive flag") << vHead + "\n6C6C6C,1,A,yes,R1,R1,,clRed,\n"
                                  << "Row 2, column D \"RECEIVE\": \"yes\" is neither O nor X" << vUnchanged;
    QTest::newRow("colour") << vHead + "\n6C6C6C,1,A,O,R1,R1,,reddish,\n"
                            << "Row 2, column H \"COLOR\": \"reddish\" is not a colour" << vUnchanged;
    const QByteArray vMapHead = vHead + ",MAP INDEX,MAP BELL LEFT,MAP BELL TOP";
    QTest::newRow("position outside the map")
        << vMapHead + "\n6C6C6C,1,A,O,R1,R1,,clRed,,7,0.5,1.25\n"
        << "Row 2, column L \"MAP BELL TOP\": \"1.25\" lies outside the map (0 to 1)" << vUnchanged;
    QTest::newRow("map index that is no number")
        << vMapHead + "\n6C6C6C,1,A,O,R1,R1,,clRed,,seven,0,0\n"
        << "Row 2, column J \"MAP INDEX\": \"seven\" is not a map index (a whole number)" << vUnchanged;
    // As a spreadsheet program writes CSV where the comma is the decimal separator.
    const QByteArray vGerman("CHIP ID;KEY CODE;GROUP;RECEIVE;RECEIVER DISPLAY;PC DISPLAY(LocationNo.);"
                             "PC DISPLAY(CodeNo.);COLOR;SOUND;MAP INDEX;MAP BELL LEFT;MAP BELL TOP\n"
                             "6C6C6C;1;A;O;R1;R1;;clRed;;1.000.000;0,5;0,25\n"
                             "6D6D6D;1;A;O;R1;R1;;clRed;;1.024;0,125;1\n");
    QTest::newRow("German decimal commas")
        << vGerman << QString()
        << QStringList{"1A2B3C|14|1|1|Call|1|X|0|0|0", "6C6C6C|14|1|1|Call|1|X|1000000|0.5|0.25",
                       "6D6D6D|14|1|1|Call|1|X|1024|0.125|1"};
    QTest::newRow("English decimal points")
        << vMapHead + "\n6C6C6C,1,A,O,R1,R1,,clRed,,\"1,000,000\",0.5,\"0,25\"\n"
        << QString() << QStringList{"1A2B3C|14|1|1|Call|1|X|0|0|0", "6C6C6C|14|1|1|Call|1|X|1000000|0.5|0.25"};
}

// Each row against the list holding one bell (1A2B3C key 1), the map columns shown.
void tst_devices_sheet::importRows()
{
    QFETCH(QByteArray, aSheet);
    QFETCH(QString, aMessage);
    QFETCH(QStringList, aRows);
    const qint64 vExisting = F->zrAddBell({});
    F->FSettings->SetGS_UseMapView(QStringLiteral("1"));
    Tf_Bell &vScreen = F->zrOpenScreen();
    zrClick("btn_EditBell");
    zrImport(zrWrite(QStringLiteral("bells.csv"), aSheet));
    const QStringList vShown = F->FNotifier.zrShowingMessages();
    QCOMPARE(vShown.isEmpty() ? QString() : vShown.last(), aMessage);
    QCOMPARE(zrRows(), aRows);
    QCOMPARE(vScreen.zrBellTab().zrBells().zrValue(0, QStringLiteral("BEL_ZRID")).toLongLong(), vExisting);
    for (int vRow = 1; vRow < vScreen.zrBellTab().zrBells().rowCount(); ++vRow)
        QVERIFY(vScreen.zrBellTab().zrBells().zrValue(vRow, QStringLiteral("BEL_ZRID")).toLongLong() > vExisting);
    // The receiver was never paused for good: learning goes on after the import.
    QVERIFY(vScreen.zrBellTab().zrIsLearning());
}

void tst_devices_sheet::formatsImportAlike()
{
    QList<ZRFixtureCell> vCells = zrRequiredHeader();
    const QList<QVariantList> vRows{
        {QStringLiteral("00A0B0"), 1.0, QStringLiteral("W3"), QStringLiteral("O"), QStringLiteral("301"),
         QStringLiteral("301호"), QString(), QStringLiteral("clRed"), QStringLiteral("call.wav")},
        {QStringLiteral("00A0B0"), 2.0, QStringLiteral("W3"), QStringLiteral("X"), QStringLiteral("301"),
         QStringLiteral("301호"), QStringLiteral("B"), QStringLiteral("clLime"), QString()},
        {QStringLiteral("123456"), 25.0, QStringLiteral("W3"), QStringLiteral("O"), QString(), QString(), QString(),
         QStringLiteral("clRed"), QString()},
    };
    for (int vRow = 0; vRow < vRows.size(); ++vRow) {
        for (int vColumn = 0; vColumn < vRows.at(vRow).size(); ++vColumn) {
            if (!vRows.at(vRow).at(vColumn).toString().isEmpty())
                vCells.append({vRow + 1, vColumn, vRows.at(vRow).at(vColumn)});
        }
    }
    const QString vSource = F->FStation.zrFile(QStringLiteral("bells.gnumeric"));
    zrWriteGnumeric(vSource, vCells);
    F->zrOpenScreen();
    QStringList vFirst;
    for (const char *vFormat : {"xlsx", "ods", "csv", "xls"}) {
        const QString vFile = F->FStation.zrFile(QStringLiteral("bells.") + QLatin1String(vFormat));
        QVERIFY(zrConvert(vSource, vFile));
        zrClick("btn_EditBell");
        zrImport(vFile);
        QCOMPARE(F->FNotifier.zrShowingMessages(), QStringList());
        if (vFirst.isEmpty())
            vFirst = zrRows();
        QCOMPARE(zrRows(), vFirst);
        zrClick("btn_CancelBell");
    }
    QCOMPARE(vFirst.size(), 3);
    QCOMPARE(vFirst.at(2), QStringLiteral("123456|D8|25|0|Repeater||X|0|0|0"));
}

// A chip typed as the number 1234 in a cell formatted 000000 shows, and is, 001234.
void tst_devices_sheet::numericChipCellsShowTheirText_data()
{
    QTest::addColumn<QString>("aFormat");
    QTest::addColumn<QString>("aMessage");
    QTest::addColumn<QString>("aChip"); // the chip of the imported row
    QTest::newRow("xlsx") << "xlsx" << QString() << "001234";
    QTest::newRow("ods") << "ods" << QString() << "001234";
    // The .xls reader keeps no number formats: the cell is refused, never stored as "1234".
    QTest::newRow("xls") << "xls"
                         << "Row 2, column A \"CHIP ID\": \"1234\" is not a chip id (six hexadecimal digits)"
                         << QString();
}

void tst_devices_sheet::numericChipCellsShowTheirText()
{
    QFETCH(QString, aFormat);
    QFETCH(QString, aMessage);
    QFETCH(QString, aChip);
    QList<ZRFixtureCell> vCells = zrRequiredHeader();
    vCells.append({1, 0, 1234.0, QStringLiteral("000000")});
    vCells.append({1, 1, 1.0});
    vCells.append({1, 2, QStringLiteral("W3")});
    vCells.append({1, 3, QStringLiteral("O")});
    vCells.append({1, 7, QStringLiteral("clRed")});
    const QString vSource = F->FStation.zrFile(QStringLiteral("chips.gnumeric"));
    zrWriteGnumeric(vSource, vCells);
    const QString vFile = F->FStation.zrFile(QStringLiteral("chips.") + aFormat);
    QVERIFY(zrConvert(vSource, vFile));
    Tf_Bell &vScreen = F->zrOpenScreen();
    zrClick("btn_EditBell");
    zrImport(vFile);
    const QStringList vShown = F->FNotifier.zrShowingMessages();
    QCOMPARE(vShown.isEmpty() ? QString() : vShown.last(), aMessage);
    QCOMPARE(vScreen.zrBellTab().zrBells().rowCount(), aChip.isEmpty() ? 0 : 1);
    if (!aChip.isEmpty()) {
        QCOMPARE(vScreen.zrBellTab().zrBells().zrValue(0, QStringLiteral("BEL_CHIP")).toString(), aChip);
        zrClick("btn_SaveBell");
        QCOMPARE(F->zrStoredBells().value(0).section(QLatin1Char('|'), 0, 0), aChip);
    }
}

void tst_devices_sheet::translatedStationImportsItsOwnExport_data()
{
    QTest::addColumn<bool>("aEnglishSheet");
    QTest::newRow("its own export, Korean captions") << false;
    QTest::newRow("a sheet with the English captions") << true;
}

// A Korean station writes its captions translated and reads them back, and the English ones.
void tst_devices_sheet::translatedStationImportsItsOwnExport()
{
    QFETCH(bool, aEnglishSheet);
    QFile vLanguage(F->FStation.zrFile(QStringLiteral("data/LANGUAGE.ini")));
    QVERIFY(vLanguage.open(QIODevice::WriteOnly));
    vLanguage.write("[Korean]\nCHIP ID=칩 ID\nKEY CODE=키 코드\nGROUP=그룹\nRECEIVE=수신\n"
                    "RECEIVER DISPLAY=수신기 표시\nPC DISPLAY(LocationNo.)=PC 표시(위치)\n"
                    "PC DISPLAY(CodeNo.)=PC 표시(코드)\nCOLOR=색상\nSOUND=소리\nTYPE=유형\nPAIR CODE=페어 코드\n");
    vLanguage.close();
    ZRTranslation::zrSetLanguageSource([] { return QStringLiteral("Korean"); });
    const auto vRestore = qScopeGuard([] { ZRTranslation::zrSetLanguageSource(nullptr); });
    ZRTestBellRow vRow;
    vRow.BEL_MAIN_DISPLAY = QStringLiteral("R101");
    vRow.BEL_PC_DISPLAY1 = QStringLiteral("병동 101");
    vRow.BEL_RECEIVE = QStringLiteral("O");
    F->zrAddBell(vRow);
    vRow.BEL_CHIP = QStringLiteral("00BEEF");
    F->zrAddBell(vRow);
    const QStringList vBefore = F->zrStoredBells();
    Tf_Bell &vScreen = F->zrOpenScreen();
    QVERIFY(F->zrColumn(QStringLiteral("칩 ID")) >= 0);
    QString vOpened;
    vScreen.zrBellTab().zrSetFileOpener([&vOpened](const QString &aFile) {
        vOpened = aFile;
        return true;
    });
    zrClick("btn_ExportBell");
    QCOMPARE(zrReadSheet(vOpened).zrText(0, F->zrColumn(QStringLiteral("칩 ID"))), QStringLiteral("칩 ID"));
    QString vSheet = vOpened;
    if (aEnglishSheet)
        vSheet = zrWrite(QStringLiteral("english.csv"),
                         "CHIP ID,KEY CODE,GROUP,RECEIVE,RECEIVER DISPLAY,PC DISPLAY(LocationNo.),"
                         "PC DISPLAY(CodeNo.),COLOR,SOUND\n1A2B3C,1,1A2B3C,O,R101,병동 101,,clRed,\n"
                         "00BEEF,1,00BEEF,O,R101,병동 101,,clRed,\n");
    zrClearAndImport(vSheet);
    QCOMPARE(F->FNotifier.zrShowingMessages(), QStringList());
    QCOMPARE(vScreen.zrBellTab().zrBells().rowCount(), 2);
    zrClick("btn_SaveBell");
    QCOMPARE(F->zrStoredBells(), vBefore);
}

void tst_devices_sheet::craftedFileLeavesTheScreenAsItWas_data()
{
    QTest::addColumn<QString>("aName");
    QTest::newRow("ods spaces") << QStringLiteral("ods-spaces.ods");
    QTest::newRow("xlsx empty strings") << QStringLiteral("xlsx-empty-strings.xlsx");
    QTest::newRow("xls lying string") << QStringLiteral("xls-short-string.xls");
}

// Refused with its message; the grid shows the bells again and learning goes on.
void tst_devices_sheet::craftedFileLeavesTheScreenAsItWas()
{
    QFETCH(QString, aName);
    const QList<ZRCraftedFile> vFiles = zrCraftedFiles(ZRGsf::zrWriteOle2);
    const auto vCrafted =
        std::find_if(vFiles.begin(), vFiles.end(), [&](const ZRCraftedFile &aFile) { return aFile.Name == aName; });
    QVERIFY(vCrafted != vFiles.end());
    F->zrAddBell({});
    Tf_Bell &vScreen = F->zrOpenScreen();
    zrClick("btn_EditBell");
    const QString vFile = F->FStation.zrFile(aName);
    vCrafted->Write(vFile);
    zrImport(vFile);
    const QStringList vShown = F->FNotifier.zrShowingMessages();
    QVERIFY(!vShown.isEmpty());
    QVERIFY2(vShown.last().contains(vCrafted->Cause), qPrintable(vShown.last()));
    QCOMPARE(zrRows(), QStringList{"1A2B3C|14|1|1|Call|1|X|0|0|0"});
    QCOMPARE(vScreen.findChild<QTableView *>(QStringLiteral("dgrd_Bell"))->model()->rowCount(), 1);
    QVERIFY(vScreen.zrBellTab().zrIsLearning());
}

QTEST_MAIN(tst_devices_sheet)
#include "tst_devices_sheet.moc"
