#pragma once

#include "statistics/ZRStatisticsSelection.h"

#include <QList>
#include <QPair>
#include <QString>

class ZRConnection;
struct ZRConnectionParams;

// The bar chart of the statistics: calls per day of the period, or per hour of the day within
// the period and the time of day. It counts on the server from the same choices as the list,
// with the keyword as one whole text (not split at commas) over either display and the memo.
namespace ZRStatisticsChart {

enum class ZRChartType { ctDate, ctTime };

// (THE_DATE, CALLCOUNT_ONDATE) for the days with calls, or 24 rows (THE_HOUR "00".."23",
// CALLCOUNT_ONHOUR) with 0 for hours without calls.
QList<QPair<QString, int>> zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection,
                                  ZRChartType aType);
// The same with the period cut into aParts runs of days, each counted on an attachment of its
// own at the same time.
QList<QPair<QString, int>> zrReadOnOwnConnections(const ZRConnectionParams &aParams,
                                                  const ZRStatisticsSelection &aSelection, ZRChartType aType,
                                                  int aParts);

} // namespace ZRStatisticsChart
