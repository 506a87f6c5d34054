#include "ZRDevicesFixture.h"
#include "ZRSimThread.h"

#include "common/ZRException.h"
#include "devices/Tf_Bell.h"
#include "devices/ZRBellTab.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "store/ZRDataSet.h"
#include "ui/ZRGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

class tst_devices_bell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void init() { F = std::make_unique<ZRDevicesFixture>(); }
    void cleanup() { F.reset(); }

    void gridShowsBellsInOrder();
    void readOnEmptyListSendsWithoutAsking();
    void readOnFilledListAsksFirst();
    void readWithoutPort();
    void learningFloodAddsEachBellOnce();
    void learningGoesOnBehindAnotherTab();
    void searchItems_data();
    void searchItems();
    void groupCancelLocksPairCode();
    void toggleTwiceLeavesX();
    void managerRegistration();
    void tabChangeRefusedInEditMode();
    void undefinedEditMode();
    void visibilityFollowsSettings();
    void saveErrorKeepsEdits();
    void saveNamesTheFirstBadCell_data();
    void saveNamesTheFirstBadCell();
    void clearAsksFirst();
    void closeRefusedWithCachedEdits();
    void enterMovesToNextRow();
    void soundPlay();

private:
    QPushButton *zrButton(const char *aName) const
    {
        return F->FScreen->findChild<QPushButton *>(QLatin1String(aName));
    }
    QTableView *zrGrid() const { return F->FScreen->findChild<QTableView *>(QStringLiteral("dgrd_Bell")); }
    void zrClick(const char *aName)
    {
        QPushButton *vButton = zrButton(aName);
        QVERIFY2(vButton && vButton->isEnabled(), aName);
        QTest::mouseClick(vButton, Qt::LeftButton);
    }
    int zrRequests() { return int(F->FSim->zrReceivedBytes().count(ZRBellTab::cLearningRequest)); }

    std::unique_ptr<ZRDevicesFixture> F;
};

void tst_devices_bell::gridShowsBellsInOrder()
{
    ZRTestBellRow vRow;
    vRow.BEL_CHIP = QStringLiteral("2B2B2B");
    vRow.BEL_KEY = QStringLiteral("12");
    vRow.BEL_KEY16 = QStringLiteral("74");
    vRow.BEL_TYPE = QStringLiteral("2");
    F->zrAddBell(vRow);
    vRow.BEL_KEY = QStringLiteral("2");
    vRow.BEL_KEY16 = QStringLiteral("24");
    vRow.DEVICE_NO_POWER = QStringLiteral("1");
    F->zrAddBell(vRow);
    vRow.BEL_CHIP = QStringLiteral("1A1A1A");
    vRow.BEL_KEY = QStringLiteral("25");
    vRow.BEL_KEY16 = QStringLiteral("D8");
    vRow.BEL_TYPE = QStringLiteral("0");
    vRow.DEVICE_NO_POWER = QStringLiteral("1");
    vRow.BEL_GROUP = QStringLiteral("ZZZZZZ");
    F->zrAddBell(vRow);
    F->zrOpenScreen();
    QCOMPARE(zrGrid()->model()->rowCount(), 3);
    // Repeaters first, then keys in number order within a chip.
    QCOMPARE(F->zrCell(0, QStringLiteral("DEVICE TYPE")), QStringLiteral("REPEATER"));
    QCOMPARE(F->zrCell(0, QStringLiteral("DEVICE STATUS")), QStringLiteral("NoPower"));
    QCOMPARE(F->zrCell(1, QStringLiteral("KEY CODE")), QStringLiteral("2"));
    QCOMPARE(F->zrCell(1, QStringLiteral("DEVICE STATUS")), QStringLiteral("LineBreak"));
    QCOMPARE(F->zrCell(2, QStringLiteral("KEY CODE")), QStringLiteral("12"));
    QCOMPARE(F->zrCell(2, QStringLiteral("DEVICE TYPE")), QStringLiteral("BELL-CANCEL"));
    QCOMPARE(F->zrCell(2, QStringLiteral("DEVICE STATUS")), QString());
    const ZRGridDelegate *vDelegate = ZRGrid::zrDelegate(zrGrid());
    const int vStatus = F->zrColumn(QStringLiteral("DEVICE STATUS"));
    const ZRCellColors vRed = vDelegate->zrCellColors(zrGrid()->model()->index(1, vStatus));
    QCOMPARE(vRed.Background, QColor(Qt::red));
    QCOMPARE(vRed.Text, QColor(Qt::white));
    QVERIFY(vDelegate->zrCellColors(zrGrid()->model()->index(2, vStatus)).Background != QColor(Qt::red));
    QCOMPARE(zrGrid()->columnWidth(F->zrColumn(QStringLiteral("SOUND"))), ZRGrid::zrWidthFromCharacters(30));
    QVERIFY(zrGrid()->isColumnHidden(F->zrColumn(QStringLiteral("KEY16"))));
}

