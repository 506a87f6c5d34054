#include "statistics/ZRStatisticsSql.h"

#include "store/ZRKeywordFilter.h"

namespace ZRStatisticsSql {

namespace {
// The display as the grid shows it: display 1, or "display 1-display 2".
const QString cDisplay =
    QStringLiteral("(TRIM(CAL_DISPLAY1) || IIF(TRIM(CAL_DISPLAY2) = '', '', '-' || TRIM(CAL_DISPLAY2)))");

QString likeLiteral(const QString &aItem)
{
    QString vEscaped = aItem;
    vEscaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + vEscaped + QLatin1Char('%');
}

// The grid counts a treated call without a completion time as dealt with in 0 seconds.
QString methodCondition(const ZRStatisticsSelection &aSelection, const QString &aSeconds, QVariantMap &aParams)
{
    using namespace ZRDealingMethod;
    switch (aSelection.Method) {
    case dmAllCalls:
        return {};
    case dmTreated:
        return zrTreated();
    case dmTreatedInTime:
    case dmTreatedLate:
        aParams.insert(QStringLiteral("DEALINGTIME"), aSelection.DealingSeconds);
        return zrTreated() + QStringLiteral(" AND ") + aSeconds +
               (aSelection.Method == dmTreatedInTime ? QStringLiteral(" <= :DEALINGTIME")
                                                     : QStringLiteral(" > :DEALINGTIME"));
    case dmTreatedByPC:
        return QStringLiteral("CAL_STATUS IN ('4', '5')");
    case dmNotTreated:
        return QStringLiteral("CAL_STATUS IN ('0', '1')");
    default:
        aParams.insert(QStringLiteral("ALIAS"), aSelection.Alias);
        return QStringLiteral("EXISTS (SELECT 1 FROM T_BELL B JOIN T_BELLALIAS A ON TRIM(A.BAS_KEY) = TRIM(B.BEL_KEY) "
                              "WHERE B.BEL_CHIP = CAL_BELL_CHIP AND B.BEL_KEY16 = CAL_BELL_KEY16 "
                              "AND A.BAS_ALIAS = :ALIAS)");
    }
}

ZRStatisticsWhere where(const ZRStatisticsSelection &aSelection, bool aTimeOfDay, const QString &aSeconds,
                        const QStringList &aKeywordExpressions, const QStringList &aItems)
{
    ZRStatisticsWhere vWhere;
    QStringList vConditions{QStringLiteral("CAL_CALL_TIME >= :CALL_FROM AND CAL_CALL_TIME < :CALL_BELOW")};
    vWhere.Params.insert(QStringLiteral("CALL_FROM"), aSelection.zrCallTimeFrom());
    vWhere.Params.insert(QStringLiteral("CALL_BELOW"), aSelection.zrCallTimeBelow());
    if (aTimeOfDay) {
        vConditions << QStringLiteral("SUBSTRING(CAL_CALL_TIME FROM 10 FOR 5) BETWEEN :TIME_FROM AND :TIME_TO");
        vWhere.Params.insert(QStringLiteral("TIME_FROM"), aSelection.TimeFrom);
        vWhere.Params.insert(QStringLiteral("TIME_TO"), aSelection.TimeTo);
    }
    if (const QString vMethod = methodCondition(aSelection, aSeconds, vWhere.Params); !vMethod.isEmpty())
        vConditions << QLatin1Char('(') + vMethod + QLatin1Char(')');
    if (const QString vKeyword = zrContains(aKeywordExpressions, aItems, vWhere.Params); !vKeyword.isEmpty())
        vConditions << vKeyword;
    vWhere.Condition = vConditions.join(QStringLiteral(" AND "));
    return vWhere;
}
} // namespace

const QString &zrDealingSeconds()
{
    static const QString cSeconds = QStringLiteral("IIF(CAL_COMPLETE_TIME = '', NULL, CAL_DEALING_SECONDS)");
    return cSeconds;
}

const QString &zrTreated()
{
    static const QString cTreated = QStringLiteral("CAL_STATUS IN ('2', '3', '4', '5')");
    return cTreated;
}

QString zrContains(const QStringList &aExpressions, const QStringList &aItems, QVariantMap &aParams)
{
    QStringList vTests;
    for (qsizetype i = 0; i < aItems.size(); ++i) {
        const QString vName = QStringLiteral("KEYWORD%1").arg(i);
        aParams.insert(vName, likeLiteral(aItems.at(i)));
        for (const QString &vExpression : aExpressions)
            vTests << vExpression + QStringLiteral(" LIKE :") + vName + QStringLiteral(" ESCAPE '\\'");
    }
    return vTests.isEmpty() ? QString() : QLatin1Char('(') + vTests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

ZRStatisticsWhere zrGrid(const ZRStatisticsSelection &aSelection)
{
    // The stored seconds are 0 without a completion time.
    return where(aSelection, true, QStringLiteral("CAL_DEALING_SECONDS"),
                 {cDisplay, QStringLiteral("CAL_COMPLETE_MEMO")}, ZRKeywordFilter::zrItems(aSelection.Keyword));
}

ZRStatisticsWhere zrChart(const ZRStatisticsSelection &aSelection, bool aTimeOfDay)
{
    const QString vKeyword = aSelection.Keyword.trimmed();
    return where(aSelection, aTimeOfDay, zrDealingSeconds(),
                 {QStringLiteral("CAL_DISPLAY1"), QStringLiteral("CAL_DISPLAY2"), QStringLiteral("CAL_COMPLETE_MEMO")},
                 vKeyword.isEmpty() ? QStringList() : QStringList{vKeyword});
}

} // namespace ZRStatisticsSql
