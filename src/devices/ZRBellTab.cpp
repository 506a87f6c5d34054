#include "devices/ZRBellTab.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "devices/Tf_Bell.h"
#include "devices/ZRBellCheck.h"
#include "devices/ZRBellColumns.h"
#include "devices/ZRBellDelegate.h"
#include "devices/ZRBellImport.h"
#include "devices/ZRBellListModel.h"
#include "devices/ZRBellRows.h"
#include "devices/ZRDeviceControls.h"
#include "devices/ZRSheetLoad.h"
#include "engine/BellKeys.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "engine/sound/ZRSoundPlayer.h"
#include "sheet/ZRExcel.h"
#include "sheet/ZRSheetExport.h"
#include "sheet/ZRSheetShown.h"
#include "sheet/ZRXlsWriter.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRKeywordFilter.h"
#include "store/ZRQuery.h"
#include "ui/ZRForm.h"
#include "ui/ZRGrid.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString cSendCheck = QStringLiteral("ManagerSend All Check");
const QString cSendUnCheck = QStringLiteral("ManagerSend All UnCheck");
const QString cPortNotFound = QStringLiteral("Error761: Port Was Not Found");

using ZRDeviceControls::cScreenTitle;
using ZRDeviceControls::zrButton;
using ZRDeviceControls::zrGridView;
using ZRDeviceControls::zrOnChange;
using ZRDeviceControls::zrShowError;

} // namespace

