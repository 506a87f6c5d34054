#include "devices/ZRMapTab.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "devices/Tf_Bell.h"
#include "devices/ZRBellTab.h"
#include "devices/ZRDeviceControls.h"
#include "devices/ZRMapPanel.h"
#include "devices/ZRMapPicture.h"
#include "devices/ZRMapSave.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRQuery.h"
#include "ui/ZRForm.h"
#include "ui/ZRFormats.h"
#include "ui/ZRGrid.h"
#include "views/TBellBase.h"
#include "views/ZRBellGeometry.h"
#include "views/ZRPictureDecoder.h"
#include "views/ZRViewReport.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString cTitle = QStringLiteral("Map");
const QString cMapZrid = QStringLiteral("MAP_ZRID");
const QString cMapName = QStringLiteral("MAP_NAME");
const QString cMapImage = QStringLiteral("MAP_IMAGE");
const QString cBelZrid = QStringLiteral("BEL_ZRID");
const QString cBelLeft = QStringLiteral("BEL_LEFT");
const QString cBelTop = QStringLiteral("BEL_TOP");
const int cMapNameLength = 20;

// Row 0 is the "no map" of every bell that is not placed.
const QString cMapSQL = QStringLiteral("SELECT * FROM T_MAP WHERE MAP_ZRID <> 0 ORDER BY MAP_ZRID");

// The odd call keys with their display and place.
const QString cMapBellSQL =
    QStringLiteral("SELECT B.BEL_ZRID, "
                   "CASE WHEN COALESCE(B.BEL_PC_DISPLAY2, '') = '' THEN B.BEL_PC_DISPLAY1 "
                   "ELSE B.BEL_PC_DISPLAY1 || ' ' || B.BEL_PC_DISPLAY2 END AS MAPBEL_DISPLAY, "
                   "M.MAP_NAME, B.MAP_ZRID, B.BEL_LEFT, B.BEL_TOP "
                   "FROM T_BELL B LEFT JOIN T_MAP M ON M.MAP_ZRID = B.MAP_ZRID "
                   "WHERE TRIM(B.BEL_KEY) IN ('1','3','5','7','9','11','13','17','19','21','23') "
                   "ORDER BY B.BEL_ZRID");

// Map names no longer than the list allows.
class ZRMapNameDelegate : public ZRGridDelegate
{
public:
    using ZRGridDelegate::ZRGridDelegate;

    QWidget *createEditor(QWidget *aParent, const QStyleOptionViewItem &aOption,
                          const QModelIndex &aIndex) const override
    {
        QWidget *vEditor = ZRGridDelegate::createEditor(aParent, aOption, aIndex);
        if (auto *vLine = qobject_cast<QLineEdit *>(vEditor))
            vLine->setMaxLength(cMapNameLength);
        return vEditor;
    }
};

// Places as fractions to three decimals: a thousandth of a plan is finer than a bed.
class ZRMapBellDelegate : public ZRGridDelegate
{
public:
    using ZRGridDelegate::ZRGridDelegate;

    QString displayText(const QVariant &aValue, const QLocale &aLocale) const override
    {
        if (aValue.typeId() == QMetaType::Double)
            return ZRFormats::zrFloatText(aValue.toDouble(), 3);
        return ZRGridDelegate::displayText(aValue, aLocale);
    }
};

using ZRDeviceControls::zrButton;
using ZRDeviceControls::zrGridView;

QLabel *zrLabel(QWidget *aParent, const QString &aName, const QString &aText)
{
    auto *vLabel = new QLabel(aText, aParent);
    vLabel->setObjectName(aName);
    QFont vFont = vLabel->font();
    vFont.setBold(true);
    vLabel->setFont(vFont);
    return vLabel;
}

} // namespace