void tst_devices_bell::readOnEmptyListSendsWithoutAsking()
{
    F->zrStartReceiver({QStringLiteral("1A2B3C:14:R101"), QStringLiteral("1A2B3C:24:R101")});
    Tf_Bell &vScreen = F->zrOpenScreen();
    // A confirmation would take this answer and stop the request.
    F->FNotifier.zrQueueAnswer({false, {}});
    zrClick("btn_EditBell");
    zrClick("btn_ReadBell");
    QTRY_COMPARE(zrRequests(), 1);
    QTRY_COMPARE(vScreen.zrBellTab().zrBells().rowCount(), 2);
    QCOMPARE(F->zrCell(0, QStringLiteral("CHIP ID")), QStringLiteral("1A2B3C"));
    QCOMPARE(F->zrCell(1, QStringLiteral("TYPE")), QStringLiteral("PairCancel"));
    zrClick("btn_SaveBell");
    QCOMPARE(F->zrStoredBells().size(), 2);
    QVERIFY2(
        F->zrStoredBells().at(0).startsWith(QStringLiteral("1A2B3C|14|1|1|1|O|X|1A2B3C|R101|R101||clRed|call.wav|0")),
        qPrintable(F->zrStoredBells().at(0)));
}

void tst_devices_bell::readOnFilledListAsksFirst()
{
    F->zrAddBell({});
    F->zrStartReceiver({QStringLiteral("1A2B3C:14:R101"), QStringLiteral("3C3C3C:28")});
    Tf_Bell &vScreen = F->zrOpenScreen();
    zrClick("btn_EditBell");
    F->FNotifier.zrQueueAnswer({false, {}});
    zrClick("btn_ReadBell");
    QTest::qWait(200);
    QCOMPARE(zrRequests(), 0);
    F->FNotifier.zrQueueAnswer({true, {}});
    zrClick("btn_ReadBell");
    QTRY_COMPARE(zrRequests(), 1);
    // 1A2B3C key 14 is listed already; only the new key comes in, and only once.
    QTRY_COMPARE(vScreen.zrBellTab().zrBells().rowCount(), 2);
    F->FNotifier.zrQueueAnswer({true, {}});
    zrClick("btn_ReadBell");
    QTRY_COMPARE(zrRequests(), 2);
    QTest::qWait(300);
    QCOMPARE(vScreen.zrBellTab().zrBells().rowCount(), 2);
}

void tst_devices_bell::learningGoesOnBehindAnotherTab()
{
    F->zrStartReceiver({QStringLiteral("1A2B3C:14:R101")});
    Tf_Bell &vScreen = F->zrOpenScreen();
    auto *vPages = vScreen.findChild<QTabWidget *>(QStringLiteral("pc_Bell"));
    vPages->setCurrentIndex(vPages->indexOf(vScreen.findChild<QWidget *>(QStringLiteral("ts_BellAlias"))));
    QVERIFY(!zrGrid()->isVisible());
    // The screen is shown, so it learns, whichever of its tabs is in front.
    QVERIFY(F->FReceiver->zrWrite(ZRBellTab::cLearningRequest));
    QTRY_COMPARE(vScreen.zrBellTab().zrBells().rowCount(), 1);
}

