#pragma once

#include "store/ZRField.h"
#include "views/ZRViewStatements.h"

#include <QAbstractTableModel>
#include <QList>

class ZRConnection;

// The call log of a monitoring view as a table, newest call first: a page of rows is read at a
// time through the call id (the view asks for more as it scrolls), and a change is merged in by
// rows, so that a press moves one row however long the log is. The row the screen works on is
// kept by its call, not by its place.
class ZRCallLogModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int zrPageRows = 100;

    explicit ZRCallLogModel(ZRConnection &aConnection, QObject *aParent = nullptr);

    // A new range: its first page.
    void zrSetRange(const ZRViewStatements::ZRDayRange &aRange);
    // The rows held so far (at least a page) read again; what changed is merged in by rows.
    void zrReload();
    // Only these calls read again and put in their place, added or taken out.
    void zrMerge(const QList<qint64> &aCAL_ZRIDs);

    int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
    // The column names, as the grid's calculated columns find them.
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &aParent) const override;
    void fetchMore(const QModelIndex &aParent) override;

    QVariant zrValue(int aRow, const QString &aField) const;
    qint64 zrCAL_ZRID(int aRow) const;
    // The oldest call held; -1 without rows.
    qint64 zrOldestCAL_ZRID() const;

    int zrCurrentRow() const;
    void zrSetCurrentRow(int aRow);

signals:
    // The row the screen works on is another call (or none: -1); a row that only moved is no change.
    void zrCurrentCallChanged(int aRow);

private:
    ZRResultSet zrRead(const QString &aAnd, const QVariantMap &aParams, int aRows) const;
    // Where a call is or would be in the newest-first order.
    int zrPlaceOf(qint64 aCAL_ZRID) const;
    void zrPutRow(const ZRRecord &aRow);
    void zrTakeRow(int aRow);
    void zrKeepCurrent(qint64 aWasCurrent);

    ZRConnection &FConnection;
    ZRViewStatements::ZRDayRange FRange;
    // The columns only.
    ZRResultSet FShape;
    QList<ZRRecord> FRows;
    int FIdColumn = -1;
    bool FMore = false;
    qint64 FCurrent = -1;
};