ZRMapTab::ZRMapTab(Tf_Bell &aScreen, ZRConnection &aConnection, QWidget *aParent)
    : QWidget(aParent)
    , FScreen(aScreen)
    , FConnection(aConnection)
    , fdq_Map(aConnection.NewQuery())
    , fdq_MapBell(aConnection.NewQuery())
{
    setObjectName(QStringLiteral("pnl_MapTab"));
    fdq_Map->setSQL(cMapSQL);
    fdq_Map->setUpdateTable(QStringLiteral("T_MAP"));
    fdq_MapBell->setSQL(cMapBellSQL);
    fdq_MapBell->setUpdateTable(QStringLiteral("T_BELL"));
    FMaps = new ZRDataSet(*fdq_Map, this);
    FMaps->setObjectName(QStringLiteral("fdq_Map"));
    FMapBells = new ZRDataSet(*fdq_MapBell, this);
    FMapBells->setObjectName(QStringLiteral("fdq_MapBell"));

    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(0, 0, 0, 0);
    auto *vTools = new QWidget(this);
    vTools->setObjectName(QStringLiteral("pnl_MapTool"));
    auto *vRow = new QHBoxLayout(vTools);
    vRow->setContentsMargins(0, 0, 0, 0);
    btn_RefreshMap = zrButton(vTools, vRow, QStringLiteral("btn_RefreshMap"), QStringLiteral("Refresh"));
    btn_AddMap = zrButton(vTools, vRow, QStringLiteral("btn_AddMap"), QStringLiteral("Add"));
    btn_EditMap = zrButton(vTools, vRow, QStringLiteral("btn_EditMap"), QStringLiteral("Edit"));
    btn_DeleteMap = zrButton(vTools, vRow, QStringLiteral("btn_DeleteMap"), QStringLiteral("Delete"));
    btn_MapPicture = zrButton(vTools, vRow, QStringLiteral("btn_MapPicture"), QStringLiteral("Picture"));
    vRow->addSpacing(12);
    btn_CancelMap = zrButton(vTools, vRow, QStringLiteral("btn_CancelMap"), QStringLiteral("Cancel"));
    btn_SaveMap = zrButton(vTools, vRow, QStringLiteral("btn_SaveMap"), QStringLiteral("Save"));
    vRow->addStretch(1);
    vLayout->addWidget(vTools);

    auto *vSplitter = new QSplitter(Qt::Horizontal, this);
    vSplitter->setObjectName(QStringLiteral("spl_Map"));
    auto *vLists = new QWidget(vSplitter);
    vLists->setObjectName(QStringLiteral("pnl_MapLists"));
    auto *vListLayout = new QVBoxLayout(vLists);
    vListLayout->setContentsMargins(0, 0, 0, 0);
    lbl_MapList = zrLabel(vLists, QStringLiteral("lbl_MapList"), QStringLiteral("Map List"));
    dgrd_Map = zrGridView(vLists, QStringLiteral("dgrd_Map"));
    dgrd_Map->setItemDelegate(new ZRMapNameDelegate(dgrd_Map));
    dgrd_Map->setModel(FMaps);
    lbl_MapBellList = zrLabel(vLists, QStringLiteral("lbl_MapBellList"), QStringLiteral("Bell List"));
    dgrd_MapBell = zrGridView(vLists, QStringLiteral("dgrd_MapBell"));
    dgrd_MapBell->setItemDelegate(new ZRMapBellDelegate(dgrd_MapBell));
    dgrd_MapBell->setModel(FMapBells);
    vListLayout->addWidget(lbl_MapList);
    vListLayout->addWidget(dgrd_Map, 1);
    vListLayout->addWidget(lbl_MapBellList);
    vListLayout->addWidget(dgrd_MapBell, 2);
    img_Map = new ZRMapPanel(vSplitter);
    vSplitter->addWidget(vLists);
    vSplitter->addWidget(img_Map);
    vSplitter->setStretchFactor(0, 0);
    vSplitter->setStretchFactor(1, 1);
    vSplitter->setSizes({710, 650});
    vLayout->addWidget(vSplitter, 1);

    connect(btn_RefreshMap, &QPushButton::clicked, this, &ZRMapTab::routine_RefreshMap);
    connect(btn_CancelMap, &QPushButton::clicked, this, &ZRMapTab::routine_RefreshMap);
    connect(btn_AddMap, &QPushButton::clicked, this, &ZRMapTab::routine_AddMap);
    connect(btn_EditMap, &QPushButton::clicked, this, &ZRMapTab::routine_EditMap);
    connect(btn_DeleteMap, &QPushButton::clicked, this, &ZRMapTab::routine_DeleteMap);
    connect(btn_SaveMap, &QPushButton::clicked, this, &ZRMapTab::routine_SaveMap);
    connect(btn_MapPicture, &QPushButton::clicked, this, &ZRMapTab::routine_ChooseMapPicture);
    // Placing bells, a click beside an icon is no wish for another plan: only an empty map asks.
    connect(img_Map, &ZRMapPanel::zrClicked, this, [this] {
        if (!img_Map->zrHasPicture())
            routine_ChooseMapPicture();
    });
    connect(img_Map, &ZRMapPanel::zrDropped, this, &ZRMapTab::routine_DropBell);
    connect(img_Map, &ZRMapPanel::zrResized, this, &ZRMapTab::zrRelayIcons);
    connect(dgrd_MapBell, &QTableView::doubleClicked, this, &ZRMapTab::routine_PlaceBell);
    connect(FMaps, &ZRDataSet::zrCurrentRowChanged, this, [this](int aRow) {
        zrSyncGrid(dgrd_Map, aRow);
        zrShowMap();
    });
    connect(FMapBells, &ZRDataSet::zrCurrentRowChanged, this, [this](int aRow) {
        zrSyncGrid(dgrd_MapBell, aRow);
        zrShowBell();
    });
    for (ZRDataSet *vData : {FMaps, FMapBells})
        ZRDeviceControls::zrOnChange(vData, this, [this] { zrUpdateActions(); });
    connect(&FScreen, &Tf_Bell::zrRefreshMap, this, &ZRMapTab::routine_RefreshMap);
    connect(&FScreen, &Tf_Bell::zrBellsSaved, this, &ZRMapTab::routine_RefreshMap);
    connect(&FScreen, &Tf_Bell::zrMapShown, this, [this] {
        if (zrMapEditMode() == Tf_Bell::cBrowse && !FMaps->zrHasChanges() && !FMapBells->zrHasChanges())
            routine_RefreshMap();
    });

    FChoosePicture = [](QWidget *aOwner) {
        return QFileDialog::getOpenFileName(aOwner, QStringLiteral("Map picture"), QString(),
                                            ZRMapPicture::zrFileFilter());
    };
    zrUpdateActions();
}

