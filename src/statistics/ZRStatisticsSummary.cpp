#include "statistics/ZRStatisticsSummary.h"

#include "statistics/ZRStatisticsRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
double percentOf(int aPart, int aWhole)
{
    return std::round(aPart * 10000.0 / aWhole) / 100.0;
}

// The nearest-rank percentile of sorted seconds.
qint64 percentile(const std::vector<qint64> &aSorted, int aPercent)
{
    const auto vRank = std::size_t(std::ceil(aPercent / 100.0 * double(aSorted.size())));
    return aSorted[std::max<std::size_t>(vRank, 1) - 1];
}
} // namespace

ZRStatisticsSummary ZRStatisticsSummary::zrOf(const QList<const ZRStatisticsRow *> &aRows, qint64 aDealingSeconds)
{
    ZRStatisticsSummary vSummary;
    vSummary.Count = int(aRows.size());
    if (vSummary.Count == 0)
        return vSummary;

    qint64 vSum = 0;
    std::vector<qint64> vTreated;
    for (const ZRStatisticsRow *vRow : aRows) {
        vSum += vRow->CAL_DEALINGSECONDS;
        if (!vRow->zrIsTreated())
            continue;
        vTreated.push_back(vRow->CAL_DEALINGSECONDS);
        if (vRow->CAL_DEALINGSECONDS <= aDealingSeconds)
            ++vSummary.Before;
        else
            ++vSummary.After;
    }
    vSummary.NotDealing = vSummary.Count - vSummary.Before - vSummary.After;
    vSummary.BeforePercent = percentOf(vSummary.Before, vSummary.Count);
    vSummary.AfterPercent = percentOf(vSummary.After, vSummary.Count);
    vSummary.NotDealingPercent = 100.0 - vSummary.BeforePercent - vSummary.AfterPercent;
    vSummary.Average = ZRStatisticsRows::zrDealingTimeText(vSum / vSummary.Count);
    if (!vTreated.empty()) {
        std::sort(vTreated.begin(), vTreated.end());
        vSummary.Median = ZRStatisticsRows::zrDealingTimeText(percentile(vTreated, 50));
        vSummary.Percentile90 = ZRStatisticsRows::zrDealingTimeText(percentile(vTreated, 90));
    }
    return vSummary;
}
