#include "store/ZRDataSet.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRRowImage.h"

#include <algorithm>

ZRDataSet::ZRDataSet(ZRQuery &aQuery, QObject *aParent)
    : QAbstractTableModel(aParent)
    , FQuery(aQuery)
{
}

int ZRDataSet::zrFieldIndex(const QString &aName) const
{
    for (int i = 0; i < FFields.size(); ++i) {
        if (FFields.at(i).Name.compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ZRDataSet::open()
{
    beginResetModel();
    try {
        FQuery.Reopen();
    } catch (...) {
        endResetModel();
        throw;
    }
    zrLoad();
    endResetModel();
    zrSetCurrentRow(FRows.isEmpty() ? -1 : 0);
}

void ZRDataSet::zrLoad()
{
    FFields = FQuery.fields();
    FRows.clear();
    FDeleted.clear();
    for (const ZRRecord &vRecord : FQuery.records())
        FRows.append(ZRRow{vRecord, vRecord, ZRUpdateStatus::usUnmodified, 0});
}

int ZRDataSet::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(FRows.size());
}

int ZRDataSet::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(FFields.size());
}

QVariant ZRDataSet::data(const QModelIndex &aIndex, int aRole) const
{
    if (!aIndex.isValid() || (aRole != Qt::DisplayRole && aRole != Qt::EditRole))
        return QVariant();
    return FRows.at(aIndex.row()).Values.at(aIndex.column());
}

bool ZRDataSet::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
    if (!aIndex.isValid() || aRole != Qt::EditRole)
        return false;
    ZRRow &vRow = FRows[aIndex.row()];
    if (zrSameValue(vRow.Values.at(aIndex.column()), aValue) &&
        vRow.Values.at(aIndex.column()).isNull() == aValue.isNull())
        return true;
    vRow.Values[aIndex.column()] = aValue;
    if (vRow.Status == ZRUpdateStatus::usUnmodified)
        zrMark(vRow, ZRUpdateStatus::usModified);
    emit dataChanged(aIndex, aIndex, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ZRDataSet::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < FFields.size())
        return FFields.at(aSection).Name;
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}

Qt::ItemFlags ZRDataSet::flags(const QModelIndex &aIndex) const
{
    return QAbstractTableModel::flags(aIndex) | Qt::ItemIsEditable;
}

QVariant ZRDataSet::zrValue(int aRow, const QString &aField) const
{
    const int vColumn = zrFieldIndex(aField);
    if (vColumn < 0)
        throw ZRException(QStringLiteral("Undefined ZRDataSet.FieldByName: ") + aField);
    return FRows.at(aRow).Values.at(vColumn);
}

QVariant ZRDataSet::zrOriginalValue(int aRow, const QString &aField) const
{
    const int vColumn = zrFieldIndex(aField);
    if (vColumn < 0)
        throw ZRException(QStringLiteral("Undefined ZRDataSet.FieldByName: ") + aField);
    const ZRRow &vRow = FRows.at(aRow);
    return vRow.Original.isEmpty() ? vRow.Values.at(vColumn) : vRow.Original.at(vColumn);
}

void ZRDataSet::zrSetValue(int aRow, const QString &aField, const QVariant &aValue)
{
    const int vColumn = zrFieldIndex(aField);
    if (vColumn < 0)
        throw ZRException(QStringLiteral("Undefined ZRDataSet.FieldByName: ") + aField);
    setData(index(aRow, vColumn), aValue);
}

int ZRDataSet::zrAppend()
{
    const int vRow = int(FRows.size());
    beginInsertRows(QModelIndex(), vRow, vRow);
    ZRRow vNew;
    vNew.Values = ZRRecord(FFields.size());
    vNew.Original = vNew.Values;
    zrMark(vNew, ZRUpdateStatus::usInserted);
    FRows.append(vNew);
    endInsertRows();
    zrSetCurrentRow(vRow);
    return vRow;
}

void ZRDataSet::zrDelete(int aRow)
{
    beginRemoveRows(QModelIndex(), aRow, aRow);
    ZRRow vRow = FRows.takeAt(aRow);
    endRemoveRows();
    // A row that never reached the table just goes.
    if (vRow.Status != ZRUpdateStatus::usInserted) {
        if (vRow.Status == ZRUpdateStatus::usUnmodified)
            vRow.Order = FNextOrder++;
        vRow.Status = ZRUpdateStatus::usDeleted;
        FDeleted.append(vRow);
    }
    zrSetCurrentRow(qMin(aRow, int(FRows.size()) - 1));
}