void tst_devices_bell::readWithoutPort()
{
    F->zrOpenScreen();
    zrClick("btn_EditBell");
    zrClick("btn_ReadBell");
    QVERIFY(F->FNotifier.zrShowingMessages().contains(QStringLiteral("Error761: Port Was Not Found")));
}

// Many bells at once, while the screen shows: each comes in once, the screen keeps up.
void tst_devices_bell::learningFloodAddsEachBellOnce()
{
    QStringList vBells;
    for (int i = 0; i < 300; ++i)
        vBells << QStringLiteral("%1:14").arg(i + 0x100000, 6, 16).toUpper();
    F->zrStartReceiver(vBells);
    Tf_Bell &vScreen = F->zrOpenScreen();
    zrClick("btn_EditBell");
    zrClick("btn_ReadBell");
    F->FSim->zrCommandLater(QStringLiteral("learn"));
    QTRY_COMPARE_WITH_TIMEOUT(vScreen.zrBellTab().zrBells().rowCount(), 300, 30000);
    QTest::qWait(500);
    QCOMPARE(vScreen.zrBellTab().zrBells().rowCount(), 300);
}

void tst_devices_bell::searchItems_data()
{
    QTest::addColumn<QString>("aSection");
    QTest::addColumn<QString>("aKeyword");
    QTest::addColumn<QStringList>("aChips");
    QTest::newRow("two items in ALL") << "ALL"
                                      << "12,34" << QStringList{"120000", "AB34CD", "CCCCCC"};
    QTest::newRow("chip only") << "CHIP ID"
                               << "12,34" << QStringList{"120000", "AB34CD"};
    QTest::newRow("index is no text") << "INDEX"
                                      << "12" << QStringList{"120000", "AB34CD", "CCCCCC", "DDDDDD"};
    QTest::newRow("empty keyword") << "ALL"
                                   << "" << QStringList{"120000", "AB34CD", "CCCCCC", "DDDDDD"};
}

void tst_devices_bell::searchItems()
{
    QFETCH(QString, aSection);
    QFETCH(QString, aKeyword);
    QFETCH(QStringList, aChips);
    for (const char *vChip : {"120000", "AB34CD", "CCCCCC", "DDDDDD"}) {
        ZRTestBellRow vRow;
        vRow.BEL_CHIP = QLatin1String(vChip);
        vRow.BEL_MANAGER_NAME = vRow.BEL_CHIP == QLatin1String("CCCCCC") ? QStringLiteral("Kim 34") : QString();
        F->zrAddBell(vRow);
    }
    F->zrOpenScreen();
    auto *vSection = F->FScreen->findChild<QComboBox *>(QStringLiteral("edt_SearchSection_Bell"));
    vSection->setCurrentText(aSection);
    auto *vKeyword = F->FScreen->findChild<QLineEdit *>(QStringLiteral("edt_SearchKeyWord_Bell"));
    QTest::keyClicks(vKeyword, aKeyword);
    QTest::keyClick(vKeyword, Qt::Key_Return);
    QStringList vShown;
    for (int vRow = 0; vRow < zrGrid()->model()->rowCount(); ++vRow)
        vShown << F->zrCell(vRow, QStringLiteral("CHIP ID"));
    QCOMPARE(vShown, aChips);
}

void tst_devices_bell::groupCancelLocksPairCode()
{
    F->zrAddBell({});
    F->FSettings->SetGS_VisibleBellType(QStringLiteral("1"));
    F->zrOpenScreen();
    zrClick("btn_EditBell");
    QAbstractItemModel *vModel = zrGrid()->model();
    const QModelIndex vPair = vModel->index(0, F->zrColumn(QStringLiteral("PAIR CODE")));
    QVERIFY(vModel->flags(vPair) & Qt::ItemIsEditable);
    QVERIFY(vModel->setData(vModel->index(0, F->zrColumn(QStringLiteral("TYPE"))), QStringLiteral("GroupCancel")));
    QCOMPARE(F->zrCell(0, QStringLiteral("TYPE CODE")), QStringLiteral("4"));
    QCOMPARE(F->zrCell(0, QStringLiteral("PAIR CODE")), QString());
    QCOMPARE(F->zrCell(0, QStringLiteral("DEVICE TYPE")), QStringLiteral("BELL-GROUP CANCEL"));
    QVERIFY(!(vModel->flags(vPair) & Qt::ItemIsEditable));
    QVERIFY(vModel->setData(vModel->index(0, F->zrColumn(QStringLiteral("TYPE"))), QStringLiteral("PairCancel")));
    QCOMPARE(F->zrCell(0, QStringLiteral("PAIR CODE")), QStringLiteral("0"));
    QVERIFY(vModel->flags(vPair) & Qt::ItemIsEditable);
    QVERIFY(!vModel->setData(vPair, QStringLiteral("x1")));
}

