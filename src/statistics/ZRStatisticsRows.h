#pragma once

#include "statistics/ZRStatisticsSelection.h"
#include "statistics/ZRStatisticsSummary.h"

#include <QList>
#include <QPair>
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

    // Listed before aOther: newer, or as new with a higher id.
    bool zrListedBefore(const ZRStatisticsRow &aOther) const;
};

// A page of the list and whether more rows follow it.
struct ZRStatisticsPage
{
    QList<ZRStatisticsRow> Rows;
    bool More = false;
};

// What a refresh or a search reads: the first page of the list, the summary, the chart, the
// aliases of the dealing-method list, or the error that stopped it.
struct ZRStatisticsRead
{
    ZRStatisticsSelection Selection;
    bool ByDate = true;
    ZRStatisticsPage Page;
    ZRStatisticsSummary Summary;
    QList<QPair<QString, int>> Chart;
    QStringList Aliases;
    QString Error;
};

namespace ZRStatisticsRows {

// Rows of a page: enough to fill the grid a few times over.
inline constexpr int cPageSize = 200;

// The calls of the selection (period, time of day, method, keyword), newest first, aCount of
// them after aAfter (from the first without it), through the descending call-time index.
ZRStatisticsPage zrReadPage(ZRConnection &aConnection, const ZRStatisticsSelection &aSelection,
                            const ZRStatisticsRow *aAfter = nullptr, int aCount = cPageSize);

// The first page, the summary, the chart of aByDate and the aliases, on an attachment of its
// own for a worker thread: the window keeps painting meanwhile.
ZRStatisticsRead zrReadOnOwnConnection(const ZRConnectionParams &aParams, const ZRStatisticsSelection &aSelection,
                                       bool aByDate);

// The distinct aliases of the call keys, in alias order.
QStringList zrAliases(ZRConnection &aConnection);

// Seconds as "hh:mm:ss" with at least two hour digits and no day part (123:00:01).
QString zrDealingTimeText(qint64 aSeconds);
// Display 1, or "display 1-display 2" when the second is not empty.
QString zrDisplay(const QString &aDisplay1, const QString &aDisplay2);

} // namespace ZRStatisticsRows
