#pragma once

#include "statistics/ZRStatisticsSelection.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// A condition on the calls and the values it binds.
struct ZRStatisticsWhere
{
    QString Condition;
    QVariantMap Params;
};

// What the statistics ask of the server, from the window's choices. Columns are T_DATE_LIST's
// own, not qualified by a table, so that a DELETE takes the grid's condition as it is.
namespace ZRStatisticsSql {

// Seconds from the call to its completion, as stored with the call: no value without a
// completion time.
const QString &zrDealingSeconds();
// Dealt with by a bell key or the station.
const QString &zrTreated();

// The keyword rule of grid and chart alike: a row passes when one of aExpressions contains one of
// aItems, every character of an item standing for itself ("%" and "_" too), case counting. The
// items are bound as values, never pasted into the text. Empty without items.
QString zrContains(const QStringList &aExpressions, const QStringList &aItems, QVariantMap &aParams);

// The grid's calls (and so the summary's and Delete All's): the period and the time of day, the
// method, and the keyword split at commas over the display as the grid shows it and the memo.
ZRStatisticsWhere zrGrid(const ZRStatisticsSelection &aSelection);
// The chart's: the period (and the time of day with aTimeOfDay), the method, and the whole
// keyword over either display and the memo.
ZRStatisticsWhere zrChart(const ZRStatisticsSelection &aSelection, bool aTimeOfDay);

} // namespace ZRStatisticsSql
