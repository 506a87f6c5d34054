#include "statistics/ZRStatisticsModel.h"

ZRStatisticsModel::ZRStatisticsModel(QObject *aParent)
    : QAbstractTableModel(aParent)
{
}

void ZRStatisticsModel::zrSetRows(QList<ZRStatisticsRow> aRows)
{
    beginResetModel();
    FRows = std::move(aRows);
    endResetModel();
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
    const ZRStatisticsRow &vRow = FRows.at(aIndex.row());
    switch (aIndex.column()) {
    case cCAL_STATUS:
        return vRow.CAL_STATUS;
    case cICALC_CALL_DATE:
        return vRow.ICALC_CALL_DATE;
    case cICALC_DISPLAY:
        return vRow.ICALC_DISPLAY;
    case cCAL_CALL_TIME:
        return vRow.CAL_CALL_TIME;
    case cCAL_COMPLETE_TIME:
        return vRow.CAL_COMPLETE_TIME;
    case cICALC_DEALINGTIME:
        return vRow.ICALC_DEALINGTIME;
    case cICALC_RESPONSE_INFO:
        return vRow.ICALC_RESPONSE_INFO;
    case cCAL_COMPLETE_MEMO:
        return vRow.CAL_COMPLETE_MEMO;
    case cBAS_ALIAS:
        return vRow.BAS_ALIAS;
    default:
        return vRow.CAL_CALVETRA_SECTION.at(std::size_t(aIndex.column() - cCAL_CALVETRA_SECTION01));
    }
}

QVariant ZRStatisticsModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole)
        return zrFieldName(aSection);
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}
