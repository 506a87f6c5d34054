#include "views/ZRViewStatements.h"

#include "common/ZRException.h"
#include "engine/calls/ZRCallStatus.h"

namespace ZRViewStatements {

namespace {

const QString cRange = QStringLiteral("CAL_CALL_TIME BETWEEN :FROM_TIME AND :TO_TIME");

QString zrDateText(const QDate &aDate)
{
    return aDate.toString(QStringLiteral("yy-MM-dd"));
}

} // namespace

ZRDayRange ZRDayRange::zrOf(const QDate &aFrom, const QDate &aTo)
{
    return ZRDayRange{zrDateText(aFrom) + QStringLiteral(" 00:00:00"), zrDateText(aTo) + QStringLiteral(" 23:59:59")};
}

QString zrLogRows(const QString &aTable)
{
    const QString vPrefix = aTable.isEmpty() ? QString() : aTable + QLatin1Char('.');
    return QLatin1Char('(') +
           ZRCallStatus::zrInSQL(vPrefix + QStringLiteral("CAL_STATUS"), ZRCallStatus::zrShownStatuses()) +
           QStringLiteral(" OR ") + vPrefix + cRange + QLatin1Char(')');
}

QString zrLogSQL(const QString &aAnd, int aRows)
{
    // One selection with OR instead of a UNION: both halves come from their index and no row
    // is compared against the other half.
    return QStringLiteral(
               "SELECT V_LOG.CAL_ZRID,\n"
               "  COALESCE(V_LOG.CAL_DISPLAY1, '') || COALESCE(V_LOG.CAL_DISPLAY2, '') AS CAL_DISPLAY,\n"
               "  SUBSTRING(V_LOG.CAL_CALL_TIME FROM 4 FOR 14) AS CAL_CALL_TIME,\n"
               "  SUBSTRING(V_LOG.CAL_COMPLETE_TIME FROM 4 FOR 14) AS CAL_COMPLETE_TIME,\n"
               "  V_LOG.CAL_COMPLETE_MEMO, CAST('' AS VARCHAR(80)) AS ICALC_RESPONSE_INFO, V_LOG.CAL_STATUS,\n"
               "  V_LOG.CAL_COMPLETE_BELL_CHIP, V_LOG.CAL_COMPLETE_BELL_KEY, V_LOG.CAL_COMPLETE_BELL_DISPLAY1,\n"
               "  V_LOG.CAL_COMPLETE_BELL_DISPLAY2,\n"
               "  V_LOG.CAL_CALVETRA_SECTION01, V_LOG.CAL_CALVETRA_SECTION02, V_LOG.CAL_CALVETRA_SECTION03,\n"
               "  V_LOG.CAL_CALVETRA_SECTION04, V_LOG.CAL_CALVETRA_SECTION05,\n"
               "  T_BELL.BEL_ZRID, T_BELL.MAP_ZRID\n"
               "FROM T_DATE_LIST V_LOG\n"
               "LEFT JOIN T_BELL ON T_BELL.BEL_CHIP = V_LOG.CAL_BELL_CHIP AND T_BELL.BEL_KEY16 = V_LOG.CAL_BELL_KEY16\n"
               "WHERE ") +
           zrLogRows(QStringLiteral("V_LOG")) + aAnd +
           // A page walks the descending id index from the top and stops at its last row; every
           // row ("+ 0") is sorted, since the walk would pass every call ever made to find a few.
           (aRows > 0 ? QStringLiteral("\nORDER BY V_LOG.CAL_ZRID DESC ROWS %1").arg(aRows)
                      : QStringLiteral("\nORDER BY V_LOG.CAL_ZRID + 0 DESC"));
}

QString zrOpenCallCountSQL()
{
    return QStringLiteral("SELECT COUNT(*) AS CALLCOUNT FROM T_DATE_LIST WHERE ") +
           ZRCallStatus::zrInSQL(QStringLiteral("CAL_STATUS"), ZRCallStatus::zrOpenStatuses());
}

QString zrChartCountsSQL()
{
    return QStringLiteral("SELECT SUBSTRING(CAL_CALL_TIME FROM 1 FOR 8) AS THE_DATE,\n"
                          "  SUBSTRING(CAL_CALL_TIME FROM 10 FOR 2) AS THE_HOUR, COUNT(*) AS CALLCOUNT\n"
                          "FROM T_DATE_LIST\n"
                          "WHERE ") +
           cRange + QStringLiteral("\nGROUP BY 1, 2");
}

QString zrDeviceStatusSQL()
{
    return QStringLiteral(
        "SELECT CAST('' AS VARCHAR(40)) AS ICALC_DEVICE_STATUS, CAST('' AS VARCHAR(40)) AS ICALC_DISPLAY,\n"
        "  BEL_CHIP, BEL_TYPE, BEL_KEY, BEL_PC_DISPLAY1, BEL_PC_DISPLAY2, DEVICE_NO_POWER, DEVICE_LOW_BATTERY\n"
        "FROM T_BELL WHERE DEVICE_NO_POWER = '1' OR DEVICE_LOW_BATTERY = '1'");
}

QString zrSectionColumn(int aNumber)
{
    if (aNumber < 1 || aNumber > 5)
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("Section") + QStringLiteral(": ") +
                          QString::number(aNumber));
    return QStringLiteral("CAL_CALVETRA_SECTION%1").arg(aNumber, 2, 10, QLatin1Char('0'));
}

QString zrSectionValuesSQL(int aNumber)
{
    const QString vColumn = zrSectionColumn(aNumber);
    return QStringLiteral("SELECT DISTINCT %1 FROM T_DATE_LIST WHERE %1 <> ''").arg(vColumn);
}

} // namespace ZRViewStatements
