#include "statistics/ZRStatisticsChart.h"

#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

#include <QStringList>

namespace ZRStatisticsChart {

namespace {
// Seconds from the call to its completion, as the list computes them: no value without a
// completion time, 0 for a text that is no time.
const QString cDealingSeconds =
    QStringLiteral("(CASE WHEN D.CAL_COMPLETE_TIME = '' THEN NULL "
                   "WHEN D.CAL_CALL_TIME BETWEEN '00-01-01 00:00:00' AND '99-12-31 23:59:59' "
                   "AND D.CAL_COMPLETE_TIME BETWEEN '00-01-01 00:00:00' AND '99-12-31 23:59:59' "
                   "THEN DATEDIFF(SECOND FROM CAST('20' || D.CAL_CALL_TIME AS TIMESTAMP) "
                   "TO CAST('20' || D.CAL_COMPLETE_TIME AS TIMESTAMP)) ELSE 0 END)");
const QString cTreated = QStringLiteral("D.CAL_STATUS IN ('2', '3', '4', '5')");

QString methodCondition(const ZRStatisticsSelection &aSelection)
{
    using namespace ZRDealingMethod;
    switch (aSelection.Method) {
    case dmAllCalls:
        return {};
    case dmTreated:
        return cTreated;
    case dmTreatedInTime:
        return cTreated + QStringLiteral(" AND ") + cDealingSeconds + QStringLiteral(" <= :DEALINGTIME");
    case dmTreatedLate:
        return cTreated + QStringLiteral(" AND ") + cDealingSeconds + QStringLiteral(" > :DEALINGTIME");
    case dmTreatedByPC:
        return QStringLiteral("D.CAL_STATUS IN ('4', '5')");
    case dmNotTreated:
        return QStringLiteral("D.CAL_STATUS IN ('0', '1')");
    default:
        return QStringLiteral("A.BAS_ALIAS = :ALIAS");
    }
}

// The keyword as a LIKE pattern that matches it literally: % and _ are no wildcards here.
QString containsPattern(const QString &aKeyword)
{
    QString vEscaped = aKeyword;
    vEscaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + vEscaped + QLatin1Char('%');
}
} // namespace

QList<QPair<QString, int>> zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection, ZRChartType aType)
{
    const bool vByDate = aType == ZRChartType::ctDate;
    QStringList vConditions;
    const QString vMethod = methodCondition(aSelection);
    if (!vMethod.isEmpty())
        vConditions << QLatin1Char('(') + vMethod + QLatin1Char(')');
    const QString vKeyword = aSelection.Keyword.trimmed();
    if (!vKeyword.isEmpty())
        vConditions << QStringLiteral("(D.CAL_DISPLAY1 LIKE :KEYWORD ESCAPE '\\' OR D.CAL_DISPLAY2 LIKE :KEYWORD "
                                      "ESCAPE '\\' OR D.CAL_COMPLETE_MEMO LIKE :KEYWORD ESCAPE '\\')");
    vConditions << QStringLiteral("D.CAL_CALL_TIME >= :CALL_FROM AND D.CAL_CALL_TIME < :CALL_BELOW");
    if (!vByDate)
        vConditions << QStringLiteral("SUBSTRING(D.CAL_CALL_TIME FROM 10 FOR 5) BETWEEN :TIME_FROM AND :TIME_TO");

    const QString vGroup = vByDate ? QStringLiteral("SUBSTRING(D.CAL_CALL_TIME FROM 1 FOR 8)")
                                   : QStringLiteral("SUBSTRING(D.CAL_CALL_TIME FROM 10 FOR 2)");
    const auto vQuery = aConnection.NewQuery();
    // The bells and their aliases only where the method asks for an alias.
    const QString vJoins =
        aSelection.Method >= ZRDealingMethod::dmFirstAlias
            ? QStringLiteral("JOIN T_BELL B ON B.BEL_CHIP = D.CAL_BELL_CHIP AND B.BEL_KEY16 = D.CAL_BELL_KEY16 "
                             "JOIN T_BELLALIAS A ON TRIM(A.BAS_KEY) = TRIM(B.BEL_KEY) ")
            : QString();
    vQuery->setSQL(QStringLiteral("SELECT %1 AS %2, COUNT(*) AS %3 FROM T_DATE_LIST D %4WHERE %5 GROUP BY 1 ORDER BY 1")
                       .arg(vGroup, vByDate ? QStringLiteral("THE_DATE") : QStringLiteral("THE_HOUR"),
                            vByDate ? QStringLiteral("CALLCOUNT_ONDATE") : QStringLiteral("CALLCOUNT_ONHOUR"), vJoins,
                            vConditions.join(QStringLiteral(" AND "))));
    vQuery->setParam(QStringLiteral("CALL_FROM"), aSelection.zrCallTimeFrom());
    vQuery->setParam(QStringLiteral("CALL_BELOW"), aSelection.zrCallTimeBelow());
    if (!vByDate) {
        vQuery->setParam(QStringLiteral("TIME_FROM"), aSelection.TimeFrom);
        vQuery->setParam(QStringLiteral("TIME_TO"), aSelection.TimeTo);
    }
    if (aSelection.Method == ZRDealingMethod::dmTreatedInTime || aSelection.Method == ZRDealingMethod::dmTreatedLate)
        vQuery->setParam(QStringLiteral("DEALINGTIME"), aSelection.DealingSeconds);
    if (aSelection.Method >= ZRDealingMethod::dmFirstAlias)
        vQuery->setParam(QStringLiteral("ALIAS"), aSelection.Alias);
    if (!vKeyword.isEmpty())
        vQuery->setParam(QStringLiteral("KEYWORD"), containsPattern(vKeyword));
    vQuery->open();

    QList<QPair<QString, int>> vRows;
    for (const ZRRecord &vRecord : vQuery->records())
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