void ZRDataSet::zrDeleteRows(QList<int> aRows)
{
    if (aRows.isEmpty())
        return;
    std::sort(aRows.begin(), aRows.end());
    aRows.erase(std::unique(aRows.begin(), aRows.end()), aRows.end());
    beginResetModel();
    QList<ZRRow> vKept;
    vKept.reserve(FRows.size() - aRows.size());
    qsizetype vNext = 0;
    for (int vRow = 0; vRow < FRows.size(); ++vRow) {
        if (vNext < aRows.size() && aRows.at(vNext) == vRow) {
            ++vNext;
            ZRRow &vGone = FRows[vRow];
            if (vGone.Status == ZRUpdateStatus::usInserted)
                continue;
            if (vGone.Status == ZRUpdateStatus::usUnmodified)
                vGone.Order = FNextOrder++;
            vGone.Status = ZRUpdateStatus::usDeleted;
            FDeleted.append(std::move(vGone));
            continue;
        }
        vKept.append(std::move(FRows[vRow]));
    }
    FRows = std::move(vKept);
    endResetModel();
    FCurrentRow = -1;
    zrSetCurrentRow(qMin(aRows.first(), int(FRows.size()) - 1));
}

int ZRDataSet::zrChangeCount() const
{
    return int(zrChangeLog().size());
}

ZRUpdateStatus ZRDataSet::zrStatus(int aRow) const
{
    return FRows.at(aRow).Status;
}

bool ZRDataSet::zrHasChanges() const
{
    return !FDeleted.isEmpty() || std::any_of(FRows.begin(), FRows.end(), [](const ZRRow &aRow) {
        return aRow.Status != ZRUpdateStatus::usUnmodified;
    });
}

void ZRDataSet::zrCancelUpdates()
{
    beginResetModel();
    QList<ZRRow> vRows;
    for (ZRRow vRow : FRows) {
        if (vRow.Status == ZRUpdateStatus::usInserted)
            continue;
        vRow.Values = vRow.Original;
        vRow.Status = ZRUpdateStatus::usUnmodified;
        vRows.append(vRow);
    }
    for (ZRRow vRow : FDeleted) {
        vRow.Values = vRow.Original;
        vRow.Status = ZRUpdateStatus::usUnmodified;
        vRows.append(vRow);
    }
    FRows = vRows;
    FDeleted.clear();
    endResetModel();
    zrSetCurrentRow(FRows.isEmpty() ? -1 : 0);
}

void ZRDataSet::zrSetCurrentRow(int aRow)
{
    if (aRow == FCurrentRow)
        return;
    FCurrentRow = aRow;
    emit zrCurrentRowChanged(aRow);
}

QJsonObject ZRDataSet::zrRowImage(int aRow) const
{
    return ZRRowImage::zrImage(FFields, FRows.at(aRow).Values);
}

void ZRDataSet::zrMark(ZRRow &aRow, ZRUpdateStatus aStatus)
{
    aRow.Status = aStatus;
    aRow.Order = FNextOrder++;
}

QList<const ZRDataSet::ZRRow *> ZRDataSet::zrChangeLog() const
{
    QList<const ZRRow *> vLog;
    for (const ZRRow &vRow : FRows) {
        if (vRow.Status != ZRUpdateStatus::usUnmodified)
            vLog << &vRow;
    }
    for (const ZRRow &vRow : FDeleted)
        vLog << &vRow;
    std::sort(vLog.begin(), vLog.end(), [](const ZRRow *a, const ZRRow *b) { return a->Order < b->Order; });
    return vLog;
}

void ZRDataSet::zrSaveToDataBase(const QString &aEventName, const ZRSaveProgress &aProgress)
{
    if (!zrHasChanges())
        return;
    {
        ZRTransaction vTransaction(FQuery.connection());
        zrApplyUpdates(aProgress);
        try {
            vTransaction.zrCommit(aEventName);
        } catch (const ZRError &vError) {
            throw ZRError(QStringLiteral("TDataSetHelper.zrApplyUpdates: ") + vError.message());
        }
    }
    zrCommitUpdates();
}

QList<ZRRecord> ZRDataSet::zrGetDeletedRecords() const
{
    QList<ZRRecord> vRecords;
    for (const ZRRow &vRow : FDeleted)
        vRecords << vRow.Original;
    return vRecords;
}