void tst_devices_bell::toggleTwiceLeavesX()
{
    for (const char *vChip : {"111111", "222222"}) {
        ZRTestBellRow vRow;
        vRow.BEL_CHIP = QLatin1String(vChip);
        F->zrAddBell(vRow);
    }
    F->FSettings->SetGS_VisibleBellManager(QStringLiteral("1"));
    F->zrOpenScreen();
    zrClick("btn_EditBell");
    zrClick("btn_ManagerSendToggle");
    QCOMPARE(zrButton("btn_ManagerSendToggle")->text(), QStringLiteral("ManagerSend All UnCheck"));
    QCOMPARE(F->zrCell(1, QStringLiteral("MANAGER SEND")), QStringLiteral("O"));
    zrClick("btn_ManagerSendToggle");
    QCOMPARE(zrButton("btn_ManagerSendToggle")->text(), QStringLiteral("ManagerSend All Check"));
    for (int vRow = 0; vRow < 2; ++vRow)
        QCOMPARE(F->zrCell(vRow, QStringLiteral("MANAGER SEND")), QStringLiteral("X"));
    auto *vName = F->FScreen->findChild<QLineEdit *>(QStringLiteral("edt_ManagerNameUpdate"));
    QTest::keyClicks(vName, QStringLiteral("Nurse Park"));
    zrClick("btn_ManagerNameUpdate");
    QCOMPARE(F->zrCell(0, QStringLiteral("MANAGER NAME")), QStringLiteral("Nurse Park"));
    QCOMPARE(F->zrCell(1, QStringLiteral("MANAGER NAME")), QStringLiteral("Nurse Park"));
}

void tst_devices_bell::managerRegistration()
{
    F->zrAddBell({});
    F->FSettings->SetGS_VisibleBellManager(QStringLiteral("1"));
    F->zrStartReceiver();
    F->zrOpenScreen();
    zrClick("btn_EditBell");
    zrGrid()->setCurrentIndex(zrGrid()->model()->index(0, 3));
    zrClick("btn_ManagerReg");
    // Key 14 is key number 1; "1-1" is code 10.
    QTRY_VERIFY(F->FSim->zrReceivedBytes().contains(QByteArray("\x02"
                                                               "10 1A2B3C\x03")));
}

void tst_devices_bell::tabChangeRefusedInEditMode()
{
    F->zrOpenScreen();
    auto *vPages = F->FScreen->findChild<QTabWidget *>(QStringLiteral("pc_Bell"));
    zrClick("btn_EditBell");
    vPages->setCurrentIndex(1);
    QCOMPARE(vPages->currentIndex(), 0);
    zrClick("btn_CancelBell");
    vPages->setCurrentIndex(1);
    QCOMPARE(vPages->currentIndex(), 1);
}

void tst_devices_bell::undefinedEditMode()
{
    Tf_Bell &vScreen = F->zrOpenScreen();
    try {
        vScreen.zrBellTab().SetBellEditMode(2);
        QFAIL("mode 2 taken");
    } catch (const ZRException &vError) {
        QCOMPARE(vError.message(), QStringLiteral("ZRException\rUndefined BellEditMode"));
    }
    QCOMPARE(vScreen.zrBellTab().zrBellEditMode(), 1);
}

