#include "statistics/ZRStatisticsSummary.h"

#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSql.h"
#include "store/ZRConnection.h"

#include <cmath>

namespace {
// The grid's calls in one statement: the totals over all of them (the same on every row), and
// the rows at the nearest ranks of 50 % and 90 % among the treated calls in ascending seconds;
// without treated calls the first row of the others carries the totals.
const QString cSummarySQL =
    QStringLiteral("SELECT N, SUM_S, BEFORE_N, AFTER_N, TREATED_N, TOP_ID, T, RN, S FROM ("
                   "SELECT S, T, ROW_NUMBER() OVER (PARTITION BY T ORDER BY S) AS RN, COUNT(*) OVER () AS N, "
                   "SUM(S) OVER () AS SUM_S, SUM(IIF(T = 1 AND S <= :DEALINGTIME, 1, 0)) OVER () AS BEFORE_N, "
                   "SUM(IIF(T = 1 AND S > :DEALINGTIME, 1, 0)) OVER () AS AFTER_N, SUM(T) OVER () AS TREATED_N, "
                   "MAX(CAL_ZRID) OVER () AS TOP_ID FROM ("
                   "SELECT CAL_ZRID, COALESCE(%1, 0) AS S, IIF(%2, 1, 0) AS T FROM T_DATE_LIST WHERE %3)) "
                   "WHERE (T = 1 AND (RN = (50 * TREATED_N + 99) / 100 OR RN = (90 * TREATED_N + 99) / 100)) "
                   "OR (TREATED_N = 0 AND RN = 1)");

double percentOf(int aPart, int aWhole)
{
    return std::round(aPart * 10000.0 / aWhole) / 100.0;
}

// The nearest rank of a percentile among aCount values, from 1, as the statement takes it.
qint64 rankOf(int aPercent, qint64 aCount)
{
    return (aPercent * aCount + 99) / 100;
}
} // namespace

ZRStatisticsSummary ZRStatisticsSummary::zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection)
{
    ZRStatisticsWhere vWhere = ZRStatisticsSql::zrGrid(aSelection);
    vWhere.Params.insert(QStringLiteral("DEALINGTIME"), aSelection.DealingSeconds);
    const ZRResultSet vResult = aConnection.zrRun(
        cSummarySQL.arg(ZRStatisticsSql::zrDealingSeconds(), ZRStatisticsSql::zrTreated(), vWhere.Condition),
        vWhere.Params);

    ZRStatisticsSummary vSummary;
    if (vResult.Rows.isEmpty())
        return vSummary;
    const ZRRecord &vTotals = vResult.Rows.first();
    vSummary.Count = vTotals.at(0).toInt();
    const qint64 vSum = vTotals.at(1).toLongLong();
    vSummary.Before = vTotals.at(2).toInt();
    vSummary.After = vTotals.at(3).toInt();
    const qint64 vTreated = vTotals.at(4).toLongLong();
    vSummary.CountedUpTo = vTotals.at(5).toLongLong();
    vSummary.NotDealing = vSummary.Count - vSummary.Before - vSummary.After;
    vSummary.BeforePercent = percentOf(vSummary.Before, vSummary.Count);
    vSummary.AfterPercent = percentOf(vSummary.After, vSummary.Count);
    vSummary.NotDealingPercent = 100.0 - vSummary.BeforePercent - vSummary.AfterPercent;
    vSummary.Average = ZRStatisticsRows::zrDealingTimeText(vSum / vSummary.Count);
    for (const ZRRecord &vRecord : vResult.Rows) {
        if (vRecord.at(6).toInt() != 1)
            continue;
        const QString vText = ZRStatisticsRows::zrDealingTimeText(vRecord.at(8).toLongLong());
        if (vRecord.at(7).toLongLong() == rankOf(50, vTreated))
            vSummary.Median = vText;
        if (vRecord.at(7).toLongLong() == rankOf(90, vTreated))
            vSummary.Percentile90 = vText;
    }
    return vSummary;
}
