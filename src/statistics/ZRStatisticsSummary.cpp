#include "statistics/ZRStatisticsSummary.h"

#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSql.h"
#include "store/ZRConnection.h"

#include <cmath>

namespace {
// The grid's seconds and whether the call was dealt with, a row each.
const QString cRowsSQL = QStringLiteral("SELECT CAL_ZRID, COALESCE(%1, 0) AS S, IIF(%2, 1, 0) AS T "
                                        "FROM T_DATE_LIST WHERE %3");

const QString cCountsSQL = QStringLiteral("SELECT COUNT(*), SUM(S), SUM(IIF(T = 1 AND S <= :DEALINGTIME, 1, 0)), "
                                          "SUM(IIF(T = 1 AND S > :DEALINGTIME, 1, 0)), MAX(CAL_ZRID) FROM (%1)");

// The seconds at two ranks of the treated calls in ascending order, in one sort.
const QString cRanksSQL = QStringLiteral("SELECT RN, S FROM (SELECT ROW_NUMBER() OVER (ORDER BY S) AS RN, S "
                                         "FROM (%1) WHERE T = 1) WHERE RN IN (:RANK50, :RANK90)");

double percentOf(int aPart, int aWhole)
{
    return std::round(aPart * 10000.0 / aWhole) / 100.0;
}

// The nearest rank of a percentile among aCount values, from 1.
qint64 rankOf(int aPercent, qint64 aCount)
{
    return qMax<qint64>(1, (aPercent * aCount + 99) / 100);
}
} // namespace

ZRStatisticsSummary ZRStatisticsSummary::zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection)
{
    ZRStatisticsWhere vWhere = ZRStatisticsSql::zrGrid(aSelection);
    vWhere.Params.insert(QStringLiteral("DEALINGTIME"), aSelection.DealingSeconds);
    const QString vRows =
        cRowsSQL.arg(ZRStatisticsSql::zrDealingSeconds(), ZRStatisticsSql::zrTreated(), vWhere.Condition);
    const ZRRecord vCounts = aConnection.zrRun(cCountsSQL.arg(vRows), vWhere.Params).Rows.value(0);

    ZRStatisticsSummary vSummary;
    vSummary.Count = vCounts.value(0).toInt();
    if (vSummary.Count == 0)
        return vSummary;
    const qint64 vSum = vCounts.value(1).toLongLong();
    vSummary.Before = vCounts.value(2).toInt();
    vSummary.After = vCounts.value(3).toInt();
    vSummary.CountedUpTo = vCounts.value(4).toLongLong();
    vSummary.NotDealing = vSummary.Count - vSummary.Before - vSummary.After;
    vSummary.BeforePercent = percentOf(vSummary.Before, vSummary.Count);
    vSummary.AfterPercent = percentOf(vSummary.After, vSummary.Count);
    vSummary.NotDealingPercent = 100.0 - vSummary.BeforePercent - vSummary.AfterPercent;
    vSummary.Average = ZRStatisticsRows::zrDealingTimeText(vSum / vSummary.Count);

    const qint64 vTreated = vSummary.Before + vSummary.After;
    if (vTreated == 0)
        return vSummary;
    const qint64 vRank50 = rankOf(50, vTreated), vRank90 = rankOf(90, vTreated);
    vWhere.Params.insert(QStringLiteral("RANK50"), vRank50);
    vWhere.Params.insert(QStringLiteral("RANK90"), vRank90);
    for (const ZRRecord &vRecord : aConnection.zrRun(cRanksSQL.arg(vRows), vWhere.Params).Rows) {
        const QString vText = ZRStatisticsRows::zrDealingTimeText(vRecord.at(1).toLongLong());
        if (vRecord.at(0).toLongLong() == vRank50)
            vSummary.Median = vText;
        if (vRecord.at(0).toLongLong() == vRank90)
            vSummary.Percentile90 = vText;
    }
    return vSummary;
}
