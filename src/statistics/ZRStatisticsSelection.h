#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// How the calls of the statistics were dealt with: the six fixed entries of the dealing-method
// list, then one entry a bell alias.
namespace ZRDealingMethod {

enum Index { dmAllCalls = 0, dmTreated, dmTreatedInTime, dmTreatedLate, dmTreatedByPC, dmNotTreated, dmFirstAlias };

// "all calls", "calls treated", ... in list order.
const QStringList &zrFixedTexts();
// The fixed entries followed by aAliases.
QStringList zrEntries(const QStringList &aAliases);
// The entry to choose after the list was rebuilt: a fixed index stays, an alias is found again
// by its text, a vanished alias falls back to "all calls".
int zrRestoredIndex(int aEarlierIndex, const QString &aEarlierText, const QStringList &aEntries);

// Which summary rows the method shows besides "NumberOf Call".
struct ZRSummaryRows
{
    bool Before = false;
    bool After = false;
    bool NotDealing = false;
    bool Average = false;
};
ZRSummaryRows zrSummaryRows(int aIndex);

} // namespace ZRDealingMethod

// What the statistics window lists: the period, the time of day, the method and the keyword.
struct ZRStatisticsSelection
{
    QDate DateFrom;
    QDate DateTo;
    QString TimeFrom = QStringLiteral("00:00"); // "hh:mm", both ends included
    QString TimeTo = QStringLiteral("23:59");
    int Method = ZRDealingMethod::dmAllCalls;
    QString Alias; // the method's alias when Method >= dmFirstAlias
    QString Keyword;
    qint64 DealingSeconds = 0; // SecondsCountDownDealingTime

    // Call-time bounds as the index on CAL_CALL_TIME can use them: a call is in the period when
    // CAL_CALL_TIME >= zrCallTimeFrom() and CAL_CALL_TIME < zrCallTimeBelow().
    QString zrCallTimeFrom() const;
    QString zrCallTimeBelow() const;
    // The period cut into at most aParts runs of consecutive days, as even as the days allow,
    // each otherwise the same selection.
    QList<ZRStatisticsSelection> zrParts(int aParts) const;
};
