#include "store/ZRKeywordFilter.h"

#include "store/ZRDataSet.h"

namespace {

bool zrIsTextKind(ZRFieldKind aKind)
{
    return aKind == ZRFieldKind::fkText || aKind == ZRFieldKind::fkMemo;
}

// Another model says what a column holds by its first value.
bool zrHoldsText(const QAbstractItemModel &aModel, int aColumn)
{
    for (int vRow = 0; vRow < aModel.rowCount(); ++vRow) {
        const QVariant vValue = aModel.index(vRow, aColumn).data(Qt::EditRole);
        if (!vValue.isNull())
            return vValue.typeId() == QMetaType::QString;
    }
    return false;
}

} // namespace

ZRKeywordFilter::ZRKeywordFilter(QObject *aParent)
    : QSortFilterProxyModel(aParent)
{
}

QStringList ZRKeywordFilter::zrItems(const QString &aKeyword)
{
    QStringList vItems;
    for (const QString &vItem : aKeyword.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "12, 34" means 12 or 34: the blank after a comma is how people type lists.
        if (const QString vTrimmed = vItem.trimmed(); !vTrimmed.isEmpty())
            vItems << vTrimmed;
    }
    return vItems;
}

QRegularExpression ZRKeywordFilter::zrLikePattern(const QString &aItem)
{
    // Every character of the keyword is itself, "%" and "_" too: the chart's count reads the
    // keyword the same way, so the list and the chart never disagree on "t_1".
    return QRegularExpression(QRegularExpression::anchoredPattern(
                                  QStringLiteral(".*") + QRegularExpression::escape(aItem) + QStringLiteral(".*")),
                              QRegularExpression::DotMatchesEverythingOption);
}

QList<int> ZRKeywordFilter::zrTextColumns(const QStringList &aFields) const
{
    QList<int> vColumns;
    const QAbstractItemModel *vSource = sourceModel();
    if (!vSource)
        return vColumns;
    const auto *vDataSet = qobject_cast<const ZRDataSet *>(vSource);
    for (int vColumn = 0; vColumn < vSource->columnCount(); ++vColumn) {
        const QString vName = vSource->headerData(vColumn, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!aFields.contains(vName, Qt::CaseInsensitive) || vName.contains(QLatin1StringView("_INSERTDATA")) ||
            vName.contains(QLatin1StringView("_UPDATEDATA")))
            continue;
        if (vDataSet ? zrIsTextKind(vDataSet->fields().at(vColumn).Kind) : zrHoldsText(*vSource, vColumn))
            vColumns << vColumn;
    }
    return vColumns;
}

void ZRKeywordFilter::zrSetFilter(const QString &aKeyword, const QStringList &aFields)
{
    FItems = zrItems(aKeyword);
    FPatterns.clear();
    for (const QString &vItem : FItems)
        FPatterns << zrLikePattern(vItem);
    FColumns = zrTextColumns(aFields);
    invalidateRowsFilter();
}

bool ZRKeywordFilter::filterAcceptsRow(int aSourceRow, const QModelIndex &aSourceParent) const
{
    if (!zrIsFiltered())
        return true;
    for (const int vColumn : FColumns) {
        const QVariant vValue = sourceModel()->index(aSourceRow, vColumn, aSourceParent).data(Qt::EditRole);
        if (vValue.isNull() || !vValue.isValid())
            continue;
        const QString vText = vValue.toString();
        for (const QRegularExpression &vPattern : FPatterns) {
            if (vPattern.match(vText).hasMatch())
                return true;
        }
    }
    return false;
}