ZRMapTab::~ZRMapTab()
{
    // The icons are the panel's children; the list only names them.
    FIcons.clear();
}

int ZRMapTab::zrMapEditMode() const
{
    return FScreen.zrMapEditMode();
}

void ZRMapTab::zrInitGrids()
{
    const QString vFont = QString::fromLatin1(ZRForm::cFontFamily);
    ZRGridModel &vMaps = ZRGrid::zrInit(dgrd_Map, vFont, 9, QFont::Bold);
    vMaps.zrSetCaption(vMaps.zrColumn(cMapName), QStringLiteral("MAP NAME(UNIQUE)"));
    ZRGrid::zrSetColumn(dgrd_Map, vMaps.zrColumn(cMapName), 26);
    ZRGrid::zrSetColumnHidden(dgrd_Map, vMaps.zrColumn(cMapZrid), true);
    ZRGrid::zrSetColumnHidden(dgrd_Map, vMaps.zrColumn(cMapImage), true);
    dgrd_Map->horizontalHeader()->setStretchLastSection(true);

    ZRGridModel &vBells = ZRGrid::zrInit(dgrd_MapBell, vFont, 9, QFont::Bold);
    const QList<std::pair<QString, QString>> vCaptions = {
        {cBelZrid, QStringLiteral("BELL ID")},     {QStringLiteral("MAPBEL_DISPLAY"), QStringLiteral("BELL DISPLAY")},
        {cMapName, QStringLiteral("MAP NAME")},    {cBelLeft, QStringLiteral("MAP BELL LEFT")},
        {cBelTop, QStringLiteral("MAP BELL TOP")},
    };
    for (const auto &[vField, vCaption] : vCaptions)
        vBells.zrSetCaption(vBells.zrColumn(vField), vCaption);
    ZRGrid::zrSetColumn(dgrd_MapBell, vBells.zrColumn(QStringLiteral("MAPBEL_DISPLAY")), 40);
    ZRGrid::zrSetColumn(dgrd_MapBell, vBells.zrColumn(cMapName), 14);
    ZRGrid::zrSetColumn(dgrd_MapBell, vBells.zrColumn(cBelLeft), 14, Qt::AlignRight | Qt::AlignVCenter);
    ZRGrid::zrSetColumn(dgrd_MapBell, vBells.zrColumn(cBelTop), 14, Qt::AlignRight | Qt::AlignVCenter);
    ZRGrid::zrSetColumnHidden(dgrd_MapBell, vBells.zrColumn(cMapZrid), true);
    // Places change by double-click and drop, never by typing.
    ZRGrid::zrSetGridMode(dgrd_MapBell, ZRGrid::gmReadOnlyRow);

    // The grids' presentation models came with selection models of their own.
    connect(dgrd_Map->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &aCurrent) { zrMapRowChosen(aCurrent.row()); });
    connect(dgrd_MapBell->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &aCurrent) {
                if (aCurrent.isValid())
                    FMapBells->zrSetCurrentRow(aCurrent.row());
            });
    FScreen.zrTranslateComponent();
    FGridsReady = true;
}

