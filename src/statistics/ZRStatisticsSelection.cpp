#include "statistics/ZRStatisticsSelection.h"

#include <algorithm>

namespace ZRDealingMethod {

const QStringList &zrFixedTexts()
{
    static const QStringList cTexts = {
        QStringLiteral("all calls"),
        QStringLiteral("calls treated"),
        QStringLiteral("calls treated before dealing time"),
        QStringLiteral("calls treated after dealing time"),
        QStringLiteral("calls treated by pc"),
        QStringLiteral("calls not treated"),
    };
    return cTexts;
}

QStringList zrEntries(const QStringList &aAliases)
{
    return zrFixedTexts() + aAliases;
}

int zrRestoredIndex(int aEarlierIndex, const QString &aEarlierText, const QStringList &aEntries)
{
    if (aEarlierIndex >= 0 && aEarlierIndex < dmFirstAlias)
        return aEarlierIndex;
    const int vFound = aEntries.indexOf(aEarlierText, dmFirstAlias);
    return vFound < 0 ? dmAllCalls : vFound;
}

ZRSummaryRows zrSummaryRows(int aIndex)
{
    if (aIndex == dmAllCalls || aIndex >= dmFirstAlias)
        return {true, true, true, true};
    if (aIndex == dmTreated)
        return {true, true, false, true};
    return {false, false, false, true};
}

} // namespace ZRDealingMethod

namespace {
QString dateText(const QDate &aDate)
{
    return aDate.toString(QStringLiteral("yy-MM-dd"));
}
} // namespace

QString ZRStatisticsSelection::zrCallTimeFrom() const
{
    return dateText(DateFrom);
}

QString ZRStatisticsSelection::zrCallTimeBelow() const
{
    // "~" sorts after the blank that follows the date in every time text, so every call of the
    // last day is below it, whatever its time.
    return dateText(DateTo) + QLatin1Char('~');
}

QList<ZRStatisticsSelection> ZRStatisticsSelection::zrParts(int aParts) const
{
    const qint64 vDays = qMax<qint64>(1, DateFrom.daysTo(DateTo) + 1);
    const qint64 vParts = std::clamp<qint64>(aParts, 1, vDays);
    QList<ZRStatisticsSelection> vList;
    for (qint64 i = 0; i < vParts; ++i) {
        ZRStatisticsSelection vPart = *this;
        vPart.DateFrom = DateFrom.addDays(vDays * i / vParts);
        vPart.DateTo = DateFrom.addDays(vDays * (i + 1) / vParts - 1);
        vList << vPart;
    }
    return vList;
}
