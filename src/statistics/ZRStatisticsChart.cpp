#include "statistics/ZRStatisticsChart.h"

#include "statistics/ZRStatisticsSql.h"
#include "store/ZRConnection.h"

#include <QStringList>

namespace ZRStatisticsChart {

QList<QPair<QString, int>> zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection, ZRChartType aType)
{
    const bool vByDate = aType == ZRChartType::ctDate;
    const QString vGroup = vByDate ? QStringLiteral("SUBSTRING(CAL_CALL_TIME FROM 1 FOR 8)")
                                   : QStringLiteral("SUBSTRING(CAL_CALL_TIME FROM 10 FOR 2)");
    const ZRResultSet vResult = ZRStatisticsSql::zrWithTimeCheck([&](ZRStatisticsSql::ZRTimeCheck aCheck) {
        // The time of day narrows the hour chart only.
        const ZRStatisticsWhere vWhere = ZRStatisticsSql::zrChart(aSelection, !vByDate, aCheck);
        return aConnection.zrRun(
            QStringLiteral("SELECT %1 AS %2, COUNT(*) AS %3 FROM T_DATE_LIST WHERE %4 GROUP BY 1 ORDER BY 1")
                .arg(vGroup, vByDate ? QStringLiteral("THE_DATE") : QStringLiteral("THE_HOUR"),
                     vByDate ? QStringLiteral("CALLCOUNT_ONDATE") : QStringLiteral("CALLCOUNT_ONHOUR"),
                     vWhere.Condition),
            vWhere.Params);
    });

    QList<QPair<QString, int>> vRows;
    for (const ZRRecord &vRecord : vResult.Rows)
        vRows.append({vRecord.at(0).toString().trimmed(), vRecord.at(1).toInt()});
    if (vByDate)
        return vRows;
    // Every hour of the day, with 0 where nobody called.
    QList<QPair<QString, int>> vHours;
    for (int vHour = 0; vHour < 24; ++vHour) {
        const QString vText = QStringLiteral("%1").arg(vHour, 2, 10, QLatin1Char('0'));
        int vCount = 0;
        for (const auto &vRow : vRows)
            if (vRow.first == vText)
                vCount = vRow.second;
        vHours.append({vText, vCount});
    }
    return vHours;
}

} // namespace ZRStatisticsChart
