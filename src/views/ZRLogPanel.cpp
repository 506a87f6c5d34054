#include "views/ZRLogPanel.h"

#include "common/ZRClock.h"
#include "common/ZRNotifier.h"
#include "engine/BellKeys.h"
#include "engine/calls/ZRCallDeletion.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/calls/ZRCallNotes.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRQuery.h"
#include "ui/ZRContrast.h"
#include "ui/ZRGrid.h"
#include "views/ZRCalcFieldsModel.h"
#include "views/ZRCallLogModel.h"
#include "views/ZRDateRange.h"
#include "views/ZRHandlerGuard.h"
#include "views/ZRViewStatements.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int cToolbarHeight = 24;
constexpr int cDaysShown = 3;

// The columns of a grid in their order, with their captions; the rest stay hidden.
struct ZRShownColumn
{
    const char *Field;
    const char *Caption;
    int Characters;
    Qt::Alignment Alignment;
};
const ZRShownColumn cLogColumns[] = {
    {"CAL_DISPLAY", "DISPLAY", 0, Qt::AlignLeft},
    {"CAL_CALL_TIME", "CALL TIME", 14, Qt::AlignCenter},
    {"CAL_COMPLETE_TIME", "RESPONSE TIME", 14, Qt::AlignCenter},
    {"CAL_COMPLETE_MEMO", "MEMO", 0, Qt::AlignLeft},
    {"ICALC_RESPONSE_INFO", "RESPONSE INFO", 30, Qt::AlignLeft},
};
const ZRShownColumn cDeviceColumns[] = {
    {"ICALC_DEVICE_STATUS", "DEVICE STATUS", 20, Qt::AlignLeft},
    {"ICALC_DISPLAY", "DISPLAY", 20, Qt::AlignLeft},
    {"BEL_CHIP", "CHIP ID", 0, Qt::AlignLeft},
};

void zrShowColumns(QTableView *aGrid, const ZRCalcFieldsModel &aModel, const ZRShownColumn *aBegin,
                   const ZRShownColumn *aEnd)
{
    QHeaderView *vHeader = aGrid->horizontalHeader();
    for (int i = 0; i < aModel.columnCount(); ++i)
        aGrid->setColumnHidden(i, true);
    int vVisual = 0;
    for (const ZRShownColumn *c = aBegin; c != aEnd; ++c) {
        const int vColumn = aModel.zrColumn(QLatin1String(c->Field));
        if (vColumn < 0)
            continue;
        aGrid->setColumnHidden(vColumn, false);
        vHeader->moveSection(vHeader->visualIndex(vColumn), vVisual++);
        if (ZRGridModel *vGrid = ZRGrid::zrModel(aGrid)) {
            vGrid->zrSetCaption(vColumn, QLatin1String(c->Caption));
            if (c->Characters > 0)
                ZRGrid::zrSetColumn(aGrid, vColumn, c->Characters, c->Alignment);
        }
    }
}

QWidget *zrPanel(const QString &aName, QWidget *aParent)
{
    auto *vPanel = new QWidget(aParent);
    vPanel->setObjectName(aName);
    return vPanel;
}

} // namespace

