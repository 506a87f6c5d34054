#include "views/ZRCallLogModel.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRSqlText.h"

#include <algorithm>

ZRCallLogModel::ZRCallLogModel(ZRConnection &aConnection, QObject *aParent)
    : QAbstractTableModel(aParent)
    , FConnection(aConnection)
{
}

ZRResultSet ZRCallLogModel::zrRead(const QString &aAnd, const QVariantMap &aParams, int aRows) const
{
    QVariantMap vParams = aParams;
    vParams.insert(QStringLiteral("FROM_TIME"), FRange.FROM_TIME);
    vParams.insert(QStringLiteral("TO_TIME"), FRange.TO_TIME);
    return FConnection.zrRun(ZRViewStatements::zrLogSQL(aAnd, aRows), vParams);
}

void ZRCallLogModel::zrSetRange(const ZRViewStatements::ZRDayRange &aRange)
{
    const qint64 vWasCurrent = FCurrent;
    FRange = aRange;
    ZRResultSet vRead = zrRead(QString(), {}, zrPageRows);
    beginResetModel();
    FShape.Fields = vRead.Fields;
    FIdColumn = vRead.zrFieldIndex(QStringLiteral("CAL_ZRID"));
    FRows = std::move(vRead.Rows);
    FMore = FRows.size() == zrPageRows;
    endResetModel();
    zrKeepCurrent(vWasCurrent);
}

void ZRCallLogModel::zrReload()
{
    if (FShape.Fields.isEmpty()) {
        zrSetRange(FRange);
        return;
    }
    const qint64 vWasCurrent = FCurrent;
    const int vRows = int(qMax<qsizetype>(zrPageRows, FRows.size()));
    const ZRResultSet vRead = zrRead(QString(), {}, vRows);
    // Both lists are newest first: one walk takes out what is gone, puts in what came and
    // renews what changed, so the grid keeps its place and its selection.
    int vAt = 0;
    for (const ZRRecord &vNew : vRead.Rows) {
        const qint64 vId = vNew.at(FIdColumn).toLongLong();
        int vGone = vAt;
        while (vGone < FRows.size() && zrCAL_ZRID(vGone) > vId)
            ++vGone;
        if (vGone > vAt) {
            beginRemoveRows(QModelIndex(), vAt, vGone - 1);
            FRows.remove(vAt, vGone - vAt);
            endRemoveRows();
        }
        if (vAt < FRows.size() && zrCAL_ZRID(vAt) == vId) {
            if (FRows.at(vAt) != vNew) {
                FRows[vAt] = vNew;
                emit dataChanged(index(vAt, 0), index(vAt, columnCount() - 1));
            }
        } else {
            beginInsertRows(QModelIndex(), vAt, vAt);
            FRows.insert(vAt, vNew);
            endInsertRows();
        }
        ++vAt;
    }
    if (vAt < FRows.size()) {
        beginRemoveRows(QModelIndex(), vAt, int(FRows.size()) - 1);
        FRows.remove(vAt, FRows.size() - vAt);
        endRemoveRows();
    }
    FMore = vRead.Rows.size() == vRows;
    zrKeepCurrent(vWasCurrent);
}

void ZRCallLogModel::zrMerge(const QList<qint64> &aCAL_ZRIDs)
{
    if (FShape.Fields.isEmpty() || aCAL_ZRIDs.isEmpty()) {
        zrReload();
        return;
    }
    const qint64 vWasCurrent = FCurrent;
    const ZRSqlText::ZRInCondition vIn =
        ZRSqlText::zrInValues(QStringLiteral("V_LOG.CAL_ZRID"), QStringLiteral("ZRID"), aCAL_ZRIDs);
    const ZRResultSet vRead = zrRead(QStringLiteral("\n  AND ") + vIn.Text, vIn.Params, 0);
    QList<qint64> vStill;
    for (const ZRRecord &vRow : vRead.Rows) {
        vStill << vRow.at(FIdColumn).toLongLong();
        zrPutRow(vRow);
    }
    for (const qint64 vId : aCAL_ZRIDs) {
        const int vRow = zrPlaceOf(vId);
        if (!vStill.contains(vId) && vRow < FRows.size() && zrCAL_ZRID(vRow) == vId)
            zrTakeRow(vRow);
    }
    zrKeepCurrent(vWasCurrent);
}

