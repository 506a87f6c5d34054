#include "common/ZRException.h"
#include "ui/ZRGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {
// A model that reads its rows again the way a ZRDataSet does: one reset, columns and all.
class ZRReadAgainModel : public QStandardItemModel
{
public:
    void zrReadAgain(const QStringList &aColumns)
    {
        beginResetModel();
        blockSignals(true);
        clear();
        setHorizontalHeaderLabels(aColumns);
        setRowCount(2);
        blockSignals(false);
        endResetModel();
    }
};
} // namespace

class tst_ui_grid : public QObject
{
    Q_OBJECT

private slots:
    void widthRule_data();
    void widthRule();
    void columnsFormatByName_data();
    void columnsFormatByName();
    void gridModes_data();
    void gridModes();
    void undefinedGridMode();
    void checkBoxColumns();
    void ruleColoursTheRow();
    void gridModelIsAProperModel();
    void columnsSurviveAReadAgain();

private:
    // A view over one row of aNames as its columns, set up by zrInit.
    static std::unique_ptr<QTableView> zrGrid(const QStringList &aNames, int aRows = 3);
};

std::unique_ptr<QTableView> tst_ui_grid::zrGrid(const QStringList &aNames, int aRows)
{
    auto vView = std::make_unique<QTableView>();
    auto *vModel = new QStandardItemModel(aRows, static_cast<int>(aNames.size()), vView.get());
    vModel->setHorizontalHeaderLabels(aNames);
    for (int vRow = 0; vRow < aRows; ++vRow) {
        for (int vColumn = 0; vColumn < aNames.size(); ++vColumn)
            vModel->setData(vModel->index(vRow, vColumn), QStringLiteral("v%1").arg(vRow));
    }
    vView->setModel(vModel);
    ZRGrid::zrInit(vView.get());
    vView->resize(900, 300);
    return vView;
}

void tst_ui_grid::widthRule_data()
{
    QTest::addColumn<int>("aCharacters");
    QTest::addColumn<int>("aPixels");
    QTest::newRow("short caption floors at 64") << 3 << 64;
    QTest::newRow("8 characters: 60.48 -> 64") << 8 << 64;
    QTest::newRow("9 characters: 68.04 -> 69") << 9 << 69;
    QTest::newRow("10 characters: 75.6 -> 76") << 10 << 76;
    QTest::newRow("15 characters: 113.4 -> 114") << 15 << 114;
    QTest::newRow("17 characters: 128.52 -> 129") << 17 << 129;
    QTest::newRow("25 characters: exactly 189") << 25 << 189;
}

void tst_ui_grid::widthRule()
{
    QFETCH(int, aCharacters);
    QFETCH(int, aPixels);
    QCOMPARE(ZRGrid::zrWidthFromCharacters(aCharacters), aPixels);
}

void tst_ui_grid::columnsFormatByName_data()
{
    QTest::addColumn<QString>("aName");
    QTest::addColumn<QString>("aCaption");
    QTest::addColumn<int>("aWidth");
    QTest::addColumn<int>("aAlignment");

    const int vLeft = Qt::AlignLeft;
    const int vCenter = Qt::AlignCenter;
    QTest::newRow("_ZRID") << "BEL_ZRID"
                           << "" << 76 << vCenter;
    QTest::newRow("_CODE") << "MAP_CODE"
                           << "" << 76 << vCenter;
    QTest::newRow("CODE without _") << "BEL_PAIRCODE"
                                    << "" << 91 << vLeft;
    QTest::newRow("INDEX") << "INDEX"
                           << "" << 76 << vCenter;
    QTest::newRow("_NAME") << "MAP_NAME"
                           << "" << 76 << vLeft;
    QTest::newRow("caption _PASSWORD") << "USR_PW"
                                       << "USR_PASSWORD" << 76 << vLeft;
    QTest::newRow("_IP") << "COM_IP"
                         << "" << 114 << vCenter;
    QTest::newRow("_PORT") << "COM_PORT"
                           << "" << 64 << int(Qt::AlignRight);
    QTest::newRow("CREATEDDATE") << "CREATEDDATE"
                                 << "" << 129 << vCenter;
    QTest::newRow("DELETED") << "DELETED"
                             << "" << 64 << vCenter;
    QTest::newRow("other: caption length") << "CAL_DISPLAY"
                                           << "DISPLAY OF THE BELL" << 144 << vLeft;
    QTest::newRow("other: name length") << "BEL_PC_DISPLAY1"
                                        << "" << 114 << vLeft;
}

