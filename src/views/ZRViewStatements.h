#pragma once

#include <QDate>
#include <QString>

// The statements of the monitoring views' log, call counts, charts and device status. Date
// ranges are ranges on CAL_CALL_TIME ("yy-mm-dd hh:mm:ss" text, so the text order is the time
// order), which the index on that column serves; cutting the text to its date would read every
// call ever made.
namespace ZRViewStatements {

// From the first second of aFrom to the last of aTo, as the parameters FROM_TIME and TO_TIME.
struct ZRDayRange
{
    QString FROM_TIME;
    QString TO_TIME;

    static ZRDayRange zrOf(const QDate &aFrom, const QDate &aTo);
};

// The log: every open or pending call whatever its date, and the other calls of the range;
// newest first, with the bell's BEL_ZRID and MAP_ZRID. CAL_ZRID comes first (the log keeps its
// row by it), then the shown columns; ICALC_RESPONSE_INFO is an empty placeholder. aAnd narrows
// the rows (" AND V_LOG.CAL_ZRID < :BEFORE"); aRows > 0 reads at most that many, through the
// descending id index (a page costs its rows, whatever the range holds); without a limit the
// selected rows are sorted (some calls by their ids, or a whole range).
QString zrLogSQL(const QString &aAnd = QString(), int aRows = 0);
// The condition of the log's rows on the columns of aTable ('' for unqualified names), with
// the parameters FROM_TIME and TO_TIME.
QString zrLogRows(const QString &aTable = QString());
// Open calls ("0", "1", "8"), as the title bar counts them.
QString zrOpenCallCountSQL();
// THE_DATE, THE_HOUR and CALLCOUNT over the range: the calls counted by day and hour (the
// charts sum them); an hour without calls has no row.
QString zrChartCountsSQL();
// The bells that report no power or a low battery; ICALC_DEVICE_STATUS and ICALC_DISPLAY are
// empty placeholders, followed by BEL_CHIP.
QString zrDeviceStatusSQL();

// The section columns CAL_CALVETRA_SECTION01 to 05; aNumber outside 1..5 raises.
QString zrSectionColumn(int aNumber);
// The distinct non-empty values of a section column.
QString zrSectionValuesSQL(int aNumber);

} // namespace ZRViewStatements
