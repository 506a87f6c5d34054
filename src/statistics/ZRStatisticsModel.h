#pragma once

#include "statistics/ZRStatisticsRows.h"

#include <QAbstractTableModel>

#include <functional>

// The statistics list as a read-only table: one row a call, the columns named by their fields
// (the grid gives them their captions). It holds the pages read so far and reads the next one
// when the grid scrolls to its end, so a year of calls is never read whole.
class ZRStatisticsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        cCAL_STATUS,
        cICALC_CALL_DATE,
        cICALC_DISPLAY,
        cCAL_CALL_TIME,
        cCAL_COMPLETE_TIME,
        cICALC_DEALINGTIME,
        cICALC_RESPONSE_INFO,
        cCAL_COMPLETE_MEMO,
        cCAL_CALVETRA_SECTION01,
        cCAL_CALVETRA_SECTION05 = cCAL_CALVETRA_SECTION01 + 4,
        cBAS_ALIAS,
        cColumnCount
    };

    // The page after the last row listed.
    using ZRNextPage = std::function<ZRStatisticsPage(const ZRStatisticsRow &aLast)>;

    explicit ZRStatisticsModel(QObject *aParent = nullptr);

    void zrSetRows(ZRStatisticsPage aFirst, ZRNextPage aNext);
    const ZRStatisticsRow &zrRow(int aRow) const { return FRows.at(aRow); }
    // The row of a call among the rows read; -1 when it is not there.
    int zrRowOf(qint64 aCAL_ZRID) const;
    // Reads pages until the row aRow is there or no page is left.
    void zrFetchTo(int aRow);
    // Reads pages until aCall would be among them; its row, or -1 when it is not listed.
    int zrFetchTo(const ZRStatisticsRow &aCall);

    bool canFetchMore(const QModelIndex &aParent) const override;
    void fetchMore(const QModelIndex &aParent) override;

    static QString zrFieldName(int aColumn);
    // What a column shows of a call.
    static QVariant zrValue(const ZRStatisticsRow &aRow, int aColumn);

    int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

signals:
    // A page could not be read; the list ends where it is.
    void zrFetchFailed(const QString &aMessage);

private:
    QList<ZRStatisticsRow> FRows;
    ZRNextPage FNext;
    bool FMore = false;
};
