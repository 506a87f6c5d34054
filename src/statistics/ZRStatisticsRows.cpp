#include "statistics/ZRStatisticsRows.h"

#include "common/ZRException.h"
#include "engine/calls/ZRCallContext.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <optional>

namespace ZRStatisticsRows {

namespace {
// Only the calls' own columns: the aliases come from a small map of the bells, so the server
// walks the call-time index and nothing else.
const QString cListSQL = QStringLiteral(
    "SELECT D.CAL_ZRID, D.CAL_STATUS, D.CAL_CALL_TIME, D.CAL_COMPLETE_TIME, D.CAL_DISPLAY1, D.CAL_DISPLAY2, "
    "D.CAL_COMPLETE_MEMO, D.CAL_COMPLETE_BELL_CHIP, D.CAL_COMPLETE_BELL_KEY, D.CAL_COMPLETE_BELL_DISPLAY1, "
    "D.CAL_COMPLETE_BELL_DISPLAY2, D.CAL_CALVETRA_SECTION01, D.CAL_CALVETRA_SECTION02, D.CAL_CALVETRA_SECTION03, "
    "D.CAL_CALVETRA_SECTION04, D.CAL_CALVETRA_SECTION05, D.CAL_BELL_CHIP, D.CAL_BELL_KEY16 "
    "FROM T_DATE_LIST D "
    "WHERE D.CAL_CALL_TIME >= :CALL_FROM AND D.CAL_CALL_TIME < :CALL_BELOW "
    "AND SUBSTRING(D.CAL_CALL_TIME FROM 10 FOR 5) BETWEEN :TIME_FROM AND :TIME_TO "
    "ORDER BY D.CAL_CALL_TIME");

// The alias of every bell key that has one: the calls' alias by their chip and key code.
const QString cBellAliasSQL = QStringLiteral("SELECT B.BEL_CHIP, B.BEL_KEY16, A.BAS_ALIAS FROM T_BELL B "
                                             "JOIN T_BELLALIAS A ON TRIM(A.BAS_KEY) = TRIM(B.BEL_KEY)");

// The odd keys, as T_BELLALIAS writes them (one digit with a leading blank).
const QString cAliasSQL = QStringLiteral("SELECT DISTINCT BAS_ALIAS FROM T_BELLALIAS "
                                         "WHERE BAS_KEY IN (' 1', ' 3', ' 5', ' 7', ' 9', '11', '13', '17', '19', "
                                         "'21', '23') ORDER BY BAS_ALIAS");

QString text(const QVariant &aValue)
{
    return aValue.toString().trimmed();
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
qint64 daysFromCivil(qint64 aYear, unsigned aMonth, unsigned aDay)
{
    aYear -= aMonth <= 2;
    const qint64 vEra = (aYear >= 0 ? aYear : aYear - 399) / 400;
    const auto vYearOfEra = unsigned(aYear - vEra * 400);
    const unsigned vDayOfYear = (153 * (aMonth + (aMonth > 2 ? -3 : 9)) + 2) / 5 + aDay - 1;
    const unsigned vDayOfEra = vYearOfEra * 365 + vYearOfEra / 4 - vYearOfEra / 100 + vDayOfYear;
    return vEra * 146097 + qint64(vDayOfEra) - 719468;
}

// A time text as seconds on a clock without time zones, as the database counts them between
// two timestamps ("20" before the year); nullopt for a text that is no time. Read by hand: a
// year of calls is a few hundred thousand of them.
std::optional<qint64> secondsOf(const QString &aText)
{
    static const char cShape[] = "99-99-99 99:99:99";
    if (aText.size() != 17)
        return std::nullopt;
    for (int i = 0; i < 17; ++i) {
        const char16_t c = aText.at(i).unicode();
        if (cShape[i] == '9' ? (c < u'0' || c > u'9') : c != char16_t(cShape[i]))
            return std::nullopt;
    }
    const auto vPart = [&aText](int aPos) {
        return (aText.at(aPos).unicode() - u'0') * 10 + aText.at(aPos + 1).unicode() - u'0';
    };
    const int vMonth = vPart(3), vDay = vPart(6), vHour = vPart(9), vMinute = vPart(12), vSecond = vPart(15);
    const QDate vDate(2000 + vPart(0), vMonth, vDay);
    if (!vDate.isValid() || vHour > 23 || vMinute > 59 || vSecond > 59)
        return std::nullopt;
    return daysFromCivil(2000 + vPart(0), unsigned(vMonth), unsigned(vDay)) * 86400 + vHour * 3600 + vMinute * 60 +
           vSecond;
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

    QHash<QString, QString> vAliases;
    for (const ZRRecord &vRecord : aConnection.zrRun(cBellAliasSQL).Rows)
        vAliases.insert(text(vRecord.at(0)) + QLatin1Char('|') + text(vRecord.at(1)), text(vRecord.at(2)));

    // Read oldest first, which the ascending call-time index serves without a sort on the
    // server (a year of wide rows), and listed newest first.
    QList<ZRStatisticsRow> vRows;
    vRows.reserve(vQuery->recordCount());
    const QList<ZRRecord> &vRecords = vQuery->records();
    for (auto vAt = vRecords.crbegin(); vAt != vRecords.crend(); ++vAt) {
        const ZRRecord &vRecord = *vAt;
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
        if (!vAliases.isEmpty())
            vRow.BAS_ALIAS = vAliases.value(text(vRecord.at(16)) + QLatin1Char('|') + text(vRecord.at(17)));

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

ZRStatisticsRead zrReadOnOwnConnection(const ZRConnectionParams &aParams, const ZRStatisticsSelection &aSelection)
{
    ZRStatisticsRead vRead;
    try {
        ZRConnection vConnection;
        vConnection.zrAttach(aParams);
        vRead.Rows = zrRead(vConnection, aSelection);
        vRead.Aliases = zrAliases(vConnection);
    } catch (const ZRError &vError) {
        vRead.Error = vError.message();
    }
    return vRead;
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
    const std::optional<qint64> vCall = secondsOf(aCallTime.trimmed());
    const std::optional<qint64> vComplete = secondsOf(aCompleteTime.trimmed());
    if (!vCall || !vComplete)
        return 0;
    return *vComplete - *vCall;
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
