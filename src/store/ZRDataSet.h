#pragma once

#include "store/ZRField.h"

#include <QAbstractTableModel>
#include <QJsonObject>

#include <functional>

class ZRQuery;

enum class ZRUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// The rows of a query as a table model whose edits are kept until zrSaveToDataBase writes them
// to the query's update table through the audited write. Deleted rows leave the model at once
// but are kept for the save. The query is not owned.
class ZRDataSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ZRDataSet(ZRQuery &aQuery, QObject *aParent = nullptr);

    ZRQuery &query() const { return FQuery; }
    const QList<ZRField> &fields() const { return FFields; }
    int zrFieldIndex(const QString &aName) const;

    // Runs the query and shows its rows; cached edits are dropped.
    void open();

    int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole = Qt::EditRole) override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &aIndex) const override;

    QVariant zrValue(int aRow, const QString &aField) const;
    void zrSetValue(int aRow, const QString &aField, const QVariant &aValue);
    // The value as it was read (a row appended here: its value now).
    QVariant zrOriginalValue(int aRow, const QString &aField) const;
    // A new row (NULL everywhere) at the end; answers its row.
    int zrAppend();
    void zrDelete(int aRow);
    // Deletes these rows (cached) in one change of the model: a list of many rows is cleared at
    // once, not row by row through every view over it.
    void zrDeleteRows(QList<int> aRows);
    // The rows a save would write.
    int zrChangeCount() const;
    ZRUpdateStatus zrStatus(int aRow) const;
    bool zrHasChanges() const;
    void zrCancelUpdates();

    // The record the screens work on.
    int zrCurrentRow() const { return FCurrentRow; }
    void zrSetCurrentRow(int aRow);
    QJsonObject zrRowImage(int aRow) const;

    // Writes the cached edits in the order they were made (an UPDATE of the changed columns by
    // key, an INSERT of the row's columns, a DELETE by key), every value bound, and commits with
    // aEventName. On a failure every statement is rolled back and the edits stay cached.
    // Told after every written row; false gives up: the transaction is rolled back and the edits
    // stay cached ("Cancelled").
    using ZRSaveProgress = std::function<bool(int aDone, int aTotal)>;
    void zrSaveToDataBase(const QString &aEventName, const ZRSaveProgress &aProgress = {});
    // The same writes inside the caller's transaction, for a save that spans several data sets:
    // the edits stay cached until zrCommitUpdates, so a later failure of that transaction
    // leaves them to be saved again.
    //
    //   ZRTransaction vTransaction(vConnection);
    //   vMaps.zrApplyUpdates();
    //   vBells.zrApplyUpdates();
    //   vTransaction.zrCommit(QStringLiteral("T_MAP_AIUD"));
    //   vMaps.zrCommitUpdates();
    //   vBells.zrCommitUpdates();
    void zrApplyUpdates(const ZRSaveProgress &aProgress = {});
    // What is shown is now what the table holds.
    void zrCommitUpdates();
    // The rows deleted since the last save, as they were read.
    QList<ZRRecord> zrGetDeletedRecords() const;
    // Reads the rows again and returns to the record with the same first-field value, or to the
    // first record when it is gone.
    void RefreshKeepingPosition();

signals:
    void zrCurrentRowChanged(int aRow);

private:
    struct ZRRow
    {
        ZRRecord Values;
        ZRRecord Original;
        ZRUpdateStatus Status = ZRUpdateStatus::usUnmodified;
        quint64 Order = 0; // when it first changed
    };

    void zrLoad();
    void zrMark(ZRRow &aRow, ZRUpdateStatus aStatus);
    QList<const ZRRow *> zrChangeLog() const;

    ZRQuery &FQuery;
    QList<ZRField> FFields;
    QList<ZRRow> FRows;
    QList<ZRRow> FDeleted;
    quint64 FNextOrder = 1;
    int FCurrentRow = -1;
};
