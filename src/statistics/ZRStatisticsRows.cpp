#include "statistics/ZRStatisticsRows.h"

#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallContext.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

#include <QStringList>

namespace ZRStatisticsRows {

namespace {
const QString cListSQL = QStringLiteral(
    "SELECT D.CAL_ZRID, D.CAL_STATUS, D.CAL_CALL_TIME, D.CAL_COMPLETE_TIME, D.CAL_DISPLAY1, D.CAL_DISPLAY2, "
    "D.CAL_COMPLETE_MEMO, D.CAL_COMPLETE_BELL_CHIP, D.CAL_COMPLETE_BELL_KEY, D.CAL_COMPLETE_BELL_DISPLAY1, "
    "D.CAL_COMPLETE_BELL_DISPLAY2, D.CAL_CALVETRA_SECTION01, D.CAL_CALVETRA_SECTION02, D.CAL_CALVETRA_SECTION03, "
    "D.CAL_CALVETRA_SECTION04, D.CAL_CALVETRA_SECTION05, A.BAS_ALIAS "
    "FROM T_DATE_LIST D "
    "LEFT JOIN T_BELL B ON B.BEL_CHIP = D.CAL_BELL_CHIP AND B.BEL_KEY16 = D.CAL_BELL_KEY16 "
    "LEFT JOIN T_BELLALIAS A ON TRIM(A.BAS_KEY) = TRIM(B.BEL_KEY) "
    "WHERE D.CAL_CALL_TIME >= :CALL_FROM AND D.CAL_CALL_TIME < :CALL_BELOW "
    "AND SUBSTRING(D.CAL_CALL_TIME FROM 10 FOR 5) BETWEEN :TIME_FROM AND :TIME_TO "
    "ORDER BY D.CAL_CALL_TIME DESC");

// The odd keys, as T_BELLALIAS writes them (one digit with a leading blank).
const QString cAliasSQL = QStringLiteral("SELECT DISTINCT BAS_ALIAS FROM T_BELLALIAS "
                                         "WHERE BAS_KEY IN (' 1', ' 3', ' 5', ' 7', ' 9', '11', '13', '17', '19', "
                                         "'21', '23') ORDER BY BAS_ALIAS");

QString text(const QVariant &aValue)
{
    return aValue.toString().trimmed();
}
} // namespace

QList<ZRStatisticsRow> zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection)
{
    const auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(cListSQL);
    vQuery->setParam(QStringLiteral("CALL_FROM"), aSelection.zrCallTimeFrom());
    vQuery->setParam(QStringLiteral("CALL_BELOW"), aSelection.zrCallTimeBelow());
    vQuery->setParam(QStringLiteral("TIME_FROM"), aSelection.TimeFrom);
    vQuery->setParam(QStringLiteral("TIME_TO"), aSelection.TimeTo);
    vQuery->open();

    QList<ZRStatisticsRow> vRows;
    vRows.reserve(vQuery->recordCount());
    for (const ZRRecord &vRecord : vQuery->records()) {
        ZRStatisticsRow vRow;
        vRow.CAL_ZRID = vRecord.at(0).toLongLong();
        vRow.CAL_STATUS = text(vRecord.at(1));
        vRow.CAL_CALL_TIME = text(vRecord.at(2));
        vRow.CAL_COMPLETE_TIME = text(vRecord.at(3));
        vRow.CAL_DISPLAY1 = text(vRecord.at(4));
        vRow.CAL_DISPLAY2 = text(vRecord.at(5));
        vRow.CAL_COMPLETE_MEMO = vRecord.at(6).toString();
        for (int i = 0; i < 5; ++i)
            vRow.CAL_CALVETRA_SECTION[i] = vRecord.at(11 + i).toString();
        vRow.BAS_ALIAS = text(vRecord.at(16));

        vRow.CAL_DEALINGSECONDS = zrDealingSeconds(vRow.CAL_CALL_TIME, vRow.CAL_COMPLETE_TIME);
        vRow.ICALC_CALL_DATE = vRow.CAL_CALL_TIME.left(8);
        vRow.ICALC_DISPLAY = zrDisplay(vRow.CAL_DISPLAY1, vRow.CAL_DISPLAY2);
        if (!vRow.CAL_COMPLETE_TIME.isEmpty())
            vRow.ICALC_DEALINGTIME = zrDealingTimeText(vRow.CAL_DEALINGSECONDS);
        vRow.ICALC_RESPONSE_INFO =
            func_GetResponseInfo(text(vRecord.at(7)), text(vRecord.at(8)), text(vRecord.at(9)), text(vRecord.at(10)));
        vRows.append(vRow);
    }
    return vRows;
}

QStringList zrAliases(ZRConnection &aConnection)
{
    const auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(cAliasSQL);
    vQuery->open();
    QStringList vAliases;
    for (const ZRRecord &vRecord : vQuery->records()) {
        const QString vAlias = text(vRecord.at(0));
        if (!vAlias.isEmpty() && !vAliases.contains(vAlias))
            vAliases.append(vAlias);
    }
    return vAliases;
}

QString zrDealingTimeText(qint64 aSeconds)
{
    const qint64 vSeconds = qMax<qint64>(0, aSeconds);
    return QStringLiteral("%1:%2:%3")
        .arg(vSeconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((vSeconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(vSeconds % 60, 2, 10, QLatin1Char('0'));
}

qint64 zrDealingSeconds(const QString &aCallTime, const QString &aCompleteTime)
{
    if (aCompleteTime.trimmed().isEmpty())
        return 0;
    const QDateTime vCall = ZRTimeText::zrToDateTime(aCallTime.trimmed());
    const QDateTime vComplete = ZRTimeText::zrToDateTime(aCompleteTime.trimmed());
    if (!vCall.isValid() || !vComplete.isValid())
        return 0;
    return vCall.secsTo(vComplete);
}

QString zrDisplay(const QString &aDisplay1, const QString &aDisplay2)
{
    const QString vSecond = aDisplay2.trimmed();
    return vSecond.isEmpty() ? aDisplay1.trimmed() : aDisplay1.trimmed() + QLatin1Char('-') + vSecond;
}

bool zrPassesMethod(const ZRStatisticsRow &aRow, const ZRStatisticsSelection &aSelection)
{
    using namespace ZRDealingMethod;
    switch (aSelection.Method) {
    case dmAllCalls:
        return true;
    case dmTreated:
        return aRow.zrIsTreated();
    case dmTreatedInTime:
        return aRow.zrIsTreated() && aRow.CAL_DEALINGSECONDS <= aSelection.DealingSeconds;
    case dmTreatedLate:
        return aRow.zrIsTreated() && aRow.CAL_DEALINGSECONDS > aSelection.DealingSeconds;
    case dmTreatedByPC:
        return aRow.CAL_STATUS == ZRCallStatus::cMouseFinal || aRow.CAL_STATUS == ZRCallStatus::cMouseComplete;
    case dmNotTreated:
        return aRow.CAL_STATUS == ZRCallStatus::cNew || aRow.CAL_STATUS == ZRCallStatus::cRecall;
    default:
        return aRow.BAS_ALIAS == aSelection.Alias;
    }
}

} // namespace ZRStatisticsRows

bool ZRStatisticsRow::zrIsTreated() const
{
    return CAL_STATUS == ZRCallStatus::cKeyFinal || CAL_STATUS == ZRCallStatus::cKeyComplete ||
           CAL_STATUS == ZRCallStatus::cMouseFinal || CAL_STATUS == ZRCallStatus::cMouseComplete;
}
