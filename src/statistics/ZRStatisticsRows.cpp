#include "statistics/ZRStatisticsRows.h"

#include "common/ZRException.h"
#include "engine/calls/ZRCallContext.h"
#include "statistics/ZRStatisticsChart.h"
#include "statistics/ZRStatisticsSql.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

#include <QFuture>
#include <QHash>
#include <QStringList>
#include <QtConcurrent>

namespace ZRStatisticsRows {

namespace {
// Attachments counting the summary, and as many the chart, of a long period side by side.
constexpr int cParts = 4;

// Only the calls' own columns: the aliases come from a small map of the bells, so the server
// walks the call-time index and nothing else.
const QString cListSQL = QStringLiteral(
    "SELECT CAL_ZRID, CAL_STATUS, CAL_CALL_TIME, CAL_COMPLETE_TIME, CAL_DISPLAY1, CAL_DISPLAY2, "
    "CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, CAL_COMPLETE_BELL_DISPLAY1, "
    "CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02, CAL_CALVETRA_SECTION03, "
    "CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_DEALING_SECONDS "
    "FROM T_DATE_LIST WHERE %1 ORDER BY CAL_CALL_TIME DESC, CAL_ZRID DESC ROWS %2");

// After the last row of the page before, in the same order.
const QString cAfterSQL = QStringLiteral(" AND CAL_CALL_TIME <= :AFTER_TIME "
                                         "AND (CAL_CALL_TIME < :AFTER_TIME OR CAL_ZRID < :AFTER_ID)");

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

ZRStatisticsRow rowOf(const ZRRecord &aRecord, const QHash<QString, QString> &aAliases)
{
    ZRStatisticsRow vRow;
    vRow.CAL_ZRID = aRecord.at(0).toLongLong();
    vRow.CAL_STATUS = text(aRecord.at(1));
    vRow.CAL_CALL_TIME = text(aRecord.at(2));
    vRow.CAL_COMPLETE_TIME = text(aRecord.at(3));
    vRow.CAL_DISPLAY1 = text(aRecord.at(4));
    vRow.CAL_DISPLAY2 = text(aRecord.at(5));
    vRow.CAL_COMPLETE_MEMO = aRecord.at(6).toString();
    for (int i = 0; i < 5; ++i)
        vRow.CAL_CALVETRA_SECTION[i] = aRecord.at(11 + i).toString();
    if (!aAliases.isEmpty())
        vRow.BAS_ALIAS = aAliases.value(text(aRecord.at(16)) + QLatin1Char('|') + text(aRecord.at(17)));
    vRow.CAL_DEALINGSECONDS = aRecord.at(18).toLongLong();

    vRow.ICALC_CALL_DATE = vRow.CAL_CALL_TIME.left(8);
    vRow.ICALC_DISPLAY = zrDisplay(vRow.CAL_DISPLAY1, vRow.CAL_DISPLAY2);
    if (!vRow.CAL_COMPLETE_TIME.isEmpty())
        vRow.ICALC_DEALINGTIME = zrDealingTimeText(vRow.CAL_DEALINGSECONDS);
    vRow.ICALC_RESPONSE_INFO =
        func_GetResponseInfo(text(aRecord.at(7)), text(aRecord.at(8)), text(aRecord.at(9)), text(aRecord.at(10)));
    return vRow;
}
} // namespace

ZRStatisticsPage zrReadPage(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection,
                            const ZRStatisticsRow *aAfter, int aCount)
{
    // One row more than asked tells whether another page follows.
    ZRStatisticsWhere vWhere = ZRStatisticsSql::zrGrid(aSelection);
    if (aAfter) {
        vWhere.Condition += cAfterSQL;
        vWhere.Params.insert(QStringLiteral("AFTER_TIME"), aAfter->CAL_CALL_TIME);
        vWhere.Params.insert(QStringLiteral("AFTER_ID"), aAfter->CAL_ZRID);
    }
    const ZRResultSet vResult =
        aConnection.zrRun(cListSQL.arg(vWhere.Condition).arg(qMax(1, aCount) + 1), vWhere.Params);

    QHash<QString, QString> vAliases;
    for (const ZRRecord &vRecord : aConnection.zrRun(cBellAliasSQL).Rows)
        vAliases.insert(text(vRecord.at(0)) + QLatin1Char('|') + text(vRecord.at(1)), text(vRecord.at(2)));

    ZRStatisticsPage vPage;
    vPage.More = vResult.Rows.size() > qMax(1, aCount);
    vPage.Rows.reserve(qMin<qsizetype>(vResult.Rows.size(), aCount));
    for (qsizetype i = 0; i < vResult.Rows.size() && i < qMax(1, aCount); ++i)
        vPage.Rows.append(rowOf(vResult.Rows.at(i), vAliases));
    return vPage;
}

ZRStatisticsRead zrReadOnOwnConnection(const ZRConnectionParams &aParams, const ZRStatisticsSelection &aSelection,
                                       bool aByDate)
{
    ZRStatisticsRead vRead;
    vRead.Selection = aSelection;
    vRead.ByDate = aByDate;
    // The chart on attachments of its own at the same time: on a year of calls the server's
    // passes over the period take as long as the longest of them, not all.
    QFuture<ZRStatisticsRead> vChart = QtConcurrent::run([&aParams, &aSelection, aByDate] {
        ZRStatisticsRead vChartRead;
        try {
            vChartRead.Chart = ZRStatisticsChart::zrReadOnOwnConnections(
                aParams, aSelection,
                aByDate ? ZRStatisticsChart::ZRChartType::ctDate : ZRStatisticsChart::ZRChartType::ctTime, cParts);
        } catch (const ZRError &vError) {
            vChartRead.Error = vError.message();
        }
        return vChartRead;
    });
    try {
        ZRConnection vConnection;
        vConnection.zrAttach(aParams);
        vRead.Page = zrReadPage(vConnection, aSelection);
        vRead.Summary = ZRStatisticsSummary::zrReadOnOwnConnections(aParams, aSelection, cParts);
        vRead.Aliases = zrAliases(vConnection);
    } catch (const ZRError &vError) {
        vRead.Error = vError.message();
    }
    ZRStatisticsRead vChartRead = vChart.result();
    vRead.Chart = std::move(vChartRead.Chart);
    if (vRead.Error.isEmpty())
        vRead.Error = vChartRead.Error;
    return vRead;
}

QStringList zrAliases(ZRConnection &aConnection)
{
    QStringList vAliases;
    for (const ZRRecord &vRecord : aConnection.zrRun(cAliasSQL).Rows) {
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

QString zrDisplay(const QString &aDisplay1, const QString &aDisplay2)
{
    const QString vSecond = aDisplay2.trimmed();
    return vSecond.isEmpty() ? aDisplay1.trimmed() : aDisplay1.trimmed() + QLatin1Char('-') + vSecond;
}

} // namespace ZRStatisticsRows

bool ZRStatisticsRow::zrListedBefore(const ZRStatisticsRow &aOther) const
{
    return CAL_CALL_TIME > aOther.CAL_CALL_TIME ||
           (CAL_CALL_TIME == aOther.CAL_CALL_TIME && CAL_ZRID > aOther.CAL_ZRID);
}
