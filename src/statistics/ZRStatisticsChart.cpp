#include "statistics/ZRStatisticsChart.h"

#include "statistics/ZRStatisticsParts.h"
#include "statistics/ZRStatisticsSql.h"
#include "store/ZRConnection.h"

#include <QStringList>

namespace ZRStatisticsChart {

namespace {
// A count a day of the period, each from the call-time index's range of that day: no sort of a
// year of calls. The days come from two runs of 0..99 (a recursion stops at 1024 levels).
const QString cDaysSQL = QStringLiteral(
    "WITH RECURSIVE N (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 99), "
    "DAYS (THE_DATE) AS (SELECT SUBSTRING(CAST(DATEADD(DAY, A.I * 100 + B.I, CAST(:FIRST_DAY AS DATE)) "
    "AS VARCHAR(10)) FROM 3 FOR 8) FROM N A CROSS JOIN N B "
    "WHERE DATEADD(DAY, A.I * 100 + B.I, CAST(:FIRST_DAY AS DATE)) <= CAST(:LAST_DAY AS DATE)) "
    "SELECT THE_DATE, CALLCOUNT_ONDATE FROM (SELECT THE_DATE, (SELECT COUNT(*) FROM T_DATE_LIST "
    "WHERE CAL_CALL_TIME >= DAYS.THE_DATE AND CAL_CALL_TIME < DAYS.THE_DATE || '~' AND %1) AS CALLCOUNT_ONDATE "
    "FROM DAYS) WHERE CALLCOUNT_ONDATE > 0 ORDER BY THE_DATE");
} // namespace

QList<QPair<QString, int>> zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection, ZRChartType aType)
{
    const bool vByDate = aType == ZRChartType::ctDate;
    // The time of day narrows the hour chart only.
    ZRStatisticsWhere vWhere = ZRStatisticsSql::zrChart(aSelection, !vByDate);
    ZRResultSet vResult;
    if (!vByDate) {
        vResult = aConnection.zrRun(QStringLiteral("SELECT SUBSTRING(CAL_CALL_TIME FROM 10 FOR 2) AS THE_HOUR, "
                                                   "COUNT(*) AS CALLCOUNT_ONHOUR FROM T_DATE_LIST WHERE %1 "
                                                   "GROUP BY 1 ORDER BY 1")
                                        .arg(vWhere.Condition),
                                    vWhere.Params);
    } else {
        vWhere.Params.insert(QStringLiteral("FIRST_DAY"), aSelection.DateFrom);
        vWhere.Params.insert(QStringLiteral("LAST_DAY"), aSelection.DateTo);
        vResult = aConnection.zrRun(cDaysSQL.arg(vWhere.Condition), vWhere.Params);
    }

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

QList<QPair<QString, int>> zrReadOnOwnConnections(const ZRConnectionParams &aParams,
                                                  const ZRStatisticsSelection &aSelection, ZRChartType aType,
                                                  int aParts)
{
    const QList<QList<QPair<QString, int>>> vParts = ZRStatisticsParts::zrRead(
        aParams, aSelection, aParts, [aType](ZRConnection &aConnection, const ZRStatisticsSelection &aPart) {
            return zrRead(aConnection, aPart, aType);
        });
    QList<QPair<QString, int>> vRows;
    for (const QList<QPair<QString, int>> &vPart : vParts) {
        if (aType == ZRChartType::ctDate) {
            vRows += vPart; // the parts' days follow each other
            continue;
        }
        if (vRows.isEmpty())
            vRows = vPart;
        else
            for (qsizetype i = 0; i < vRows.size() && i < vPart.size(); ++i)
                vRows[i].second += vPart.at(i).second; // the same 24 hours in each part
    }
    return vRows;
}

} // namespace ZRStatisticsChart
