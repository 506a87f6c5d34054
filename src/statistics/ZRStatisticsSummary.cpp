#include "statistics/ZRStatisticsSummary.h"

#include "common/ZRException.h"
#include "statistics/ZRStatisticsParts.h"
#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSql.h"
#include "store/ZRConnection.h"

#include <cmath>
#include <map>

namespace {
// The grid's calls counted by their stored seconds (0 without a completion time) and whether they
// were dealt with: the figures come from these few groups.
const QString cGroupsSQL = QStringLiteral("SELECT T, CAL_DEALING_SECONDS, COUNT(*), MAX(CAL_ZRID) FROM ("
                                          "SELECT CAL_ZRID, CAL_DEALING_SECONDS, IIF(%1, 1, 0) AS T "
                                          "FROM T_DATE_LIST WHERE %2) GROUP BY T, CAL_DEALING_SECONDS");

// (treated, seconds) -> (calls, highest id); in ascending seconds within each kind.
using ZRGroups = std::map<std::pair<int, qint64>, std::pair<qint64, qint64>>;

void addGroups(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection, ZRGroups &aGroups)
{
    const ZRStatisticsWhere vWhere = ZRStatisticsSql::zrGrid(aSelection);
    const ZRResultSet vResult =
        aConnection.zrRun(cGroupsSQL.arg(ZRStatisticsSql::zrTreated(), vWhere.Condition), vWhere.Params);
    for (const ZRRecord &vRecord : vResult.Rows) {
        auto &vGroup = aGroups[{vRecord.at(0).toInt(), vRecord.at(1).toLongLong()}];
        vGroup.first += vRecord.at(2).toLongLong();
        vGroup.second = qMax(vGroup.second, vRecord.at(3).toLongLong());
    }
}

double percentOf(int aPart, int aWhole)
{
    return std::round(aPart * 10000.0 / aWhole) / 100.0;
}

// The nearest rank of a percentile among aCount values, from 1.
qint64 rankOf(int aPercent, qint64 aCount)
{
    return qMax<qint64>(1, (aPercent * aCount + 99) / 100);
}

ZRStatisticsSummary summaryOf(const ZRGroups &aGroups, qint64 aDealingSeconds)
{
    ZRStatisticsSummary vSummary;
    qint64 vSum = 0, vTreated = 0;
    for (const auto &[vKey, vGroup] : aGroups) {
        vSummary.Count += int(vGroup.first);
        vSum += vKey.second * vGroup.first;
        vSummary.CountedUpTo = qMax(vSummary.CountedUpTo, vGroup.second);
        if (vKey.first != 1)
            continue;
        vTreated += vGroup.first;
        (vKey.second <= aDealingSeconds ? vSummary.Before : vSummary.After) += int(vGroup.first);
    }
    if (vSummary.Count == 0)
        return vSummary;
    vSummary.NotDealing = vSummary.Count - vSummary.Before - vSummary.After;
    vSummary.BeforePercent = percentOf(vSummary.Before, vSummary.Count);
    vSummary.AfterPercent = percentOf(vSummary.After, vSummary.Count);
    vSummary.NotDealingPercent = 100.0 - vSummary.BeforePercent - vSummary.AfterPercent;
    vSummary.Average = ZRStatisticsRows::zrDealingTimeText(vSum / vSummary.Count);
    // The group a rank falls into: the calls through it reach the rank, those before it do not.
    qint64 vThrough = 0;
    for (const auto &[vKey, vGroup] : aGroups) {
        if (vKey.first != 1)
            continue;
        const qint64 vFrom = vThrough;
        vThrough += vGroup.first;
        for (const int vPercent : {50, 90}) {
            const qint64 vRank = rankOf(vPercent, vTreated);
            if (vRank > vFrom && vRank <= vThrough)
                (vPercent == 50 ? vSummary.Median : vSummary.Percentile90) =
                    ZRStatisticsRows::zrDealingTimeText(vKey.second);
        }
    }
    return vSummary;
}
} // namespace

ZRStatisticsSummary ZRStatisticsSummary::zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection)
{
    ZRGroups vGroups;
    addGroups(aConnection, aSelection, vGroups);
    return summaryOf(vGroups, aSelection.DealingSeconds);
}

ZRStatisticsSummary ZRStatisticsSummary::zrReadOnOwnConnections(const ZRConnectionParams &aParams,
                                                                const ZRStatisticsSelection &aSelection, int aParts)
{
    const QList<ZRGroups> vParts = ZRStatisticsParts::zrRead(
        aParams, aSelection, aParts, [](ZRConnection &aConnection, const ZRStatisticsSelection &aPart) {
            ZRGroups vGroups;
            addGroups(aConnection, aPart, vGroups);
            return vGroups;
        });
    ZRGroups vGroups;
    for (const ZRGroups &vPart : vParts) {
        for (const auto &[vKey, vGroup] : vPart) {
            auto &vMerged = vGroups[vKey];
            vMerged.first += vGroup.first;
            vMerged.second = qMax(vMerged.second, vGroup.second);
        }
    }
    return summaryOf(vGroups, aSelection.DealingSeconds);
}