void ZRMapTab::zrMapRowChosen(int aRow)
{
    if (aRow < 0 || aRow == FMaps->zrCurrentRow())
        return;
    if (FMapBells->zrHasChanges()) {
        // Bell places are saved or cancelled before another map is taken up; back once the
        // view has finished its own handling of the click.
        QTimer::singleShot(0, this, [this] { zrSyncGrid(dgrd_Map, FMaps->zrCurrentRow()); });
        return;
    }
    FMaps->zrSetCurrentRow(aRow);
}

void ZRMapTab::zrSyncGrid(QTableView *aView, int aRow)
{
    if (!FGridsReady || aRow < 0 || aRow >= aView->model()->rowCount() || aView->currentIndex().row() == aRow)
        return;
    const int vColumn = std::max(0, aView->currentIndex().column());
    aView->setCurrentIndex(aView->model()->index(aRow, aView->isColumnHidden(vColumn) ? 0 : vColumn));
}

void ZRMapTab::zrSetMode(int aMode)
{
    FScreen.SetMapEditMode(aMode);
    if (FGridsReady)
        ZRGrid::zrSetGridMode(dgrd_Map, aMode);
    zrUpdateActions();
}

void ZRMapTab::zrUpdateActions()
{
    const bool vBrowse = zrMapEditMode() == Tf_Bell::cBrowse;
    const bool vEdit = zrMapEditMode() == Tf_Bell::cEdit;
    const bool vMaps = FMaps->rowCount() > 0;
    const bool vChanges = FMaps->zrHasChanges() || FMapBells->zrHasChanges();
    btn_RefreshMap->setEnabled(vBrowse);
    btn_AddMap->setEnabled(true);
    btn_EditMap->setEnabled(vBrowse && vMaps && !vChanges);
    btn_DeleteMap->setEnabled(vEdit && vMaps);
    btn_CancelMap->setEnabled(vEdit || vChanges);
    btn_SaveMap->setEnabled(vEdit || vChanges);
    btn_MapPicture->setEnabled(vEdit && FMaps->zrCurrentRow() >= 0);
    if (vEdit && vMaps && !img_Map->zrHasPicture())
        img_Map->setCursor(Qt::PointingHandCursor);
    else
        img_Map->unsetCursor();
}