void tst_ui_grid::columnsFormatByName()
{
    QFETCH(QString, aName);
    QFETCH(QString, aCaption);
    QFETCH(int, aWidth);
    QFETCH(int, aAlignment);

    auto vView = zrGrid({aName});
    ZRGridModel *vGrid = ZRGrid::zrModel(vView.get());
    QVERIFY(vGrid);
    if (!aCaption.isEmpty()) {
        vGrid->zrSetCaption(0, aCaption);
        ZRGrid::zrAutoFormat(vView.get(), 0);
    }
    QCOMPARE(vView->columnWidth(0), aWidth);
    QCOMPARE(int(vGrid->zrAlignment(0)), aAlignment);
    QCOMPARE(vGrid->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(vView->verticalHeader()->defaultSectionSize(), 20);
    QCOMPARE(vView->font().family(), QStringLiteral("GulimChe"));
}

void tst_ui_grid::gridModes_data()
{
    QTest::addColumn<int>("aMode");
    QTest::addColumn<bool>("aRowSelected");
    QTest::addColumn<bool>("aEditable");
    QTest::newRow("1: read-only cells") << 1 << false << false;
    QTest::newRow("3: editable cells") << 3 << false << true;
    QTest::newRow("4: read-only rows") << 4 << true << false;
}

void tst_ui_grid::gridModes()
{
    QFETCH(int, aMode);
    QFETCH(bool, aRowSelected);
    QFETCH(bool, aEditable);

    auto vView = zrGrid({QStringLiteral("MAP_NAME"), QStringLiteral("MAP_IMAGE"), QStringLiteral("OTHER")});
    ZRGrid::zrSetGridMode(vView.get(), aMode);
    QCOMPARE(ZRGrid::zrGridMode(vView.get()), aMode);
    vView->show();
    QVERIFY(QTest::qWaitForWindowActive(vView.get()));
    const QModelIndex vCell = vView->model()->index(1, 1);
    QTest::mouseClick(vView->viewport(), Qt::LeftButton, {}, vView->visualRect(vCell).center());
    QCOMPARE(vView->selectionModel()->isRowSelected(1, QModelIndex()), aRowSelected);
    QVERIFY(vView->selectionModel()->isSelected(vCell));
    QCOMPARE(vView->selectionModel()->isSelected(vView->model()->index(1, 0)), aRowSelected);

    // Typing over the cell reaches the data only in the editable mode.
    QTest::keyClick(vView.get(), Qt::Key_F2);
    QWidget *vTarget = QApplication::focusWidget();
    if (auto *vEditor = qobject_cast<QLineEdit *>(vTarget))
        vEditor->selectAll();
    QTest::keyClicks(vTarget, QStringLiteral("typed"));
    QTest::keyClick(vTarget, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits queued
    QCOMPARE(vView->model()->data(vCell).toString() == QLatin1String("typed"), aEditable);
}

void tst_ui_grid::undefinedGridMode()
{
    auto vView = zrGrid({QStringLiteral("MAP_NAME")});
    try {
        ZRGrid::zrSetGridMode(vView.get(), 2);
        QFAIL("mode 2 was taken");
    } catch (const ZRException &vError) {
        QCOMPARE(vError.message(), QStringLiteral("ZRException\rUndefined GridMode: 2"));
    }
    QCOMPARE(ZRGrid::zrGridMode(vView.get()), 1);
}

void tst_ui_grid::checkBoxColumns()
{
    auto vView = zrGrid({QStringLiteral("DELETED"), QStringLiteral("BEL_USE")}, 3);
    QAbstractItemModel *vSource = static_cast<ZRGridModel *>(vView->model())->sourceModel();
    vSource->setData(vSource->index(0, 0), QStringLiteral("1"));
    vSource->setData(vSource->index(1, 0), QStringLiteral("0"));
    vSource->setData(vSource->index(2, 0), QVariant());
    vSource->setData(vSource->index(0, 1), QStringLiteral("O"));
    vSource->setData(vSource->index(1, 1), QStringLiteral("X"));
    ZRGridModel *vGrid = ZRGrid::zrModel(vView.get());
    vGrid->zrSetCheckKind(1, ZRCheckKind::ckOX);

    const auto vState = [vGrid](int aRow, int aColumn) {
        return vGrid->index(aRow, aColumn).data(Qt::CheckStateRole).value<Qt::CheckState>();
    };
    QCOMPARE(vState(0, 0), Qt::Checked);
    QCOMPARE(vState(1, 0), Qt::Unchecked);
    QCOMPARE(vState(2, 0), Qt::PartiallyChecked);
    QCOMPARE(vState(0, 1), Qt::Checked);
    QCOMPARE(vState(1, 1), Qt::Unchecked);
    QVERIFY(vGrid->index(0, 0).data(Qt::DisplayRole).toString().isEmpty());

    // Read-only grids do not toggle; an editable one writes the column's own texts back.
    QVERIFY(!vGrid->setData(vGrid->index(1, 1), Qt::Checked, Qt::CheckStateRole));
    ZRGrid::zrSetGridMode(vView.get(), ZRGrid::gmEditCell);
    QVERIFY(vGrid->flags(vGrid->index(1, 1)) & Qt::ItemIsUserCheckable);
    QVERIFY(vGrid->setData(vGrid->index(1, 1), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(vSource->index(1, 1).data().toString(), QStringLiteral("O"));
    QVERIFY(vGrid->setData(vGrid->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(vSource->index(0, 0).data().toString(), QStringLiteral("0"));

    // A click on the box in the middle of the centred column toggles it; beside it does not.
    vView->show();
    QVERIFY(QTest::qWaitForWindowExposed(vView.get()));
    const QRect vCell = vView->visualRect(vGrid->index(1, 0));
    QTest::mouseClick(vView->viewport(), Qt::LeftButton, {}, vCell.center());
    QCOMPARE(vSource->index(1, 0).data().toString(), QStringLiteral("1"));
    QTest::mouseClick(vView->viewport(), Qt::LeftButton, {}, QPoint(vCell.left() + 3, vCell.center().y()));
    QCOMPARE(vSource->index(1, 0).data().toString(), QStringLiteral("1"));
}

void tst_ui_grid::ruleColoursTheRow()
{
    auto vView = zrGrid({QStringLiteral("CAL_STATUS"), QStringLiteral("CAL_DISPLAY")}, 3);
    QAbstractItemModel *vModel = vView->model();
    QAbstractItemModel *vSource = ZRGrid::zrModel(vView.get())->sourceModel();
    vSource->setData(vSource->index(1, 0), QStringLiteral("open"));
    ZRGrid::zrDelegate(vView.get())->zrAddRule([](const QModelIndex &aIndex) -> std::optional<ZRCellColors> {
        if (aIndex.siblingAtColumn(0).data().toString() == QLatin1String("open"))
            return ZRCellColors{QColor(Qt::red), QColor(Qt::white)};
        return std::nullopt;
    });
    vView->clearSelection();
    vView->setCurrentIndex(QModelIndex());
    vView->show();
    QVERIFY(QTest::qWaitForWindowExposed(vView.get()));
    const QImage vShot = vView->viewport()->grab().toImage();
    const auto vPixel = [&](int aRow, int aColumn) {
        const QRect vCell = vView->visualRect(vModel->index(aRow, aColumn));
        return QColor(vShot.pixel(vCell.right() - 3, vCell.top() + 3));
    };
    QCOMPARE(vPixel(1, 0), QColor(Qt::red));
    QCOMPARE(vPixel(1, 1), QColor(Qt::red));
    QVERIFY(vPixel(0, 1) != QColor(Qt::red));
    QVERIFY(vPixel(2, 0) != QColor(Qt::red));
}

void tst_ui_grid::gridModelIsAProperModel()
{
    QStandardItemModel vSource(4, 3);
    vSource.setHorizontalHeaderLabels({QStringLiteral("DELETED"), QStringLiteral("A_ZRID"), QStringLiteral("NOTE")});
    ZRGridModel vGrid;
    vGrid.setSourceModel(&vSource);
    vGrid.zrSetCheckKind(0, ZRCheckKind::ckOneZero);
    QAbstractItemModelTester vTester(&vGrid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    vSource.insertRow(2);
    vSource.removeRow(0);
    QCOMPARE(vGrid.rowCount(), 4);
    QCOMPARE(vGrid.zrColumn(QStringLiteral("note")), 2);
}

void tst_ui_grid::columnsSurviveAReadAgain()
{
    QTableView vView;
    ZRReadAgainModel vModel;
    vView.setModel(&vModel);
    ZRGrid::zrInit(&vView); // before the data is open: no columns yet
    const QStringList vColumns{QStringLiteral("CAL_ZRID"), QStringLiteral("CAL_STATUS"), QStringLiteral("CAL_DISPLAY")};
    vModel.zrReadAgain(vColumns);
    QCOMPARE(vView.columnWidth(0), 76);
    ZRGrid::zrSetColumn(&vView, 2, 30);
    ZRGrid::zrSetColumnHidden(&vView, 1, true);
    vView.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vView));
    vView.horizontalHeader()->resizeSection(0, 140); // a person drags the border

    vModel.zrReadAgain(vColumns);
    QCOMPARE(vView.columnWidth(0), 140);
    QVERIFY(vView.isColumnHidden(1));
    QCOMPARE(vView.columnWidth(2), 227);
    QCOMPARE(ZRGrid::zrModel(&vView)->zrAlignment(0), Qt::Alignment(Qt::AlignCenter));
}

QTEST_MAIN(tst_ui_grid)
#include "tst_ui_grid.moc"