ZRLogPanel::ZRLogPanel(ZRConnection &aConnection, ZRCallEngine &aEngine, ZRHandlerGuard &aGuard, QWidget *aParent)
    : QWidget(aParent)
    , FConnection(aConnection)
    , FEngine(aEngine)
    , FGuard(aGuard)
{
    setObjectName(QStringLiteral("pnl_Log"));
    setFixedWidth(zrWidth);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(0, 0, 0, 0);
    vLayout->setSpacing(0);

    auto *vToolbar = zrPanel(QStringLiteral("pnl_ToolbarLog"), this);
    vToolbar->setFixedHeight(cToolbarHeight);
    auto *vTools = new QHBoxLayout(vToolbar);
    vTools->setContentsMargins(0, 0, 0, 0);
    vTools->setSpacing(2);
    auto *vRefresh = new QPushButton(QStringLiteral("Refresh"), vToolbar);
    vRefresh->setObjectName(QStringLiteral("btn_RefreshLog"));
    FDates = new ZRDateRange(QStringLiteral("Log"), -1, vToolbar);
    auto *vTilde = new QLabel(QStringLiteral("~"), vToolbar);
    vTilde->setObjectName(QStringLiteral("lbl_DateLog"));
    vTools->addWidget(vRefresh);
    vTools->addWidget(FDates->zrFromEdit(), 1);
    vTools->addWidget(vTilde);
    vTools->addWidget(FDates->zrToEdit(), 1);
    vLayout->addWidget(vToolbar);
    connect(vRefresh, &QPushButton::clicked, this,
            [this] { FGuard.zrRun(QStringLiteral("btn_RefreshLog"), [this] { zrRefresh(); }); });
    connect(FDates, &ZRDateRange::zrChanged, this,
            [this] { FGuard.zrRun(QStringLiteral("edt_DateFromLog"), [this] { zrRefresh(); }); });

    auto *vSplitter = new QSplitter(Qt::Vertical, this);
    vSplitter->setObjectName(QStringLiteral("cxSplitter_Log"));
    zrBuildGrid(vSplitter);
    auto *vBottom = zrPanel(QStringLiteral("pnl_LogBottom"), vSplitter);
    zrBuildBottom(vBottom);
    vSplitter->addWidget(dgrd_Log);
    vSplitter->addWidget(vBottom);
    vSplitter->setStretchFactor(0, 1);
    vSplitter->setStretchFactor(1, 0);
    vLayout->addWidget(vSplitter, 1);
    pnl_DeviceStatus->hide();
}

ZRLogPanel::~ZRLogPanel() = default;

void ZRLogPanel::zrBuildGrid(QWidget *aParent)
{
    dgrd_Log = new QTableView(aParent);
    dgrd_Log->setObjectName(QStringLiteral("dgrd_Log"));
    FLog = new ZRCallLogModel(FConnection, this);
    FLogModel = new ZRCalcFieldsModel(this);
    FLogModel->setSourceModel(FLog);
    FLogModel->zrSetCalc(QStringLiteral("ICALC_RESPONSE_INFO"), [](const auto &aValue) {
        return func_GetResponseInfo(
            aValue(QStringLiteral("CAL_COMPLETE_BELL_CHIP")), aValue(QStringLiteral("CAL_COMPLETE_BELL_KEY")),
            aValue(QStringLiteral("CAL_COMPLETE_BELL_DISPLAY1")), aValue(QStringLiteral("CAL_COMPLETE_BELL_DISPLAY2")));
    });
    dgrd_Log->setModel(FLogModel);
    dgrd_Log->setContextMenuPolicy(Qt::CustomContextMenu);
    FLogMenu = new QMenu(dgrd_Log);
    QAction *vDeleteOne = FLogMenu->addAction(QStringLiteral("Delete One"));
    vDeleteOne->setObjectName(QStringLiteral("DeleteOne1"));
    QAction *vDeleteAll = FLogMenu->addAction(QStringLiteral("Delete All"));
    vDeleteAll->setObjectName(QStringLiteral("DeleteAll1"));
    connect(vDeleteOne, &QAction::triggered, this,
            [this] { FGuard.zrRun(QStringLiteral("DeleteOne1"), [this] { DeleteOne1Click(); }); });
    connect(vDeleteAll, &QAction::triggered, this,
            [this] { FGuard.zrRun(QStringLiteral("DeleteAll1"), [this] { DeleteAll1Click(); }); });
    connect(dgrd_Log, &QWidget::customContextMenuRequested, this, [this](const QPoint &aPoint) {
        if (FLog->rowCount() > 0)
            FLogMenu->popup(dgrd_Log->viewport()->mapToGlobal(aPoint));
    });
    connect(dgrd_Log, &QTableView::doubleClicked, this, [this](const QModelIndex &aIndex) {
        FGuard.zrRun(QStringLiteral("dgrd_Log"), [this, aIndex] { dgrd_LogCellDblClick(aIndex.row()); });
    });
    connect(FLog, &ZRCallLogModel::zrCurrentCallChanged, this, [this] {
        zrSelectCurrent();
        zrShowFields();
        emit zrCallShown();
    });
}