void tst_devices_bell::visibilityFollowsSettings()
{
    F->zrOpenScreen();
    auto *vPages = F->FScreen->findChild<QTabWidget *>(QStringLiteral("pc_Bell"));
    QVERIFY(zrGrid()->isColumnHidden(F->zrColumn(QStringLiteral("TYPE"))));
    QVERIFY(zrGrid()->isColumnHidden(F->zrColumn(QStringLiteral("MAP INDEX"))));
    QVERIFY(!vPages->isTabVisible(2));
    QVERIFY(!zrButton("btn_ManagerReg")->isVisible());
    F->FSettings->SetGS_VisibleBellType(QStringLiteral("1"));
    F->FSettings->SetGS_UseMapView(QStringLiteral("1"));
    F->FSettings->SetGS_VisibleBellManager(QStringLiteral("1"));
    QVERIFY(!zrGrid()->isColumnHidden(F->zrColumn(QStringLiteral("PAIR CODE"))));
    QVERIFY(!zrGrid()->isColumnHidden(F->zrColumn(QStringLiteral("MAP BELL TOP"))));
    QVERIFY(!zrGrid()->isColumnHidden(F->zrColumn(QStringLiteral("MANAGER SEND"))));
    QVERIFY(vPages->isTabVisible(2));
    QVERIFY(zrButton("btn_ManagerReg")->isVisible());
}

void tst_devices_bell::saveErrorKeepsEdits()
{
    F->zrAddBell({});
    Tf_Bell &vScreen = F->zrOpenScreen();
    zrClick("btn_EditBell");
    // A map that does not exist: the server refuses the row.
    vScreen.zrBellTab().zrBells().zrSetValue(0, QStringLiteral("MAP_ZRID"), qint64(424242));
    zrClick("btn_SaveBell");
    const QStringList vShown = F->FNotifier.zrShowingMessages();
    QVERIFY2(!vShown.isEmpty() && vShown.last().startsWith(QStringLiteral("TDataSetHelper.zrApplyUpdates: ")),
             qPrintable(vShown.join(QLatin1Char('\n'))));
    QVERIFY(vScreen.zrBellTab().zrBells().zrHasChanges());
    QCOMPARE(F->zrCell(0, QStringLiteral("MAP INDEX")), QStringLiteral("424242"));
}

void tst_devices_bell::saveNamesTheFirstBadCell_data()
{
    QTest::addColumn<QString>("aField");
    QTest::addColumn<QVariant>("aValue");
    QTest::addColumn<QString>("aCaption");
    QTest::addColumn<QString>("aMessage");
    QTest::newRow("chip id") << "BEL_CHIP" << QVariant(QStringLiteral("1234")) << "CHIP ID"
                             << "Row 2, column \"CHIP ID\": \"1234\" is not a chip id (six hexadecimal digits)";
    QTest::newRow("group") << "BEL_GROUP" << QVariant(QStringLiteral("TOOLONGGROUP")) << "GROUP"
                           << "Row 2, column \"GROUP\": \"TOOLONGGROUP\" is longer than 6 characters";
    QTest::newRow("position") << "BEL_TOP" << QVariant(2.5) << "MAP BELL TOP"
                              << "Row 2, column \"MAP BELL TOP\": \"2.5\" lies outside the map (0 to 1)";
}

// Nothing is written while a cell does not fit its column; the grid stands on that cell.
void tst_devices_bell::saveNamesTheFirstBadCell()
{
    QFETCH(QString, aField);
    QFETCH(QVariant, aValue);
    QFETCH(QString, aCaption);
    QFETCH(QString, aMessage);
    F->zrAddBell({});
    ZRTestBellRow vSecond;
    vSecond.BEL_CHIP = QStringLiteral("2B2B2B");
    F->zrAddBell(vSecond);
    const QStringList vBefore = F->zrStoredBells();
    F->FSettings->SetGS_UseMapView(QStringLiteral("1"));
    Tf_Bell &vScreen = F->zrOpenScreen();
    zrClick("btn_EditBell");
    vScreen.zrBellTab().zrBells().zrSetValue(0, QStringLiteral("BEL_GROUP"), QStringLiteral("W2"));
    vScreen.zrBellTab().zrBells().zrSetValue(1, aField, aValue);
    zrClick("btn_SaveBell");
    const QStringList vShown = F->FNotifier.zrShowingMessages();
    QCOMPARE(vShown.isEmpty() ? QString() : vShown.last(), aMessage);
    QCOMPARE(F->zrStoredBells(), vBefore);
    QVERIFY(vScreen.zrBellTab().zrBells().zrHasChanges());
    QCOMPARE(zrGrid()->currentIndex().row(), 1);
    QCOMPARE(zrGrid()->currentIndex().column(), F->zrColumn(aCaption));
}