int ZRCallLogModel::zrPlaceOf(qint64 aCAL_ZRID) const
{
    const auto vAt =
        std::lower_bound(FRows.cbegin(), FRows.cend(), aCAL_ZRID,
                         [this](const ZRRecord &aRow, qint64 aId) { return aRow.at(FIdColumn).toLongLong() > aId; });
    return int(vAt - FRows.cbegin());
}

void ZRCallLogModel::zrPutRow(const ZRRecord &aRow)
{
    const qint64 vId = aRow.at(FIdColumn).toLongLong();
    const int vAt = zrPlaceOf(vId);
    if (vAt < FRows.size() && zrCAL_ZRID(vAt) == vId) {
        if (FRows.at(vAt) != aRow) {
            FRows[vAt] = aRow;
            emit dataChanged(index(vAt, 0), index(vAt, columnCount() - 1));
        }
        return;
    }
    // Behind the rows held, a call comes with the page that reaches it.
    if (vAt == FRows.size() && FMore)
        return;
    beginInsertRows(QModelIndex(), vAt, vAt);
    FRows.insert(vAt, aRow);
    endInsertRows();
}

void ZRCallLogModel::zrTakeRow(int aRow)
{
    beginRemoveRows(QModelIndex(), aRow, aRow);
    FRows.removeAt(aRow);
    endRemoveRows();
}

void ZRCallLogModel::zrKeepCurrent(qint64 aWasCurrent)
{
    // The call worked on stays current wherever it moved; when it is gone, the newest call.
    const int vAt = zrPlaceOf(aWasCurrent);
    if (aWasCurrent >= 0 && vAt < FRows.size() && zrCAL_ZRID(vAt) == aWasCurrent)
        return;
    FCurrent = FRows.isEmpty() ? -1 : zrCAL_ZRID(0);
    if (FCurrent != aWasCurrent)
        emit zrCurrentCallChanged(zrCurrentRow());
}

bool ZRCallLogModel::canFetchMore(const QModelIndex &aParent) const
{
    return !aParent.isValid() && FMore;
}

void ZRCallLogModel::fetchMore(const QModelIndex &aParent)
{
    if (!canFetchMore(aParent) || FRows.isEmpty())
        return;
    ZRResultSet vRead = zrRead(QStringLiteral("\n  AND V_LOG.CAL_ZRID < :BEFORE"),
                               {{QStringLiteral("BEFORE"), zrOldestCAL_ZRID()}}, zrPageRows);
    FMore = vRead.Rows.size() == zrPageRows;
    if (vRead.Rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(FRows.size()), int(FRows.size() + vRead.Rows.size()) - 1);
    FRows.append(std::move(vRead.Rows));
    endInsertRows();
}

int ZRCallLogModel::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(FRows.size());
}

int ZRCallLogModel::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(FShape.Fields.size());
}

QVariant ZRCallLogModel::data(const QModelIndex &aIndex, int aRole) const
{
    if (!aIndex.isValid() || (aRole != Qt::DisplayRole && aRole != Qt::EditRole))
        return QVariant();
    return FRows.at(aIndex.row()).at(aIndex.column());
}

QVariant ZRCallLogModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < FShape.Fields.size())
        return FShape.Fields.at(aSection).Name;
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}

QVariant ZRCallLogModel::zrValue(int aRow, const QString &aField) const
{
    const int vColumn = FShape.zrFieldIndex(aField);
    if (vColumn < 0)
        throw ZRException(QStringLiteral("Undefined ZRCallLogModel.FieldByName: ") + aField);
    return FRows.at(aRow).at(vColumn);
}

qint64 ZRCallLogModel::zrCAL_ZRID(int aRow) const
{
    return FRows.at(aRow).at(FIdColumn).toLongLong();
}

qint64 ZRCallLogModel::zrOldestCAL_ZRID() const
{
    return FRows.isEmpty() ? -1 : zrCAL_ZRID(int(FRows.size()) - 1);
}

int ZRCallLogModel::zrCurrentRow() const
{
    if (FCurrent < 0)
        return -1;
    const int vAt = zrPlaceOf(FCurrent);
    return vAt < FRows.size() && zrCAL_ZRID(vAt) == FCurrent ? vAt : -1;
}

void ZRCallLogModel::zrSetCurrentRow(int aRow)
{
    const qint64 vId = aRow >= 0 && aRow < FRows.size() ? zrCAL_ZRID(aRow) : -1;
    if (vId == FCurrent)
        return;
    FCurrent = vId;
    emit zrCurrentCallChanged(zrCurrentRow());
}