void ZRLogPanel::zrBuildBottom(QWidget *aParent)
{
    auto *vBottomLayout = new QVBoxLayout(aParent);
    vBottomLayout->setContentsMargins(0, 0, 0, 0);
    vBottomLayout->setSpacing(0);
    pnl_CalvetraSection = zrPanel(QStringLiteral("pnl_CalvetraSection"), aParent);
    auto *vSections = new QVBoxLayout(pnl_CalvetraSection);
    vSections->setContentsMargins(0, 0, 0, 0);
    vSections->setSpacing(0);
    for (int vNumber = 1; vNumber <= 5; ++vNumber) {
        auto *vCombo = new QComboBox(pnl_CalvetraSection);
        vCombo->setObjectName(QStringLiteral("cbb_CalvetraSection%1").arg(vNumber, 2, 10, QLatin1Char('0')));
        vCombo->setEditable(true);
        vCombo->setInsertPolicy(QComboBox::NoInsert);
        vCombo->lineEdit()->setMaxLength(100);
        vCombo->setFixedHeight(cToolbarHeight);
        vCombo->installEventFilter(this);
        vCombo->lineEdit()->installEventFilter(this);
        connect(vCombo, &QComboBox::activated, this, [this, vNumber] {
            FGuard.zrRun(QStringLiteral("cbb_CalvetraSection"), [this, vNumber] { cbb_CalvetraSectionExit(vNumber); });
        });
        vSections->addWidget(vCombo);
        cbb_CalvetraSections << vCombo;
    }
    vBottomLayout->addWidget(pnl_CalvetraSection);

    pnl_DeviceStatus = zrPanel(QStringLiteral("pnl_DeviceStatus"), aParent);
    pnl_DeviceStatus->setFixedHeight(160);
    auto *vDevice = new QVBoxLayout(pnl_DeviceStatus);
    vDevice->setContentsMargins(0, 0, 0, 0);
    dgrd_DeviceStatus = new QTableView(pnl_DeviceStatus);
    dgrd_DeviceStatus->setObjectName(QStringLiteral("dgrd_DeviceStatus"));
    fdq_DeviceStatus = FConnection.NewQuery();
    fdq_DeviceStatus->setSQL(ZRViewStatements::zrDeviceStatusSQL());
    FDeviceStatusData = new ZRDataSet(*fdq_DeviceStatus, this);
    FDeviceStatusModel = new ZRCalcFieldsModel(this);
    FDeviceStatusModel->setSourceModel(FDeviceStatusData);
    FDeviceStatusModel->zrSetCalc(QStringLiteral("ICALC_DEVICE_STATUS"), [](const auto &aValue) {
        return func_GetDeviceStatus(aValue(QStringLiteral("BEL_TYPE")), aValue(QStringLiteral("DEVICE_NO_POWER")),
                                    aValue(QStringLiteral("DEVICE_LOW_BATTERY")));
    });
    FDeviceStatusModel->zrSetCalc(QStringLiteral("ICALC_DISPLAY"), [](const auto &aValue) {
        if (aValue(QStringLiteral("BEL_TYPE")) != ZRBellType::cRepeater)
            return aValue(QStringLiteral("BEL_PC_DISPLAY1"));
        return routine_GetDisplay(aValue(QStringLiteral("BEL_PC_DISPLAY1")), aValue(QStringLiteral("BEL_PC_DISPLAY2")));
    });
    dgrd_DeviceStatus->setModel(FDeviceStatusModel);
    vDevice->addWidget(dgrd_DeviceStatus);
    vBottomLayout->addWidget(pnl_DeviceStatus);

    pnl_Memo = zrPanel(QStringLiteral("pnl_Memo"), aParent);
    pnl_Memo->setFixedHeight(100);
    auto *vMemo = new QHBoxLayout(pnl_Memo);
    vMemo->setContentsMargins(0, 0, 0, 0);
    vMemo->setSpacing(0);
    edt_Memo = new QPlainTextEdit(pnl_Memo);
    edt_Memo->setObjectName(QStringLiteral("edt_Memo"));
    edt_Memo->installEventFilter(this);
    auto *vSave = new QPushButton(QStringLiteral("Save"), pnl_Memo);
    vSave->setObjectName(QStringLiteral("btn_SaveMemo"));
    vSave->setFixedWidth(50);
    vSave->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // No action of its own: taking the focus from the memo saves it.
    vSave->setFocusPolicy(Qt::StrongFocus);
    connect(vSave, &QPushButton::clicked, vSave, [vSave] { vSave->setFocus(); });
    vMemo->addWidget(edt_Memo, 1);
    vMemo->addWidget(vSave);
    vBottomLayout->addWidget(pnl_Memo);
}

