#pragma once

#include "store/ZRField.h"
#include "views/ZRCountChart.h"

#include <QList>
#include <QMap>
#include <QString>

// The calls of a range counted by day and hour, as the charts show them: read once for the range,
// then only today's counts again on a change, since a call only ever joins today.
class ZRCallCounts
{
public:
    // Rows of THE_DATE ("yy-MM-dd"), THE_HOUR ("hh") and CALLCOUNT, as zrChartCountsSQL reads them.
    void zrSetAll(const ZRResultSet &aCounts);
    // Today's rows in place of what was held for that day; with aFromHour ("hh"), rows of that
    // hour and later in place of those hours only.
    void zrSetDay(const QString &aDate, const ZRResultSet &aCounts, const QString &aFromHour = QString());

    qint64 zrTotal() const;
    // By hour "00" to "23" over every day; calls with any other hour count only per day.
    QList<ZRCountChartLook::ZRColumn> zrHourColumns() const;
    QList<ZRCountChartLook::ZRColumn> zrDateColumns() const;

private:
    void zrAdd(const ZRResultSet &aCounts);

    // By day, then by hour.
    QMap<QString, QMap<QString, qint64>> FCounts;
};