qint64 ZRMapTab::zrCurrentMapId() const
{
    const int vRow = FMaps->zrCurrentRow();
    return vRow >= 0 ? FMaps->zrValue(vRow, cMapZrid).toLongLong() : 0;
}

int ZRMapTab::zrMapRowOf(qint64 aMAP_ZRID) const
{
    for (int vRow = 0; vRow < FMaps->rowCount(); ++vRow) {
        if (FMaps->zrValue(vRow, cMapZrid).toLongLong() == aMAP_ZRID)
            return vRow;
    }
    return -1;
}

void ZRMapTab::zrShowMap()
{
    const int vRow = FMaps->zrCurrentRow();
    const qint64 vId = zrCurrentMapId();
    const QByteArray vBytes = vRow >= 0 ? FMaps->zrValue(vRow, cMapImage).toByteArray() : QByteArray();
    // The stored bytes are shared, not copied, while they stay the same picture.
    if (vId != FShownMap || vBytes.size() != FShownBytes.size() || vBytes.constData() != FShownBytes.constData()) {
        img_Map->zrSetPicture(QImage());
        FShownMap = vId;
        FShownBytes = vBytes;
        zrDecodeShownMap();
    }
    zrShowIcon();
    zrUpdateActions();
}

void ZRMapTab::zrDecodeShownMap()
{
    FDecoding = !FShownBytes.isEmpty();
    if (!FDecoding)
        return;
    // On a worker: a large plan must not hold the GUI thread; the icon follows the picture.
    const QByteArray vBytes = FShownBytes;
    ZRPictureDecoder::zrDecodeLater(vBytes, img_Map, [this, vBytes](const ZRPictureDecoder::ZRDecoded &aDecoded) {
        if (vBytes.constData() != FShownBytes.constData() || vBytes.size() != FShownBytes.size())
            return; // another map was chosen meanwhile
        FDecoding = false;
        img_Map->zrSetPicture(aDecoded.Image);
        zrShowIcon();
        zrUpdateActions();
    });
}

void ZRMapTab::zrShowBell()
{
    const int vBell = FMapBells->zrCurrentRow();
    const qint64 vMap = vBell >= 0 ? FMapBells->zrValue(vBell, cMapZrid).toLongLong() : 0;
    if (vMap != 0) {
        const int vMapRow = zrMapRowOf(vMap);
        if (vMapRow < 0) {
            zrClearIcons();
            zrReport(QStringLiteral("fdq_MapBellAfterScroll:923"));
            return;
        }
        if (vMapRow != FMaps->zrCurrentRow() && !FMapBells->zrHasChanges()) {
            FMaps->zrSetCurrentRow(vMapRow); // shows the map and the icon
            return;
        }
    }
    zrShowIcon();
}

void ZRMapTab::zrShowIcon()
{
    zrClearIcons();
    const int vBell = FMapBells->zrCurrentRow();
    if (vBell < 0 || !img_Map->zrHasPicture())
        return;
    const qint64 vMap = FMapBells->zrValue(vBell, cMapZrid).toLongLong();
    if (vMap == 0 || vMap != zrCurrentMapId())
        return;
    FIcons << new TBellWithCaption(img_Map, *this, FMapBells->zrValue(vBell, cBelZrid).toLongLong(),
                                   ZRBellGeometry::zrFraction(FMapBells->zrValue(vBell, cBelLeft)),
                                   ZRBellGeometry::zrFraction(FMapBells->zrValue(vBell, cBelTop)));
}

void ZRMapTab::zrClearIcons()
{
    for (TBellWithCaption *vIcon : std::exchange(FIcons, {})) {
        // An icon may be the one whose handler runs now.
        vIcon->hide();
        vIcon->setParent(nullptr);
        vIcon->deleteLater();
    }
}

TBellWithCaption *ZRMapTab::zrIcon(qint64 aBEL_ZRID) const
{
    for (TBellWithCaption *vIcon : FIcons) {
        if (vIcon->FBEL_ZRID == aBEL_ZRID)
            return vIcon;
    }
    return nullptr;
}