void ZRLogPanel::zrStart()
{
    ZRGrid::zrInit(dgrd_DeviceStatus, QStringLiteral("GulimChe"), 9);
    ZRGrid::zrInit(dgrd_Log, QStringLiteral("GulimChe"), 9);
    // A view that read its log before the grid was set up (the map view) gets its captions now.
    if (FLogModel->columnCount() > 0)
        zrShowColumns(dgrd_Log, *FLogModel, std::begin(cLogColumns), std::end(cLogColumns));
    if (ZRGridDelegate *vDelegate = ZRGrid::zrDelegate(dgrd_Log)) {
        vDelegate->zrAddRule([this](const QModelIndex &aIndex) -> std::optional<ZRCellColors> {
            const QString vStatus = FLogModel->zrText(aIndex.row(), QStringLiteral("CAL_STATUS"));
            if (vStatus != ZRCallStatus::cNew && vStatus != ZRCallStatus::cRecall)
                return std::nullopt;
            // The selected row keeps its red a shade darker (the grid's rule colours).
            const QColor vRed(255, 0, 0);
            return ZRCellColors{vRed, ZRContrast::zrTextOn(vRed)};
        });
    }
    if (ZRGridDelegate *vDelegate = ZRGrid::zrDelegate(dgrd_DeviceStatus)) {
        vDelegate->zrAddRule([this](const QModelIndex &aIndex) -> std::optional<ZRCellColors> {
            if (aIndex.column() != FDeviceStatusModel->zrColumn(QStringLiteral("ICALC_DEVICE_STATUS")))
                return std::nullopt;
            return ZRCellColors{QColor(255, 0, 0), QColor(255, 255, 255)};
        });
    }
    connect(dgrd_Log->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aCurrent) { zrSetCurrentRow(aCurrent.row()); });
    FDates->zrStart(cDaysShown);
    FGuard.zrRun(QStringLiteral("btn_RefreshLog"), [this] { zrRefresh(); });
    FGuard.zrRun(QStringLiteral("fdq_DeviceStatus"), [this] { zrRefreshDeviceStatus(); });
}

void ZRLogPanel::zrKeepOnToday()
{
    FDates->zrKeepOnToday();
}

void ZRLogPanel::zrRefresh()
{
    FDates->zrKeepOnToday();
    const ZRViewStatements::ZRDayRange vRange = FDates->zrRange();
    const QString vRead = vRange.FROM_TIME + vRange.TO_TIME;
    // Another range starts on its first page; the same one keeps the rows scrolled to.
    if (vRead != FRangeRead)
        FLog->zrSetRange(vRange);
    else
        FLog->zrReload();
    FRangeRead = vRead;
    zrAfterRead();
}

void ZRLogPanel::zrMerge(const QList<qint64> &aCAL_ZRIDs)
{
    if (FRangeRead.isEmpty()) {
        zrRefresh();
        return;
    }
    FLog->zrMerge(aCAL_ZRIDs);
    zrAfterRead();
}

void ZRLogPanel::zrAfterRead()
{
    // The columns come once with the first rows; a refresh only brings other rows.
    if (dgrd_Log->horizontalHeader()->hiddenSectionCount() == 0 && FLogModel->columnCount() > 0)
        zrShowColumns(dgrd_Log, *FLogModel, std::begin(cLogColumns), std::end(cLogColumns));
    const bool vRows = FLog->rowCount() > 0;
    for (QComboBox *vCombo : cbb_CalvetraSections)
        vCombo->setEnabled(vRows);
    edt_Memo->setEnabled(vRows);
    zrSelectCurrent();
    zrShowFields();
}

