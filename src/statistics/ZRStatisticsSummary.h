#pragma once

#include <QList>
#include <QString>

struct ZRStatisticsRow;

// The summary panel's figures over the rows that pass the filter.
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
    // Over the treated rows only; "" without any.
    QString Median;
    QString Percentile90;

    static ZRStatisticsSummary zrOf(const QList<const ZRStatisticsRow *> &aRows, qint64 aDealingSeconds);
};