void ZRMapTab::zrRelayIcons()
{
    for (TBellWithCaption *vIcon : FIcons)
        vIcon->zrRelayout();
}

void ZRMapTab::zrShowError(const QString &aText) const
{
    ZRNotifier::zrInstance().zrShowMessage(cTitle, aText);
}

void ZRMapTab::zrReport(const QString &aText) const
{
    ZRViewReport::zrReport(QStringLiteral("Tf_Bell"), objectName(), ZRException(aText).message());
}

void ZRMapTab::routine_RefreshMap()
{
    zrSetMode(Tf_Bell::cBrowse);
    try {
        FMaps->RefreshKeepingPosition();
        FMapBells->RefreshKeepingPosition();
    } catch (const ZRError &vError) {
        zrShowError(vError.message());
    }
    if (!FGridsReady && !FMaps->fields().isEmpty() && !FMapBells->fields().isEmpty())
        zrInitGrids();
    zrSyncGrid(dgrd_Map, FMaps->zrCurrentRow());
    zrSyncGrid(dgrd_MapBell, FMapBells->zrCurrentRow());
    zrShowMap();
}

void ZRMapTab::routine_AddMap()
{
    try {
        const qint64 vId = FConnection.NextId(QStringLiteral("GEN_COMMON8"));
        const int vRow = FMaps->zrAppend();
        FMaps->zrSetValue(vRow, cMapZrid, vId);
        FMaps->zrSetValue(vRow, cMapName, QStringLiteral("Map Name ") + QString::number(vId));
    } catch (const ZRError &vError) {
        zrShowError(vError.message());
        return;
    }
    zrSetMode(Tf_Bell::cEdit);
    zrShowMap();
}

void ZRMapTab::routine_EditMap()
{
    zrSetMode(Tf_Bell::cEdit);
}

void ZRMapTab::routine_DeleteMap()
{
    const int vRow = FMaps->zrCurrentRow();
    if (zrMapEditMode() != Tf_Bell::cEdit || vRow < 0)
        return;
    const qint64 vId = zrCurrentMapId();
    int vPlaced = 0;
    for (int vBell = 0; vBell < FMapBells->rowCount(); ++vBell)
        vPlaced += FMapBells->zrValue(vBell, cMapZrid).toLongLong() == vId ? 1 : 0;
    const QString vText = QStringLiteral("Delete the map \"%1\"?\rIts %2 bells leave the map; their places are lost "
                                         "when saved.")
                              .arg(FMaps->zrValue(vRow, cMapName).toString().trimmed())
                              .arg(vPlaced);
    if (!ZRNotifier::zrInstance().zrConfirm(QStringLiteral("Delete Map"), vText).Yes)
        return;
    for (int vBell = 0; vBell < FMapBells->rowCount(); ++vBell) {
        if (FMapBells->zrValue(vBell, cMapZrid).toLongLong() != vId)
            continue;
        FMapBells->zrSetValue(vBell, cMapZrid, 0);
        FMapBells->zrSetValue(vBell, cMapName, QString());
        FMapBells->zrSetValue(vBell, cBelLeft, 0.0);
        FMapBells->zrSetValue(vBell, cBelTop, 0.0);
    }
    FMaps->zrDelete(vRow);
    zrShowMap();
}