ZRBellTab::ZRBellTab(const ZRBellScreenParts &aParts, QWidget *aParent)
    : QWidget(aParent)
    , FConnection(aParts.Connection)
    , FReceiver(aParts.Receiver)
    , FPlayer(aParts.Player ? *aParts.Player : zrSoundPlayer())
    , fdq_Bell(aParts.Connection.NewQuery())
    , FBellEditMode(Tf_Bell::cBrowse)
{
    setObjectName(QStringLiteral("ts_Bell"));
    fdq_Bell->setSQL(ZRBellColumns::zrBellSQL());
    fdq_Bell->setUpdateTable(QStringLiteral("T_BELL"));
    FBells = new ZRDataSet(*fdq_Bell, this);
    FBellFilter = new ZRKeywordFilter(this);
    FBellFilter->setSourceModel(FBells);
    FBellList = new ZRBellListModel(this);
    FBellList->setSourceModel(FBellFilter);

    auto *vLayout = new QVBoxLayout(this);
    auto *vTools = new QWidget(this);
    vTools->setObjectName(QStringLiteral("pnl_BellTool"));
    auto *vRow = new QHBoxLayout(vTools);
    vRow->setContentsMargins(0, 0, 0, 0);
    btn_RefreshBell = zrButton(vTools, vRow, QStringLiteral("btn_RefreshBell"), QStringLiteral("Refresh"));
    btn_EditBell = zrButton(vTools, vRow, QStringLiteral("btn_EditBell"), QStringLiteral("Edit"));
    btn_SaveBell = zrButton(vTools, vRow, QStringLiteral("btn_SaveBell"), QStringLiteral("Save"));
    btn_CancelBell = zrButton(vTools, vRow, QStringLiteral("btn_CancelBell"), QStringLiteral("Cancel"));
    vRow->addSpacing(12);
    btn_DeleteBell = zrButton(vTools, vRow, QStringLiteral("btn_DeleteBell"), QStringLiteral("Delete"));
    btn_ClearBell = zrButton(vTools, vRow, QStringLiteral("btn_ClearBell"), QStringLiteral("Clear"));
    btn_ReadBell = zrButton(vTools, vRow, QStringLiteral("btn_ReadBell"), QStringLiteral("Read"));
    btn_ImportBell = zrButton(vTools, vRow, QStringLiteral("btn_ImportBell"), QStringLiteral("Import"));
    btn_ExportBell = zrButton(vTools, vRow, QStringLiteral("btn_ExportBell"), QStringLiteral("Export"));
    btn_SoundPlay = zrButton(vTools, vRow, QStringLiteral("btn_SoundPlay"), QStringLiteral("SoundPlay"));
    vRow->addStretch(1);
    edt_SearchSection_Bell = new QComboBox(vTools);
    edt_SearchSection_Bell->setObjectName(QStringLiteral("edt_SearchSection_Bell"));
    edt_SearchSection_Bell->addItems(ZRBellColumns::zrSearchSections());
    vRow->addWidget(edt_SearchSection_Bell);
    edt_SearchKeyWord_Bell = new QLineEdit(vTools);
    edt_SearchKeyWord_Bell->setObjectName(QStringLiteral("edt_SearchKeyWord_Bell"));
    edt_SearchKeyWord_Bell->setMaxLength(50);
    edt_SearchKeyWord_Bell->setPlaceholderText(QStringLiteral("search keyword"));
    edt_SearchKeyWord_Bell->setMinimumWidth(200);
    vRow->addWidget(edt_SearchKeyWord_Bell);
    btn_SearchBell = zrButton(vTools, vRow, QStringLiteral("btn_SearchBell"), QStringLiteral("Search"));
    vLayout->addWidget(vTools);

    pnl_BellManager = new QWidget(this);
    pnl_BellManager->setObjectName(QStringLiteral("pnl_BellManager"));
    auto *vManager = new QHBoxLayout(pnl_BellManager);
    vManager->setContentsMargins(0, 0, 0, 0);
    btn_ManagerReg =
        zrButton(pnl_BellManager, vManager, QStringLiteral("btn_ManagerReg"), QStringLiteral("ManagerReg"));
    edt_ManagerNameUpdate = new QLineEdit(pnl_BellManager);
    edt_ManagerNameUpdate->setObjectName(QStringLiteral("edt_ManagerNameUpdate"));
    // What BEL_MANAGER_NAME holds: a longer name could not be saved.
    edt_ManagerNameUpdate->setMaxLength(ZRBellColumns::zrColumn(QStringLiteral("BEL_MANAGER_NAME")).MaxLength);
    edt_ManagerNameUpdate->setPlaceholderText(QStringLiteral("manager name"));
    edt_ManagerNameUpdate->setMinimumWidth(200);
    vManager->addWidget(edt_ManagerNameUpdate);
    btn_ManagerNameUpdate = zrButton(pnl_BellManager, vManager, QStringLiteral("btn_ManagerNameUpdate"),
                                     QStringLiteral("ManagerName Update"));
    btn_ManagerSendToggle = zrButton(pnl_BellManager, vManager, QStringLiteral("btn_ManagerSendToggle"), cSendCheck);
    vManager->addStretch(1);
    vLayout->addWidget(pnl_BellManager);

    dgrd_Bell = zrGridView(this, QStringLiteral("dgrd_Bell"));
    dgrd_Bell->setModel(FBellList);
    auto *vDelegate = new ZRBellDelegate(dgrd_Bell);
    dgrd_Bell->setItemDelegate(vDelegate);
    connect(vDelegate, &ZRBellDelegate::zrEnterPressed, this, &ZRBellTab::zrMoveToNextRow);
    dgrd_Bell->installEventFilter(this);
    vLayout->addWidget(dgrd_Bell, 1);

    connect(btn_RefreshBell, &QPushButton::clicked, this, &ZRBellTab::routine_RefreshBell);
    connect(btn_EditBell, &QPushButton::clicked, this, [this] { SetBellEditMode(Tf_Bell::cEdit); });
    connect(btn_SaveBell, &QPushButton::clicked, this, &ZRBellTab::routine_SaveBell);
    connect(btn_CancelBell, &QPushButton::clicked, this, &ZRBellTab::routine_RefreshBell);
    connect(btn_DeleteBell, &QPushButton::clicked, this, &ZRBellTab::routine_DeleteBell);
    connect(btn_ClearBell, &QPushButton::clicked, this, &ZRBellTab::routine_ClearBell);
    connect(btn_ReadBell, &QPushButton::clicked, this, &ZRBellTab::routine_ReadBell);
    connect(btn_ImportBell, &QPushButton::clicked, this, &ZRBellTab::routine_ImportBell);
    connect(btn_ExportBell, &QPushButton::clicked, this, &ZRBellTab::routine_ExportBell);
    connect(btn_SoundPlay, &QPushButton::clicked, this, &ZRBellTab::routine_SoundPlay);
    connect(btn_SearchBell, &QPushButton::clicked, this, &ZRBellTab::routine_SearchBell);
    connect(edt_SearchKeyWord_Bell, &QLineEdit::returnPressed, this, &ZRBellTab::routine_SearchBell);
    connect(btn_ManagerReg, &QPushButton::clicked, this, &ZRBellTab::routine_ManagerReg);
    connect(btn_ManagerNameUpdate, &QPushButton::clicked, this, &ZRBellTab::routine_ManagerNameUpdate);
    connect(btn_ManagerSendToggle, &QPushButton::clicked, this, &ZRBellTab::routine_ManagerSendToggle);
    zrOnChange(FBellList, this, [this] { zrUpdateActions(); });

    FChooseImportFile = [](QWidget *aOwner) {
        return QFileDialog::getOpenFileName(aOwner, QStringLiteral("Import"), ZRStationFolder::zrPath());
    };
    FOpenFile = [](const QString &aFileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(aFileName)); };
    if (FReceiver)
        FReceiver->zrSetLearningTarget(this);
    zrUpdateActions();
}

