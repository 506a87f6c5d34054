#include "views/ZRCallCounts.h"

void ZRCallCounts::zrAdd(const ZRResultSet &aCounts)
{
    const int vDate = aCounts.zrFieldIndex(QStringLiteral("THE_DATE"));
    const int vHour = aCounts.zrFieldIndex(QStringLiteral("THE_HOUR"));
    const int vCount = aCounts.zrFieldIndex(QStringLiteral("CALLCOUNT"));
    for (const ZRRecord &vRow : aCounts.Rows)
        FCounts[vRow.at(vDate).toString().trimmed()][vRow.at(vHour).toString().trimmed()] +=
            vRow.at(vCount).toLongLong();
}

void ZRCallCounts::zrSetAll(const ZRResultSet &aCounts)
{
    FCounts.clear();
    zrAdd(aCounts);
}

void ZRCallCounts::zrSetDay(const QString &aDate, const ZRResultSet &aCounts, const QString &aFromHour)
{
    if (aFromHour.isEmpty()) {
        FCounts.remove(aDate);
    } else {
        // The hours the read covered; a call of another hour text ("xx") is not among them.
        QMap<QString, qint64> &vHours = FCounts[aDate];
        vHours.erase(vHours.lowerBound(aFromHour), vHours.upperBound(QStringLiteral("23")));
    }
    zrAdd(aCounts);
}

qint64 ZRCallCounts::zrTotal() const
{
    qint64 vTotal = 0;
    for (const auto &vDay : FCounts)
        for (const qint64 vCount : vDay)
            vTotal += vCount;
    return vTotal;
}

QList<ZRCountChartLook::ZRColumn> ZRCallCounts::zrHourColumns() const
{
    QMap<QString, qint64> vHours;
    for (const auto &vDay : FCounts) {
        for (auto vAt = vDay.cbegin(); vAt != vDay.cend(); ++vAt) {
            bool vNumber = false;
            const int vHour = vAt.key().toInt(&vNumber);
            if (vNumber && vAt.key().size() == 2 && vHour >= 0 && vHour <= 23)
                vHours[vAt.key()] += vAt.value();
        }
    }
    QList<ZRCountChartLook::ZRColumn> vColumns;
    for (auto vAt = vHours.cbegin(); vAt != vHours.cend(); ++vAt)
        vColumns << ZRCountChartLook::ZRColumn{vAt.key(), vAt.value()};
    return vColumns;
}

QList<ZRCountChartLook::ZRColumn> ZRCallCounts::zrDateColumns() const
{
    QList<ZRCountChartLook::ZRColumn> vColumns;
    for (auto vAt = FCounts.cbegin(); vAt != FCounts.cend(); ++vAt) {
        qint64 vCount = 0;
        for (const qint64 vHour : *vAt)
            vCount += vHour;
        if (vCount > 0)
            vColumns << ZRCountChartLook::ZRColumn{vAt.key(), vCount};
    }
    return vColumns;
}
