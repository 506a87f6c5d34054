#include "statistics/ZRStatisticsModel.h"

#include "common/ZRException.h"

ZRStatisticsModel::ZRStatisticsModel(QObject *aParent)
    : QAbstractTableModel(aParent)
{
}

void ZRStatisticsModel::zrSetRows(ZRStatisticsPage aFirst, ZRNextPage aNext)
{
    beginResetModel();
    FRows = std::move(aFirst.Rows);
    FMore = aFirst.More && aNext;
    FNext = std::move(aNext);
    endResetModel();
}

bool ZRStatisticsModel::canFetchMore(const QModelIndex &aParent) const
{
    return !aParent.isValid() && FMore && !FRows.isEmpty();
}

void ZRStatisticsModel::fetchMore(const QModelIndex &aParent)
{
    if (!canFetchMore(aParent))
        return;
    ZRStatisticsPage vPage;
    try {
        vPage = FNext(FRows.constLast());
    } catch (const ZRError &vError) {
        FMore = false;
        emit zrFetchFailed(vError.message());
        return;
    }
    FMore = vPage.More;
    if (vPage.Rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(FRows.size()), int(FRows.size() + vPage.Rows.size() - 1));
    FRows.append(std::move(vPage.Rows));
    endInsertRows();
}

void ZRStatisticsModel::zrFetchTo(int aRow)
{
    while (aRow >= FRows.size() && canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
}

int ZRStatisticsModel::zrFetchTo(const ZRStatisticsRow &aCall)
{
    int vRow = zrRowOf(aCall.CAL_ZRID);
    while (vRow < 0 && canFetchMore(QModelIndex()) && !aCall.zrListedBefore(FRows.constLast())) {
        fetchMore(QModelIndex());
        vRow = zrRowOf(aCall.CAL_ZRID);
    }
    return vRow;
}

int ZRStatisticsModel::zrRowOf(qint64 aCAL_ZRID) const
{
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows.at(i).CAL_ZRID == aCAL_ZRID)
            return i;
    return -1;
}

QString ZRStatisticsModel::zrFieldName(int aColumn)
{
    static const QStringList cNames = {
        QStringLiteral("CAL_STATUS"),
        QStringLiteral("ICALC_CALL_DATE"),
        QStringLiteral("ICALC_DISPLAY"),
        QStringLiteral("CAL_CALL_TIME"),
        QStringLiteral("CAL_COMPLETE_TIME"),
        QStringLiteral("ICALC_DEALINGTIME"),
        QStringLiteral("ICALC_RESPONSE_INFO"),
        QStringLiteral("CAL_COMPLETE_MEMO"),
        QStringLiteral("CAL_CALVETRA_SECTION01"),
        QStringLiteral("CAL_CALVETRA_SECTION02"),
        QStringLiteral("CAL_CALVETRA_SECTION03"),
        QStringLiteral("CAL_CALVETRA_SECTION04"),
        QStringLiteral("CAL_CALVETRA_SECTION05"),
        QStringLiteral("BAS_ALIAS"),
    };
    return cNames.value(aColumn);
}

int ZRStatisticsModel::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(FRows.size());
}

int ZRStatisticsModel::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : cColumnCount;
}

QVariant ZRStatisticsModel::data(const QModelIndex &aIndex, int aRole) const
{
    if (!aIndex.isValid() || (aRole != Qt::DisplayRole && aRole != Qt::EditRole))
        return {};
    return zrValue(FRows.at(aIndex.row()), aIndex.column());
}

QVariant ZRStatisticsModel::zrValue(const ZRStatisticsRow &aRow, int aColumn)
{
    switch (aColumn) {
    case cCAL_STATUS:
        return aRow.CAL_STATUS;
    case cICALC_CALL_DATE:
        return aRow.ICALC_CALL_DATE;
    case cICALC_DISPLAY:
        return aRow.ICALC_DISPLAY;
    case cCAL_CALL_TIME:
        return aRow.CAL_CALL_TIME;
    case cCAL_COMPLETE_TIME:
        return aRow.CAL_COMPLETE_TIME;
    case cICALC_DEALINGTIME:
        return aRow.ICALC_DEALINGTIME;
    case cICALC_RESPONSE_INFO:
        return aRow.ICALC_RESPONSE_INFO;
    case cCAL_COMPLETE_MEMO:
        return aRow.CAL_COMPLETE_MEMO;
    case cBAS_ALIAS:
        return aRow.BAS_ALIAS;
    default:
        return aRow.CAL_CALVETRA_SECTION.at(std::size_t(aColumn - cCAL_CALVETRA_SECTION01));
    }
}

QVariant ZRStatisticsModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole)
        return zrFieldName(aSection);
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}