ZRBellTab::~ZRBellTab()
{
    if (FReceiver)
        FReceiver->zrSetLearningTarget(nullptr);
    FSoundThreads.zrStop();
}

void ZRBellTab::zrShowColumns(bool aMap, bool aType, bool aManager)
{
    const auto vShow = [this](const char *aField, bool aVisible) {
        dgrd_Bell->setColumnHidden(ZRBellColumns::zrIndexOf(QLatin1String(aField)), !aVisible);
    };
    for (const char *vField : {"MAP_ZRID", "MAP_NAME", "BEL_LEFT", "BEL_TOP"})
        vShow(vField, aMap);
    for (const char *vField : {"BEL_TYPE", "BEL_TYPESTR", "BEL_PAIRCODE"})
        vShow(vField, aType);
    for (const char *vField : {"BEL_MANAGER_NAME", "BEL_SEND"})
        vShow(vField, aManager);
    pnl_BellManager->setVisible(aManager);
}

void ZRBellTab::zrInitGrid()
{
    ZRGridModel &vGrid = ZRGrid::zrInit(dgrd_Bell, QString::fromLatin1(ZRForm::cFontFamily), 9, QFont::Bold);
    const QList<ZRBellColumn> &vColumns = ZRBellColumns::zrColumns();
    for (int vColumn = 0; vColumn < vColumns.size(); ++vColumn) {
        vGrid.zrSetCaption(vColumn, vColumns.at(vColumn).Caption);
        ZRGrid::zrAutoFormat(dgrd_Bell, vColumn);
        if (vColumns.at(vColumn).Characters > 0)
            ZRGrid::zrSetColumn(dgrd_Bell, vColumn, vColumns.at(vColumn).Characters, vGrid.zrAlignment(vColumn));
    }
    vGrid.zrSetCheckKind(ZRBellColumns::zrIndexOf(QStringLiteral("BEL_RECEIVE")), ZRCheckKind::ckOX);
    vGrid.zrSetCheckKind(ZRBellColumns::zrIndexOf(QStringLiteral("BEL_SEND")), ZRCheckKind::ckOX);
    const int vStatus = ZRBellColumns::zrIndexOf(ZRBellColumns::cDeviceStatus);
    ZRGrid::zrDelegate(dgrd_Bell)->zrAddRule([vStatus](const QModelIndex &aIndex) -> std::optional<ZRCellColors> {
        if (aIndex.column() == vStatus && !aIndex.data().toString().isEmpty())
            return ZRCellColors{QColor(Qt::red), QColor(Qt::white)};
        return std::nullopt;
    });
    // The grid's presentation model came with a selection model of its own.
    connect(dgrd_Bell->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        FBells->zrSetCurrentRow(zrCurrentDataRow());
        zrUpdateActions();
    });
    dgrd_Bell->setColumnHidden(ZRBellColumns::zrIndexOf(QStringLiteral("BEL_KEY16")), true);
    dgrd_Bell->setColumnHidden(ZRBellColumns::zrIndexOf(QStringLiteral("BEL_SECTION")), true);
}

