#include "statistics/ZRStatisticsSummary.h"

#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSql.h"
#include "store/ZRConnection.h"

#include <cmath>

namespace {
// The grid's calls counted by their seconds and whether they were dealt with: the server works out
// each call's seconds once (every mention of them in a statement costs a pass), and the totals
// and the nearest ranks of 50 % and 90 % among the treated calls come from those few groups.
// Each group row carries the totals; it is kept where a rank falls into it, and without treated
// calls the first group alone.
const QString cSummarySQL = QStringLiteral(
    "SELECT N, SUM_S, BEFORE_N, AFTER_N, TREATED_N, TOP_ID, T, S, CUM, C FROM ("
    "SELECT S, T, C, SUM(C) OVER (PARTITION BY T ORDER BY S) AS CUM, ROW_NUMBER() OVER (ORDER BY T, S) AS RN, "
    "SUM(C) OVER () AS N, SUM(S * C) OVER () AS SUM_S, "
    "SUM(IIF(T = 1 AND S <= :DEALINGTIME, C, 0)) OVER () AS BEFORE_N, "
    "SUM(IIF(T = 1 AND S > :DEALINGTIME, C, 0)) OVER () AS AFTER_N, SUM(T * C) OVER () AS TREATED_N, "
    "MAX(M) OVER () AS TOP_ID FROM ("
    "SELECT S, T, COUNT(*) AS C, MAX(CAL_ZRID) AS M FROM ("
    "SELECT CAL_ZRID, COALESCE(%1, 0) AS S, IIF(%2, 1, 0) AS T FROM T_DATE_LIST WHERE %3) GROUP BY S, T)) "
    "WHERE (T = 1 AND ((CUM >= (50 * TREATED_N + 99) / 100 AND CUM - C < (50 * TREATED_N + 99) / 100) "
    "OR (CUM >= (90 * TREATED_N + 99) / 100 AND CUM - C < (90 * TREATED_N + 99) / 100))) "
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
    const ZRResultSet vResult = ZRStatisticsSql::zrWithTimeCheck([&](ZRStatisticsSql::ZRTimeCheck aCheck) {
        ZRStatisticsWhere vWhere = ZRStatisticsSql::zrGrid(aSelection, aCheck);
        vWhere.Params.insert(QStringLiteral("DEALINGTIME"), aSelection.DealingSeconds);
        return aConnection.zrRun(
            cSummarySQL.arg(ZRStatisticsSql::zrDealingSeconds(aCheck), ZRStatisticsSql::zrTreated(), vWhere.Condition),
            vWhere.Params);
    });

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
    // The group a rank falls into: its running count reaches the rank, the one before did not.
    for (const ZRRecord &vRecord : vResult.Rows) {
        if (vRecord.at(6).toInt() != 1)
            continue;
        const QString vText = ZRStatisticsRows::zrDealingTimeText(vRecord.at(7).toLongLong());
        const qint64 vThrough = vRecord.at(8).toLongLong(), vFrom = vThrough - vRecord.at(9).toLongLong();
        for (const int vPercent : {50, 90}) {
            const qint64 vRank = rankOf(vPercent, vTreated);
            if (vRank > vFrom && vRank <= vThrough)
                (vPercent == 50 ? vSummary.Median : vSummary.Percentile90) = vText;
        }
    }
    return vSummary;
}
