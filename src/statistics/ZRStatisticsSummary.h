#pragma once

#include "statistics/ZRStatisticsSelection.h"

#include <QString>

class ZRConnection;
struct ZRConnectionParams;

// The summary panel's figures over the calls the grid lists.
struct ZRStatisticsSummary
{
    int Count = 0;
    int Before = 0;     // treated within the dealing time
    int After = 0;      // treated later
    int NotDealing = 0; // Count - Before - After
    double BeforePercent = 0;
    double AfterPercent = 0;
    double NotDealingPercent = 0;
    // Over every row, rows not dealt with counting 0 seconds; "" without rows.
    QString Average;
    // Over the treated rows only (nearest rank); "" without any.
    QString Median;
    QString Percentile90;
    // The highest id counted: calls that came later are not among them.
    qint64 CountedUpTo = 0;

    // Counted on the server, from the same condition as the grid's rows: the calls grouped by
    // their seconds and treatment, the figures from the groups.
    static ZRStatisticsSummary zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection);
    // The same with the period cut into aParts runs of days, each counted on an attachment of
    // its own at the same time: the server's pass over a year is the longest part of opening it.
    static ZRStatisticsSummary zrReadOnOwnConnections(const ZRConnectionParams &aParams,
                                                      const ZRStatisticsSelection &aSelection, int aParts);
};