void ZRBellTab::zrUpdateActions()
{
    const bool vBrowse = FBellEditMode == Tf_Bell::cBrowse;
    const bool vEdit = FBellEditMode == Tf_Bell::cEdit;
    const bool vRows = FBellList->rowCount() > 0;
    const int vRow = zrCurrentDataRow();
    btn_RefreshBell->setEnabled(vBrowse);
    btn_EditBell->setEnabled(vBrowse);
    btn_CancelBell->setEnabled(vEdit || FBells->zrHasChanges());
    btn_SaveBell->setEnabled(vEdit || FBells->zrHasChanges());
    btn_DeleteBell->setEnabled(vEdit && vRows);
    btn_ClearBell->setEnabled(vEdit && vRows);
    btn_ImportBell->setEnabled(vEdit);
    btn_ReadBell->setEnabled(vEdit);
    edt_ManagerNameUpdate->setEnabled(vEdit && vRows);
    btn_ManagerNameUpdate->setEnabled(vEdit && vRows);
    btn_ManagerSendToggle->setEnabled(vEdit && vRows);
    btn_SoundPlay->setEnabled(vRow >= 0 &&
                              !FBells->zrValue(vRow, QStringLiteral("BEL_SOUND")).toString().trimmed().isEmpty());
    btn_ManagerReg->setEnabled(vEdit && vRow >= 0 &&
                               FBells->zrValue(vRow, QStringLiteral("BEL_TYPE")).toString().trimmed() ==
                                   QLatin1String("1"));
    btn_ExportBell->setEnabled(vBrowse && vRows);
}

void ZRBellTab::SetBellEditMode(int aMode)
{
    Tf_Bell::zrCheckEditMode(aMode, "BellEditMode");
    FBellEditMode = aMode;
    ZRGrid::zrSetGridMode(dgrd_Bell, aMode);
    zrUpdateActions();
}

int ZRBellTab::zrDataRow(int aViewRow) const
{
    if (aViewRow < 0 || aViewRow >= FBellFilter->rowCount())
        return -1;
    return FBellFilter->mapToSource(FBellFilter->index(aViewRow, 0)).row();
}

int ZRBellTab::zrViewRow(int aDataRow) const
{
    if (aDataRow < 0 || aDataRow >= FBells->rowCount())
        return -1;
    return FBellFilter->mapFromSource(FBells->index(aDataRow, 0)).row();
}

int ZRBellTab::zrCurrentDataRow() const
{
    return zrDataRow(dgrd_Bell->currentIndex().row());
}

void ZRBellTab::zrMoveToNextRow()
{
    const QModelIndex vCurrent = dgrd_Bell->currentIndex();
    if (!vCurrent.isValid() || vCurrent.row() + 1 >= dgrd_Bell->model()->rowCount())
        return;
    dgrd_Bell->setCurrentIndex(dgrd_Bell->model()->index(vCurrent.row() + 1, vCurrent.column()));
}