void ZRLogPanel::zrSelectCurrent()
{
    const int vRow = FLog->zrCurrentRow();
    QItemSelectionModel *vSelection = dgrd_Log->selectionModel();
    if (!vSelection || vSelection->currentIndex().row() == vRow)
        return;
    const QSignalBlocker vBlock(vSelection);
    if (vRow < 0)
        vSelection->clear();
    else
        vSelection->setCurrentIndex(dgrd_Log->model()->index(vRow, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    dgrd_Log->viewport()->update();
}

void ZRLogPanel::zrShowFields()
{
    // A field being edited keeps what the person typed; the others show the current call.
    for (int i = 0; i < cbb_CalvetraSections.size(); ++i) {
        QComboBox *vCombo = cbb_CalvetraSections.at(i);
        const QString vValue = zrValue(ZRViewStatements::zrSectionColumn(i + 1));
        if (FSectionShown.size() <= i)
            FSectionShown << QString();
        if (vCombo->hasFocus() || vCombo->lineEdit()->hasFocus())
            continue;
        FSectionShown[i] = vValue;
        if (vCombo->currentText() != vValue)
            vCombo->setEditText(vValue);
    }
    if (edt_Memo->hasFocus())
        return;
    FMemoShown = zrValue(QStringLiteral("CAL_COMPLETE_MEMO"));
    if (edt_Memo->toPlainText() != FMemoShown)
        edt_Memo->setPlainText(FMemoShown);
}

void ZRLogPanel::zrSetCurrentRow(int aRow)
{
    if (aRow == FLog->zrCurrentRow())
        return;
    // The fields still hold the row being left: save them to that row first.
    FGuard.zrRun(QStringLiteral("dgrd_Log"), [this] {
        if (edt_Memo->hasFocus())
            edt_MemoExit();
    });
    FLog->zrSetCurrentRow(aRow);
}

QString ZRLogPanel::zrValue(const QString &aField) const
{
    const int vRow = FLog->zrCurrentRow();
    if (vRow < 0)
        return QString();
    return FLog->zrValue(vRow, aField).toString().trimmed();
}

qint64 ZRLogPanel::zrCurrentCAL_ZRID() const
{
    const int vRow = FLog->zrCurrentRow();
    return vRow < 0 ? -1 : FLog->zrCAL_ZRID(vRow);
}

void ZRLogPanel::zrWriteCallColumn(const QString &aColumn, const QString &aValue)
{
    const qint64 vCAL_ZRID = zrCurrentCAL_ZRID();
    if (vCAL_ZRID < 0)
        return;
    ZRCallNotes::zrWriteCallColumn(FConnection, vCAL_ZRID, aColumn, aValue, zrValue(QStringLiteral("CAL_STATUS")));
}

void ZRLogPanel::edt_MemoExit()
{
    const QString vText = edt_Memo->toPlainText();
    if (!edt_Memo->isEnabled() || vText == FMemoShown)
        return;
    FMemoShown = vText;
    zrWriteCallColumn(QStringLiteral("CAL_COMPLETE_MEMO"), vText);
}

void ZRLogPanel::cbb_CalvetraSectionEnter(int aNumber)
{
    QComboBox *vCombo = cbb_CalvetraSections.at(aNumber - 1);
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(ZRViewStatements::zrSectionValuesSQL(aNumber));
    vQuery->open();
    const QSignalBlocker vBlock(vCombo);
    vCombo->clear();
    for (int i = 0; i < vQuery->recordCount(); ++i)
        vCombo->addItem(vQuery->records().at(i).value(0).toString().trimmed());
    vCombo->setEditText(FSectionShown.value(aNumber - 1));
}

void ZRLogPanel::cbb_CalvetraSectionExit(int aNumber)
{
    QComboBox *vCombo = cbb_CalvetraSections.at(aNumber - 1);
    const QString vColumn = ZRViewStatements::zrSectionColumn(aNumber);
    if (!vCombo->isEnabled() || vCombo->currentText() == FSectionShown.value(aNumber - 1))
        return;
    FSectionShown[aNumber - 1] = vCombo->currentText();
    zrWriteCallColumn(vColumn, vCombo->currentText());
}

void ZRLogPanel::dgrd_LogCellDblClick(int aRow)
{
    FLog->zrSetCurrentRow(aRow);
    if (!ZRCallStatus::zrIsOpen(zrValue(QStringLiteral("CAL_STATUS"))))
        return;
    const qint64 vCAL_ZRID = zrCurrentCAL_ZRID();
    const ZRConfirmAnswer vAnswer = ZRNotifier::zrInstance().zrConfirm(
        QString(),
        QStringLiteral("Complete With Memo?\rTime: ") + zrValue(QStringLiteral("CAL_CALL_TIME")) +
            QStringLiteral("\rDisplay: ") + zrValue(QStringLiteral("CAL_DISPLAY")),
        edt_Memo->toPlainText());
    if (vAnswer.Yes)
        FEngine.zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vCAL_ZRID, vAnswer.Memo);
}

void ZRLogPanel::DeleteOne1Click()
{
    const qint64 vCAL_ZRID = zrCurrentCAL_ZRID();
    if (vCAL_ZRID < 0)
        return;
    const ZRConfirmAnswer vAnswer = ZRNotifier::zrInstance().zrConfirm(
        QString(), QStringLiteral("Delete One?\rTime: ") + zrValue(QStringLiteral("CAL_CALL_TIME")) +
                       QStringLiteral("\rDisplay: ") + zrValue(QStringLiteral("CAL_DISPLAY")));
    if (!vAnswer.Yes)
        return;
    // Its commit brings the deleted call to every view, this one included, by rows.
    ZRCallDeletion::zrDeleteCalls(FConnection, {vCAL_ZRID});
    emit zrCallsDeleted();
}

void ZRLogPanel::DeleteAll1Click()
{
    if (FLog->rowCount() == 0 || !ZRNotifier::zrInstance().zrConfirm(QString(), QStringLiteral("Delete All?")).Yes)
        return;
    // Every call the log shows, also those not scrolled to yet; none that came after the last read.
    const ZRViewStatements::ZRDayRange vRange = FDates->zrRange();
    ZRCallDeletion::zrDeleteWhere(FConnection,
                                  ZRViewStatements::zrLogRows() + QStringLiteral(" AND CAL_ZRID <= :NEWEST"),
                                  {{QStringLiteral("FROM_TIME"), vRange.FROM_TIME},
                                   {QStringLiteral("TO_TIME"), vRange.TO_TIME},
                                   {QStringLiteral("NEWEST"), FLog->zrCAL_ZRID(0)}});
    emit zrCallsDeleted();
}

void ZRLogPanel::zrRefreshDeviceStatus()
{
    FDeviceStatusData->open();
    zrShowColumns(dgrd_DeviceStatus, *FDeviceStatusModel, std::begin(cDeviceColumns), std::end(cDeviceColumns));
    pnl_DeviceStatus->setVisible(FDeviceStatusData->rowCount() > 0);
}

void ZRLogPanel::zrSetSectionsVisible(bool aVisible)
{
    pnl_CalvetraSection->setVisible(aVisible);
}

void ZRLogPanel::zrSetGridBackground(const QColor &aColor)
{
    QPalette vPalette = dgrd_Log->palette();
    vPalette.setColor(QPalette::Base, aColor);
    vPalette.setColor(QPalette::AlternateBase, aColor);
    dgrd_Log->setPalette(vPalette);
}

bool ZRLogPanel::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == edt_Memo && aEvent->type() == QEvent::FocusOut)
        FGuard.zrRun(QStringLiteral("edt_Memo"), [this] { edt_MemoExit(); });
    for (int i = 0; i < cbb_CalvetraSections.size(); ++i) {
        QComboBox *vCombo = cbb_CalvetraSections.at(i);
        if (aWatched != vCombo && aWatched != vCombo->lineEdit())
            continue;
        const int vNumber = i + 1;
        const auto vReason = [aEvent] { return static_cast<QFocusEvent *>(aEvent)->reason(); };
        if (aEvent->type() == QEvent::FocusIn && aWatched == vCombo->lineEdit() && vReason() != Qt::PopupFocusReason) {
            FGuard.zrRun(QStringLiteral("cbb_CalvetraSection"), [this, vNumber] { cbb_CalvetraSectionEnter(vNumber); });
        } else if (aEvent->type() == QEvent::FocusOut && aWatched == vCombo->lineEdit() &&
                   vReason() != Qt::PopupFocusReason) {
            FGuard.zrRun(QStringLiteral("cbb_CalvetraSection"), [this, vNumber] { cbb_CalvetraSectionExit(vNumber); });
        } else if (aEvent->type() == QEvent::KeyPress) {
            const int vKey = static_cast<QKeyEvent *>(aEvent)->key();
            if (vKey == Qt::Key_Return || vKey == Qt::Key_Enter) {
                FGuard.zrRun(QStringLiteral("cbb_CalvetraSection"),
                             [this, vNumber] { cbb_CalvetraSectionExit(vNumber); });
                focusNextChild();
                return true;
            }
        }
    }
    return QWidget::eventFilter(aWatched, aEvent);
}