// Clear says what goes and asks; No keeps every row.
void tst_devices_bell::clearAsksFirst()
{
    for (const char *vChip : {"111111", "222222", "333333"}) {
        ZRTestBellRow vRow;
        vRow.BEL_CHIP = QLatin1String(vChip);
        F->zrAddBell(vRow);
    }
    F->zrOpenScreen();
    zrClick("btn_EditBell");
    zrGrid()->setCurrentIndex(zrGrid()->model()->index(1, 3));
    F->FNotifier.zrQueueAnswer({false, {}});
    zrClick("btn_ClearBell");
    QCOMPARE(zrGrid()->model()->rowCount(), 3);
    F->FNotifier.zrQueueAnswer({true, {}});
    zrClick("btn_ClearBell");
    QCOMPARE(zrGrid()->model()->rowCount(), 1);
    QCOMPARE(F->zrCell(0, QStringLiteral("CHIP ID")), QStringLiteral("111111"));
    zrClick("btn_SaveBell");
    QCOMPARE(F->zrStoredBells().size(), 1);
}

void tst_devices_bell::closeRefusedWithCachedEdits()
{
    F->zrAddBell({});
    Tf_Bell &vScreen = F->zrOpenScreen();
    zrClick("btn_EditBell");
    zrGrid()->setCurrentIndex(zrGrid()->model()->index(0, 0));
    zrClick("btn_DeleteBell");
    QCOMPARE(zrGrid()->model()->rowCount(), 0);
    QVERIFY(!vScreen.close());
    QVERIFY(F->FNotifier.zrShowingMessages().contains(QStringLiteral("Deal Data Changed Before Close")));
    zrClick("btn_SaveBell");
    QCOMPARE(F->zrStoredBells().size(), 0);
    QVERIFY(vScreen.close());
}

void tst_devices_bell::enterMovesToNextRow()
{
    for (const char *vChip : {"111111", "222222"}) {
        ZRTestBellRow vRow;
        vRow.BEL_CHIP = QLatin1String(vChip);
        F->zrAddBell(vRow);
    }
    F->zrOpenScreen();
    zrClick("btn_EditBell");
    const int vGroup = F->zrColumn(QStringLiteral("GROUP"));
    zrGrid()->setFocus();
    zrGrid()->setCurrentIndex(zrGrid()->model()->index(0, vGroup));
    zrGrid()->edit(zrGrid()->currentIndex());
    auto *vEditor = zrGrid()->viewport()->findChild<QLineEdit *>();
    QVERIFY(vEditor);
    QCOMPARE(vEditor->maxLength(), 6);
    vEditor->selectAll();
    QTest::keyClicks(vEditor, QStringLiteral("WARD3"));
    QTest::keyClick(vEditor, Qt::Key_Return);
    QCOMPARE(F->zrCell(0, QStringLiteral("GROUP")), QStringLiteral("WARD3"));
    QCOMPARE(zrGrid()->currentIndex().row(), 1);
}

void tst_devices_bell::soundPlay()
{
    ZRTestBellRow vRow;
    vRow.BEL_SOUND = QStringLiteral("ward3");
    F->zrAddBell(vRow);
    F->zrOpenScreen();
    zrGrid()->setCurrentIndex(zrGrid()->model()->index(0, 0));
    zrClick("btn_SoundPlay");
    // No file of that name in the sound folder: the name is spoken.
    QTRY_COMPARE(F->FSoundOutput.zrLines(), QStringList{QStringLiteral("speak ward3")});
}

QTEST_MAIN(tst_devices_bell)
#include "tst_devices_bell.moc"