void ZRDataSet::zrApplyUpdates(const ZRSaveProgress &aProgress)
{
    if (!zrHasChanges())
        return;
    ZRConnection &vConnection = FQuery.connection();
    const QString vTable = FQuery.updateTable();
    try {
        const QStringList vColumns = vConnection.TableColumns(vTable).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QString vKey = vConnection.zrDBPKField(vTable);
        const int vKeyColumn = zrFieldIndex(vKey);
        if (vKeyColumn < 0)
            throw ZRException(QStringLiteral("Undefined TDataSetHelper.zrSaveToDataBase: ") + vKey);
        // The table's columns this data set holds, each with its place in a row.
        QList<std::pair<QString, int>> vShared;
        for (const QString &vColumn : vColumns) {
            const int vIndex = zrFieldIndex(vColumn);
            if (vIndex < 0)
                continue;
            switch (FFields.at(vIndex).Kind) {
            case ZRFieldKind::fkText:
            case ZRFieldKind::fkInteger:
            case ZRFieldKind::fkFloat:
            case ZRFieldKind::fkBlob:
            case ZRFieldKind::fkMemo:
                break;
            default:
                throw ZRException(QStringLiteral("Undefined TDataSetHelper.zrQueryIUDs.FieldType"));
            }
            vShared.append({vColumn, vIndex});
        }
        ZRTransaction vTransaction(vConnection);
        const QList<const ZRRow *> vLog = zrChangeLog();
        int vDone = 0;
        for (const ZRRow *vRow : vLog) {
            if (aProgress && !aProgress(vDone++, int(vLog.size())))
                throw ZRError(QStringLiteral("Cancelled"));
            auto vWrite = vConnection.NewQuery();
            if (vRow->Status == ZRUpdateStatus::usModified) {
                QStringList vSets;
                for (const auto &[vColumn, vIndex] : vShared) {
                    if (zrSameValue(vRow->Values.at(vIndex), vRow->Original.at(vIndex)))
                        continue;
                    vSets << vColumn + QStringLiteral("=:") + vColumn;
                    vWrite->setParam(vColumn, vRow->Values.at(vIndex));
                }
                if (vSets.isEmpty())
                    continue;
                vWrite->setSQL(
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3=:ZRKEY").arg(vTable, vSets.join(QLatin1Char(',')), vKey));
                vWrite->setParam(QStringLiteral("ZRKEY"), vRow->Original.at(vKeyColumn));
            } else if (vRow->Status == ZRUpdateStatus::usInserted) {
                QStringList vNames, vValues;
                for (const auto &[vColumn, vIndex] : vShared) {
                    vNames << vColumn;
                    vValues << QLatin1Char(':') + vColumn;
                    vWrite->setParam(vColumn, vRow->Values.at(vIndex));
                }
                vWrite->setSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(vTable, vNames.join(QLatin1Char(',')), vValues.join(QLatin1Char(','))));
            } else {
                vWrite->setSQL(QStringLiteral("DELETE FROM %1 WHERE %2=:ZRKEY").arg(vTable, vKey));
                vWrite->setParam(QStringLiteral("ZRKEY"), vRow->Original.at(vKeyColumn));
            }
            vWrite->zrExecSQL();
        }
        vTransaction.zrCommit();
    } catch (const ZRError &vError) {
        throw ZRError(QStringLiteral("TDataSetHelper.zrApplyUpdates: ") + vError.message());
    }
}

void ZRDataSet::zrCommitUpdates()
{
    for (ZRRow &vRow : FRows) {
        vRow.Original = vRow.Values;
        vRow.Status = ZRUpdateStatus::usUnmodified;
    }
    FDeleted.clear();
}

void ZRDataSet::RefreshKeepingPosition()
{
    QString vField;
    QVariant vValue;
    if (!FFields.isEmpty() && FCurrentRow >= 0 && FCurrentRow < FRows.size()) {
        vField = FFields.at(0).Name;
        vValue = FRows.at(FCurrentRow).Values.at(0).toLongLong();
    }
    beginResetModel();
    try {
        FQuery.Reopen();
    } catch (...) {
        FRows.clear();
        FDeleted.clear();
        endResetModel();
        throw;
    }
    zrLoad();
    endResetModel();
    int vRow = FRows.isEmpty() ? -1 : 0;
    if (!vField.isEmpty()) {
        for (int i = 0; i < FRows.size(); ++i) {
            if (FRows.at(i).Values.at(0).toLongLong() == vValue.toLongLong()) {
                vRow = i;
                break;
            }
        }
    }
    FCurrentRow = -2; // always report the position after a refresh
    zrSetCurrentRow(vRow);
}