void ZRMapTab::routine_SaveMap()
{
    try {
        // Two stations placing the same bells: the later save would silently win.
        const QStringList vChanged = ZRMapSave::zrChangedElsewhere(FConnection, *FMapBells);
        if (!vChanged.isEmpty()) {
            const int cNamed = 10;
            QString vNames = vChanged.mid(0, cNamed).join(QStringLiteral(", "));
            if (vChanged.size() > cNamed)
                vNames += QStringLiteral(" and %1 more").arg(vChanged.size() - cNamed);
            const QString vText = QStringLiteral("Another station changed the places of these bells since they "
                                                 "were read: %1.\rOverwrite them with the places set here?\r"
                                                 "(No reads the map again; the changes made here are dropped.)")
                                      .arg(vNames);
            if (!ZRNotifier::zrInstance().zrConfirm(QStringLiteral("Map"), vText).Yes) {
                routine_RefreshMap();
                return;
            }
        }
        ZRMapSave::zrSave(FConnection, *FMaps, *FMapBells);
    } catch (const ZRError &vError) {
        zrShowError(vError.message());
        zrUpdateActions();
        return;
    }
    routine_RefreshMap();
    if (FScreen.zrBellTab().zrBellEditMode() == Tf_Bell::cBrowse)
        FScreen.zrBellTab().routine_RefreshBell();
}

void ZRMapTab::routine_ChooseMapPicture()
{
    if (zrMapEditMode() != Tf_Bell::cEdit || FMaps->zrCurrentRow() < 0)
        return;
    const QString vFile = FChoosePicture(this);
    if (!vFile.isEmpty())
        routine_LoadMapPicture(vFile);
}

void ZRMapTab::routine_LoadMapPicture(const QString &aFileName)
{
    const int vRow = FMaps->zrCurrentRow();
    if (vRow < 0)
        return;
    try {
        FMaps->zrSetValue(vRow, cMapImage, ZRMapPicture::zrReadFile(aFileName));
    } catch (const ZRError &vError) {
        zrShowError(vError.message());
        return;
    }
    zrShowMap();
}

void ZRMapTab::routine_PlaceBell()
{
    const int vMap = FMaps->zrCurrentRow();
    const int vBell = FMapBells->zrCurrentRow();
    if (zrMapEditMode() != Tf_Bell::cEdit || vMap < 0 || vBell < 0 || !img_Map->zrHasPicture())
        return;
    const qint64 vMapId = zrCurrentMapId();
    if (FMapBells->zrValue(vBell, cMapZrid).toLongLong() != vMapId) {
        FMapBells->zrSetValue(vBell, cBelLeft, 0.0);
        FMapBells->zrSetValue(vBell, cBelTop, 0.0);
    }
    FMapBells->zrSetValue(vBell, cMapZrid, vMapId);
    FMapBells->zrSetValue(vBell, cMapName, FMaps->zrValue(vMap, cMapName));
    const qint64 vId = FMapBells->zrValue(vBell, cBelZrid).toLongLong();
    TBellWithCaption *vIcon = zrIcon(vId);
    if (!vIcon) {
        zrShowIcon();
        return;
    }
    vIcon->FLeft = ZRBellGeometry::zrFraction(FMapBells->zrValue(vBell, cBelLeft));
    vIcon->FTop = ZRBellGeometry::zrFraction(FMapBells->zrValue(vBell, cBelTop));
    vIcon->oroutine_SetCallImage1(QStringLiteral("call.gif"));
    vIcon->zrRelayout();
    vIcon->show();
    vIcon->raise();
}

void ZRMapTab::routine_DropBell(const QPoint &aPos, qint64 aBEL_ZRID)
{
    if (zrMapEditMode() != Tf_Bell::cEdit)
        return;
    const int vBell = FMapBells->zrCurrentRow();
    TBellWithCaption *vIcon = vBell >= 0 ? zrIcon(FMapBells->zrValue(vBell, cBelZrid).toLongLong()) : nullptr;
    if (!vIcon || vIcon->FBEL_ZRID != aBEL_ZRID) {
        zrReport(QStringLiteral("img_MapDragDrop:1462"));
        return;
    }
    vIcon->FLeft = ZRBellGeometry::zrDropFraction(aPos.x(), img_Map->width());
    vIcon->FTop = ZRBellGeometry::zrDropFraction(aPos.y(), img_Map->height());
    FMapBells->zrSetValue(vBell, cBelLeft, vIcon->FLeft);
    FMapBells->zrSetValue(vBell, cBelTop, vIcon->FTop);
    vIcon->zrRelayout();
}