bool ZRBellTab::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == dgrd_Bell && aEvent->type() == QEvent::KeyPress) {
        const auto *vKey = static_cast<QKeyEvent *>(aEvent);
        if ((vKey->key() == Qt::Key_Return || vKey->key() == Qt::Key_Enter) &&
            !(vKey->modifiers() & Qt::ShiftModifier)) {
            // An open editor takes its own keys; this is Enter on a cell not being edited.
            zrMoveToNextRow();
            return true;
        }
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

void ZRBellTab::routine_RefreshBell()
{
    FBellEditMode = Tf_Bell::cBrowse;
    ZRGrid::zrSetGridMode(dgrd_Bell, Tf_Bell::cBrowse);
    const int vColumn = std::max(0, dgrd_Bell->currentIndex().column());
    FBells->RefreshKeepingPosition();
    const int vNow = zrViewRow(FBells->zrCurrentRow());
    if (vNow >= 0)
        dgrd_Bell->setCurrentIndex(dgrd_Bell->model()->index(vNow, vColumn));
    zrUpdateActions();
}

bool ZRBellTab::zrCheckBells()
{
    static const char *const cFields[] = {"BEL_CHIP",         "BEL_GROUP",        "BEL_PAIRCODE",    "BEL_RECEIVE",
                                          "BEL_MAIN_DISPLAY", "BEL_PC_DISPLAY1",  "BEL_PC_DISPLAY2", "BEL_COLOR",
                                          "BEL_SOUND",        "BEL_MANAGER_NAME", "BEL_SEND",        "MAP_ZRID",
                                          "BEL_LEFT",         "BEL_TOP"};
    for (int vRow = 0; vRow < FBells->rowCount(); ++vRow) {
        const ZRUpdateStatus vStatus = FBells->zrStatus(vRow);
        if (vStatus != ZRUpdateStatus::usModified && vStatus != ZRUpdateStatus::usInserted)
            continue;
        for (const char *vField : cFields) {
            const QVariant vValue = FBells->zrValue(vRow, QLatin1String(vField));
            bool vIsNumber = false;
            const double vNumber = vValue.toDouble(&vIsNumber);
            const bool vNumeric = vValue.typeId() != QMetaType::QString && vIsNumber;
            const ZRBellCheck::ZRChecked vChecked = ZRBellCheck::zrCheck(
                QLatin1String(vField), vValue.toString(),
                vNumeric ? std::optional<double>(vNumber) : ZRSheetShown::zrParseNumber(vValue.toString()));
            if (vChecked.Error.isEmpty())
                continue;
            const int vColumn = ZRBellColumns::zrIndexOf(QLatin1String(vField));
            const int vViewRow = zrViewRow(vRow);
            if (vViewRow >= 0)
                dgrd_Bell->setCurrentIndex(dgrd_Bell->model()->index(vViewRow, vColumn));
            const ZRGridModel *vGrid = ZRGrid::zrModel(dgrd_Bell);
            zrShowError(ZRBellCheck::zrCellMessage(
                (vViewRow >= 0 ? vViewRow : vRow) + 1, QString(),
                vGrid ? vGrid->zrCaption(vColumn) : ZRBellColumns::zrColumns().at(vColumn).Caption, vChecked.Error));
            return false;
        }
    }
    return true;
}

void ZRBellTab::routine_SaveBell()
{
    // A cell that does not fit its column is named before anything is written.
    if (!zrCheckBells())
        return;
    // Many rows take a while: show how far it is (the window keeps painting) and let the
    // person give up, which writes nothing.
    std::unique_ptr<QProgressDialog> vProgress;
    const int vChanges = FBells->zrChangeCount();
    if (vChanges > cProgressRows)
        vProgress = zrProgressDialog(QStringLiteral("Saving %1 bells").arg(vChanges), vChanges);
    // Frames learned meanwhile wait: the rows must not move under the save.
    FImporting = true;
    try {
        FBells->zrSaveToDataBase(QStringLiteral("T_BELL_AIUD"), [&vProgress](int aDone, int) {
            if (vProgress && aDone % 100 == 0)
                vProgress->setValue(aDone);
            return !vProgress || !vProgress->wasCanceled();
        });
    } catch (const ZRError &vError) {
        vProgress.reset();
        zrTakeLearned();
        zrShowError(vError.message());
        return;
    }
    vProgress.reset();
    zrTakeLearned();
    routine_RefreshBell();
    emit zrSaved();
}

void ZRBellTab::routine_DeleteBell()
{
    const int vRow = zrCurrentDataRow();
    if (vRow >= 0)
        FBells->zrDelete(vRow);
}

void ZRBellTab::routine_ClearBell()
{
    const int vFirst = std::max(0, dgrd_Bell->currentIndex().row());
    QList<int> vRows;
    for (int vViewRow = vFirst; vViewRow < FBellFilter->rowCount(); ++vViewRow)
        vRows << zrDataRow(vViewRow);
    if (vRows.isEmpty())
        return;
    // Clear, Read and Save gives learned bells without what a person gave them.
    const QString vText = QStringLiteral("Clear %1 bells from the list?\rWhen saved, their display names, manager "
                                         "names and map places are lost, also for bells read again from the "
                                         "receiver.")
                              .arg(vRows.size());
    if (!ZRNotifier::zrInstance().zrConfirm(cScreenTitle, vText).Yes)
        return;
    FBells->zrDeleteRows(vRows);
}

std::unique_ptr<QProgressDialog> ZRBellTab::zrProgressDialog(const QString &aText, int aTotal)
{
    auto vProgress = std::make_unique<QProgressDialog>(aText, QStringLiteral("Cancel"), 0, aTotal, this);
    vProgress->setObjectName(QStringLiteral("dlg_SaveProgress"));
    vProgress->setWindowTitle(cScreenTitle);
    vProgress->setWindowModality(Qt::WindowModal);
    vProgress->setMinimumDuration(300);
    return vProgress;
}

void ZRBellTab::zrTakeLearned()
{
    FImporting = false;
    const QList<ZRLearnedBell> vLearned = std::exchange(FLearnedDuringImport, {});
    for (const ZRLearnedBell &vBell : vLearned) {
        if (!zrHasBell(vBell.BEL_CHIP, vBell.BEL_KEY16))
            zrAppendBell(vBell);
    }
}

void ZRBellTab::routine_ReadBell()
{
    if (!FReceiver || !FReceiver->zrIsConnected()) {
        zrShowError(cPortNotFound);
        return;
    }
    if (FBells->rowCount() > 0 &&
        !ZRNotifier::zrInstance()
             .zrConfirm(cScreenTitle, QStringLiteral("overrite bell info with device.\rcontinue?"))
             .Yes)
        return;
    if (!FReceiver->zrWrite(cLearningRequest))
        zrShowError(cPortNotFound);
}

void ZRBellTab::routine_ManagerReg()
{
    const int vRow = zrCurrentDataRow();
    if (vRow < 0)
        return;
    try {
        const ZRStringList vKeys = zrBuildKeyList();
        const QString vKeyNumber =
            GetZRKey(vKeys, FBells->zrValue(vRow, QStringLiteral("BEL_KEY16")).toString().trimmed());
        const QString vCode = GetZRValue(vKeys, vKeyNumber + QStringLiteral("-1"));
        const QByteArray vCommand = QByteArray(1, '\x02') + vCode.toLatin1() + ' ' +
                                    FBells->zrValue(vRow, QStringLiteral("BEL_CHIP")).toString().trimmed().toLatin1() +
                                    QByteArray(1, '\x03');
        if (!FReceiver || !FReceiver->zrWrite(vCommand))
            zrShowError(cPortNotFound);
    } catch (const ZRError &vError) {
        zrShowError(vError.message());
    }
}

void ZRBellTab::zrSetEveryRow(const QString &aField, const QVariant &aValue)
{
    const QModelIndex vCurrent = dgrd_Bell->currentIndex();
    dgrd_Bell->setUpdatesEnabled(false);
    for (int vViewRow = 0; vViewRow < FBellFilter->rowCount(); ++vViewRow)
        FBells->zrSetValue(zrDataRow(vViewRow), aField, aValue);
    dgrd_Bell->setUpdatesEnabled(true);
    dgrd_Bell->setCurrentIndex(vCurrent);
}

void ZRBellTab::routine_ManagerNameUpdate()
{
    zrSetEveryRow(QStringLiteral("BEL_MANAGER_NAME"), edt_ManagerNameUpdate->text());
}

void ZRBellTab::routine_ManagerSendToggle()
{
    const bool vCheck = btn_ManagerSendToggle->text() == cSendCheck;
    zrSetEveryRow(QStringLiteral("BEL_SEND"), vCheck ? QStringLiteral("O") : QStringLiteral("X"));
    btn_ManagerSendToggle->setText(vCheck ? cSendUnCheck : cSendCheck);
}

void ZRBellTab::routine_SoundPlay()
{
    const int vRow = zrCurrentDataRow();
    if (vRow < 0)
        return;
    const QString vSound = FBells->zrValue(vRow, QStringLiteral("BEL_SOUND")).toString().trimmed();
    if (!vSound.isEmpty())
        zrPlayAudioThread(FSoundThreads, FPlayer, vSound, ZRSoundPlayer::cSndSync);
}

void ZRBellTab::routine_SearchBell()
{
    const int vKeep = zrCurrentDataRow();
    FBellFilter->zrSetFilter(edt_SearchKeyWord_Bell->text(),
                             ZRBellColumns::zrSearchFields(edt_SearchSection_Bell->currentText()));
    const int vRow = zrViewRow(vKeep);
    if (vRow >= 0)
        dgrd_Bell->setCurrentIndex(dgrd_Bell->model()->index(vRow, std::max(0, dgrd_Bell->currentIndex().column())));
    FBells->zrSetCurrentRow(zrCurrentDataRow());
    zrUpdateActions();
}

qint64 ZRBellTab::zrReserveId()
{
    if (FNextId > FLastId) {
        // One generator round trip for a block of ids; an unused rest is a gap, as any.
        const ZRResultSet vResult = FConnection.zrRun(
            QStringLiteral("SELECT GEN_ID(GEN_COMMON4, %1) AS GEN_ID FROM RDB$DATABASE").arg(FIdBlock));
        FLastId = vResult.Rows.at(0).at(0).toLongLong();
        FNextId = FLastId - FIdBlock + 1;
    }
    return FNextId++;
}

void ZRBellTab::routine_ImportBell()
{
    const QString vFile = FChooseImportFile(this);
    if (vFile.isEmpty())
        return;
    QProgressDialog vProgress(QStringLiteral("Reading %1").arg(vFile), QStringLiteral("Cancel"), 0, 100, this);
    vProgress.setObjectName(QStringLiteral("dlg_ImportProgress"));
    vProgress.setWindowTitle(QStringLiteral("Import"));
    vProgress.setWindowModality(Qt::WindowModal);
    vProgress.setMinimumDuration(300);
    // Learning frames wait until the rows are in, so no frame handling interleaves with them.
    FImporting = true;
    // The grid reads the list once afterwards instead of following every cell of every row.
    FBellFilter->setSourceModel(nullptr);
    try {
        ZRExcel vExcel(1, 2);
        // Read on a worker: the call engine goes on during a long read. Cancelled: no row.
        const bool vRead = zrLoadSheetOffThread(vExcel, vFile, vProgress, 50);
        vProgress.setLabelText(QStringLiteral("Importing %1").arg(vFile));
        const bool vMapColumns = !dgrd_Bell->isColumnHidden(ZRBellColumns::zrIndexOf(QStringLiteral("MAP_ZRID")));
        FIdBlock = 100;
        // This station's export writes the captions as shown here, translated or not.
        QHash<QString, QString> vShown;
        if (const ZRGridModel *vGrid = ZRGrid::zrModel(dgrd_Bell)) {
            const QList<ZRBellColumn> &vColumns = ZRBellColumns::zrColumns();
            for (int vColumn = 0; vColumn < vColumns.size(); ++vColumn)
                vShown.insert(vColumns.at(vColumn).Field, vGrid->zrCaption(vColumn));
        }
        ZRBellImport vImport(
            *FBells, zrBuildKeyList(), [this] { return zrReserveId(); }, vMapColumns, vShown);
        if (vRead)
            vImport.zrRun(vExcel, [&vProgress](int aDone, int aTotal) {
                if (aDone % 200 == 0 || aDone == aTotal)
                    vProgress.setValue(50 + (aTotal > 0 ? aDone * 50 / aTotal : 50));
                return !vProgress.wasCanceled();
            });
    } catch (const ZRError &vError) {
        vProgress.reset();
        zrShowError(vError.message());
    } catch (const std::exception &vError) {
        // Anything else must not skip the clean-up below either.
        vProgress.reset();
        zrShowError(QStringLiteral("The import stopped: %1").arg(QString::fromLocal8Bit(vError.what())));
    }
    FBellFilter->setSourceModel(FBells);
    FIdBlock = 1;
    zrTakeLearned();
    zrUpdateActions();
}

void ZRBellTab::routine_ExportBell()
{
    QStringList vCaptions;
    QList<int> vColumns;
    const QHeaderView *vHeader = dgrd_Bell->horizontalHeader();
    const QAbstractItemModel *vModel = dgrd_Bell->model();
    for (int vVisual = 0; vVisual < vHeader->count(); ++vVisual) {
        const int vColumn = vHeader->logicalIndex(vVisual);
        if (dgrd_Bell->isColumnHidden(vColumn))
            continue;
        vColumns << vColumn;
        vCaptions << vModel->headerData(vColumn, Qt::Horizontal).toString();
    }
    QList<QVariantList> vRows;
    for (int vRow = 0; vRow < vModel->rowCount(); ++vRow) {
        QVariantList vValues;
        for (const int vColumn : vColumns)
            vValues << vModel->index(vRow, vColumn).data(Qt::EditRole);
        vRows << vValues;
    }
    QString vFile;
    try {
        vFile = ZRSheetExport::zrExportFileName(dgrd_Bell->objectName(), ZRClock::zrNow());
        ZRXlsWriter::zrWriteXlsTable(vFile, vCaptions, vRows, QStringLiteral("Bell"));
    } catch (const ZRError &vError) {
        zrShowError(vError.message());
        return;
    }
    if (!FOpenFile(vFile))
        zrShowError(QStringLiteral("Not Found Excel Application Or Failed To Open"));
}

bool ZRBellTab::zrIsLearning() const
{
    // The tab itself may be behind another.
    return window()->isVisible();
}

bool ZRBellTab::zrHasBell(const QString &aBEL_CHIP, const QString &aBEL_KEY16) const
{
    if (FImporting) {
        for (const ZRLearnedBell &vBell : FLearnedDuringImport) {
            if (vBell.BEL_CHIP == aBEL_CHIP && vBell.BEL_KEY16 == aBEL_KEY16)
                return true;
        }
    }
    return ZRBellRows::zrFind(*FBells, aBEL_CHIP, aBEL_KEY16) >= 0;
}

qint64 ZRBellTab::zrNextBellId()
{
    return FConnection.NextId(QStringLiteral("GEN_COMMON4"));
}

void ZRBellTab::zrAppendBell(const ZRLearnedBell &aBell)
{
    if (FImporting) {
        FLearnedDuringImport << aBell;
        return;
    }
    const int vRow = ZRBellRows::zrAppendLearned(*FBells, aBell);
    const int vViewRow = zrViewRow(vRow);
    if (vViewRow >= 0)
        dgrd_Bell->scrollTo(dgrd_Bell->model()->index(vViewRow, 0));
}
