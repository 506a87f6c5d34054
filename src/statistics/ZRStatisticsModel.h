#pragma once

#include "statistics/ZRStatisticsRows.h"

#include <QAbstractTableModel>

// The statistics list as a read-only table: one row a call, the columns named by their fields
// (the grid gives them their captions).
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

    explicit ZRStatisticsModel(QObject *aParent = nullptr);

    void zrSetRows(QList<ZRStatisticsRow> aRows);
    const ZRStatisticsRow &zrRow(int aRow) const { return FRows.at(aRow); }
    // The row of a call; -1 when it is not listed.
    int zrRowOf(qint64 aCAL_ZRID) const;

    static QString zrFieldName(int aColumn);

    int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

private:
    QList<ZRStatisticsRow> FRows;
};
