#pragma once

#include "statistics/ZRStatisticsSelection.h"

#include <QList>
#include <QString>
#include <array>

class ZRConnection;
struct ZRConnectionParams;

// One call of the statistics list with its computed fields.
struct ZRStatisticsRow
{
    qint64 CAL_ZRID = 0;
    QString CAL_STATUS;
    QString CAL_CALL_TIME;
    QString CAL_COMPLETE_TIME;
    QString CAL_DISPLAY1;
    QString CAL_DISPLAY2;
    QString CAL_COMPLETE_MEMO;
    std::array<QString, 5> CAL_CALVETRA_SECTION;
    QString BAS_ALIAS;

    // 0 without a completion time, or when either time is no time text.
    qint64 CAL_DEALINGSECONDS = 0;
    QString ICALC_CALL_DATE;
    QString ICALC_DISPLAY;
    QString ICALC_DEALINGTIME;
    QString ICALC_RESPONSE_INFO;

    // Dealt with by a bell key or the station: "2", "3", "4", "5".
    bool zrIsTreated() const;
};

// What a refresh reads: the calls and the aliases of the dealing-method list, or the error that
// stopped it.
struct ZRStatisticsRead
{
    QList<ZRStatisticsRow> Rows;
    QStringList Aliases;
    QString Error;
};

namespace ZRStatisticsRows {

// The calls of the selection's period and time of day, newest first, read in one statement
// served by the call-time index; the method and the keyword are not applied here.
QList<ZRStatisticsRow> zrRead(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection);

// zrRead and zrAliases on an attachment of its own, for a worker thread: years of calls take
// seconds to read, and the window keeps painting meanwhile.
ZRStatisticsRead zrReadOnOwnConnection(const ZRConnectionParams &aParams, const ZRStatisticsSelection &aSelection);

// The distinct aliases of the call keys, in alias order.
QStringList zrAliases(ZRConnection &aConnection);

// Seconds as "hh:mm:ss" with at least two hour digits and no day part (123:00:01).
QString zrDealingTimeText(qint64 aSeconds);
// The seconds from aCallTime to aCompleteTime; 0 when either is no time text.
qint64 zrDealingSeconds(const QString &aCallTime, const QString &aCompleteTime);
// Display 1, or "display 1-display 2" when the second is not empty.
QString zrDisplay(const QString &aDisplay1, const QString &aDisplay2);

// Does aRow pass the method of aSelection (its alias, its dealing-time limit)?
bool zrPassesMethod(const ZRStatisticsRow &aRow, const ZRStatisticsSelection &aSelection);

} // namespace ZRStatisticsRows
