#include "ui/ZRGrid.h"

#include "common/ZRException.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QTableView>

#include <cmath>

namespace ZRGrid {

namespace {
constexpr const char *cGridModeProperty = "zrGridMode";
constexpr const char *cWatchedProperty = "zrWatchedColumns";

// After a reset of the data the header forgets its sections: give the known columns their
// width and visibility back and format the new ones.
void zrRestoreColumns(QTableView *aView)
{
    ZRGridModel *vGrid = zrModel(aView);
    if (!vGrid)
        return;
    const int vFormatted = vGrid->zrFormattedCount();
    for (int vColumn = 0; vColumn < vGrid->columnCount(); ++vColumn) {
        if (vColumn >= vFormatted) {
            zrAutoFormat(aView, vColumn);
            continue;
        }
        aView->setColumnWidth(vColumn, vGrid->zrWidth(vColumn));
        // Only what was hidden through here: a column a screen hid on the view itself stays as it is.
        if (vGrid->zrHidden(vColumn))
            aView->setColumnHidden(vColumn, true);
    }
}

bool zrEndsWithAny(const QString &aText, std::initializer_list<const char *> aEnds)
{
    for (const char *vEnd : aEnds) {
        if (aText.endsWith(QLatin1String(vEnd), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void zrApplyHeaderStyle(QTableView *aView, const ZRGridStyle &aStyle)
{
    QHeaderView *vHeader = aView->horizontalHeader();
    QPalette vPalette = vHeader->palette();
    if (aStyle.Color.isValid()) {
        vPalette.setColor(QPalette::Button, aStyle.Color);
        vPalette.setColor(QPalette::Window, aStyle.Color);
    }
    if (aStyle.TextColor.isValid())
        vPalette.setColor(QPalette::ButtonText, aStyle.TextColor);
    vHeader->setPalette(vPalette);
    if (aStyle.Font)
        vHeader->setFont(*aStyle.Font);
}
} // namespace

ZRGridModel &zrInit(QTableView *aView, const QString &aFontName, int aFontSize, QFont::Weight aWeight, bool aItalic)
{
    auto *vGrid = qobject_cast<ZRGridModel *>(aView->model());
    if (!vGrid) {
        vGrid = new ZRGridModel(aView);
        vGrid->setSourceModel(aView->model());
        aView->setModel(vGrid);
    }
    auto *vDelegate = qobject_cast<ZRGridDelegate *>(aView->itemDelegate());
    if (!vDelegate) {
        vDelegate = new ZRGridDelegate(aView);
        aView->setItemDelegate(vDelegate);
    }

    QFont vFont(aFontName, aFontSize, aWeight, aItalic);
    aView->setFont(vFont);
    aView->horizontalHeader()->setFont(vFont);
    for (const QString &vSlot : ZRGridStyles::zrSlots()) {
        if (!vDelegate->zrStyle(vSlot).zrIsEmpty())
            continue;
        ZRGridStyle vStyle = ZRGridStyles::zrShared().zrStyle(ZRGridStyles::zrStyleName(vSlot));
        vStyle.Font = vFont;
        vDelegate->zrSetStyle(vSlot, vStyle);
    }
    zrApplyHeaderStyle(aView, vDelegate->zrStyle(QStringLiteral("Header")));
    const ZRGridStyle vBackground = vDelegate->zrStyle(QStringLiteral("Background"));
    if (vBackground.Color.isValid()) {
        QPalette vPalette = aView->palette();
        vPalette.setColor(QPalette::Base, vBackground.Color);
        aView->setPalette(vPalette);
    }

    aView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    aView->verticalHeader()->setDefaultSectionSize(cRowHeight);
    aView->verticalHeader()->setMinimumSectionSize(cRowHeight);
    aView->verticalHeader()->hide();
    aView->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    aView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    aView->horizontalHeader()->setSectionsClickable(false);
    aView->setSortingEnabled(false);
    aView->setTabKeyNavigation(true);
    aView->setWordWrap(false);

    zrSetGridMode(aView, gmReadOnlyCell);
    zrRestoreColumns(aView);
    if (!aView->property(cWatchedProperty).toBool()) {
        // A data set opened after the set-up brings its columns then; they are formatted once,
        // and what a screen or a person set for a column stays over later refreshes.
        aView->setProperty(cWatchedProperty, true);
        QObject::connect(vGrid, &QAbstractItemModel::modelReset, aView, [aView] { zrRestoreColumns(aView); });
        QObject::connect(vGrid, &QAbstractItemModel::columnsInserted, aView, [aView] { zrRestoreColumns(aView); });
        QObject::connect(aView->horizontalHeader(), &QHeaderView::sectionResized, aView,
                         [aView](int aColumn, int, int aWidth) {
                             ZRGridModel *vModel = zrModel(aView);
                             if (vModel && aWidth > 0 && vModel->zrWidth(aColumn) >= 0)
                                 vModel->zrSetWidth(aColumn, aWidth);
                         });
    }
    return *vGrid;
}

QModelIndex zrSourceIndex(const QTableView *aView, const QModelIndex &aViewIndex, const QAbstractItemModel *aModel)
{
    QModelIndex vIndex = aViewIndex;
    if (vIndex.isValid() && vIndex.model() != aView->model())
        return QModelIndex();
    while (vIndex.isValid() && vIndex.model() != aModel) {
        const auto *vProxy = qobject_cast<const QAbstractProxyModel *>(vIndex.model());
        if (!vProxy)
            return QModelIndex();
        vIndex = vProxy->mapToSource(vIndex);
    }
    return vIndex;
}

QModelIndex zrViewIndex(const QTableView *aView, const QModelIndex &aIndex)
{
    if (!aIndex.isValid())
        return QModelIndex();
    // The proxies from the view down to the index's model, then up again.
    QList<const QAbstractProxyModel *> vChain;
    const QAbstractItemModel *vModel = aView->model();
    while (vModel && vModel != aIndex.model()) {
        const auto *vProxy = qobject_cast<const QAbstractProxyModel *>(vModel);
        if (!vProxy)
            return QModelIndex();
        vChain.prepend(vProxy);
        vModel = vProxy->sourceModel();
    }
    if (!vModel)
        return QModelIndex();
    QModelIndex vIndex = aIndex;
    for (const QAbstractProxyModel *vProxy : vChain)
        vIndex = vProxy->mapFromSource(vIndex);
    return vIndex;
}

ZRGridModel *zrModel(const QTableView *aView)
{
    return qobject_cast<ZRGridModel *>(aView->model());
}

ZRGridDelegate *zrDelegate(const QTableView *aView)
{
    return qobject_cast<ZRGridDelegate *>(aView->itemDelegate());
}

void zrSetGridMode(QTableView *aView, int aMode)
{
    ZRGridModel *vGrid = zrModel(aView);
    switch (aMode) {
    case gmReadOnlyCell:
    case gmReadOnlyRow:
        aView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        if (vGrid)
            vGrid->zrSetReadOnly(true);
        break;
    case gmEditCell:
        aView->setEditTriggers(QAbstractItemView::AllEditTriggers);
        if (vGrid)
            vGrid->zrSetReadOnly(false);
        break;
    default:
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("GridMode") + QStringLiteral(": ") +
                          QString::number(aMode));
    }
    aView->setSelectionBehavior(aMode == gmReadOnlyRow ? QAbstractItemView::SelectRows
                                                       : QAbstractItemView::SelectItems);
    aView->setSelectionMode(QAbstractItemView::SingleSelection);
    aView->setProperty(cGridModeProperty, aMode);
}

int zrGridMode(const QTableView *aView)
{
    return aView->property(cGridModeProperty).toInt();
}

int zrWidthFromCharacters(int aCharacters)
{
    return std::max(cMinColumnWidth, static_cast<int>(std::ceil(aCharacters * cPixelsPerCharacter - 1e-9)));
}

void zrSetColumn(QTableView *aView, int aColumn, int aCharacters, Qt::Alignment aAlignment)
{
    if (aColumn < 0)
        return;
    const int vWidth = zrWidthFromCharacters(aCharacters);
    if (ZRGridModel *vGrid = zrModel(aView)) {
        vGrid->zrSetWidth(aColumn, vWidth);
        vGrid->zrSetAlignment(aColumn, aAlignment);
    }
    aView->setColumnWidth(aColumn, vWidth);
}

void zrSetColumnHidden(QTableView *aView, int aColumn, bool aHidden)
{
    if (aColumn < 0)
        return;
    if (ZRGridModel *vGrid = zrModel(aView))
        vGrid->zrSetHidden(aColumn, aHidden);
    aView->setColumnHidden(aColumn, aHidden);
}

void zrAutoFormat(QTableView *aView, int aColumn)
{
    ZRGridModel *vGrid = zrModel(aView);
    if (!vGrid)
        return;
    const QString vName = vGrid->zrColumnName(aColumn).trimmed();
    const QString vCaption = vGrid->zrCaption(aColumn).trimmed();
    int vCharacters = static_cast<int>(vCaption.size());
    Qt::Alignment vAlignment = Qt::AlignLeft;
    if (zrEndsWithAny(vName, {"_ID", "_CODE", "_ZRID", "_INDEX"}) ||
        vName.compare(QLatin1String("INDEX"), Qt::CaseInsensitive) == 0) {
        vCharacters = 10;
        vAlignment = Qt::AlignCenter;
    } else if (zrEndsWithAny(vName, {"_NAME"}) || zrEndsWithAny(vCaption, {"_PASSWORD"})) {
        vCharacters = 10;
    } else if (zrEndsWithAny(vName, {"_IP"})) {
        vCharacters = 15;
        vAlignment = Qt::AlignCenter;
    } else if (zrEndsWithAny(vName, {"_PORT"}) || zrEndsWithAny(vCaption, {"_MOBILECOUNT"})) {
        vAlignment = Qt::AlignRight;
    } else if (vName.compare(QLatin1String("CREATEDDATE"), Qt::CaseInsensitive) == 0) {
        vCharacters = 17;
        vAlignment = Qt::AlignCenter;
    } else if (vName.compare(QLatin1String("DELETED"), Qt::CaseInsensitive) == 0) {
        vCharacters = 7;
        vAlignment = Qt::AlignCenter;
        vGrid->zrSetCheckKind(aColumn, ZRCheckKind::ckOneZero);
    }
    zrSetColumn(aView, aColumn, vCharacters, vAlignment);
}

} // namespace ZRGrid
