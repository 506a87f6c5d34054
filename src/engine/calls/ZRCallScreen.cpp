#include "engine/calls/ZRCallScreen.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

namespace {

// Completed calls keep their place by the first call time, open ones move up with every action.
const QString cCallColumns = QStringLiteral(
    "T_BELL.*, CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16,\n"
    "  CASE WHEN CAL_STATUS IN ('0', '1', '8') THEN CAL_ACTION_TIME ELSE CAL_CALL_TIME END AS CAL_ACTION_TIME,\n"
    "  CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2,%1 CAL_RECEIVE_TIME, CAL_RECEIVE_USER,\n"
    "  CAL_COMPLETE_TIME, CAL_COMPLETE_USER, CAL_COMPLETE_MEMO, CAL_STATUS, CAL_STATE_BEFORERECEIVE, CAL_SECTION\n");

QString zrCallsSQL(const QString &aExtraColumns, const QString &aOrder)
{
    return QStringLiteral("SELECT * FROM (\n"
                          "SELECT ") +
           cCallColumns.arg(aExtraColumns) +
           QStringLiteral("FROM T_DATE_LIST\n"
                          "LEFT JOIN T_BELL ON BEL_CHIP = CAL_BELL_CHIP AND BEL_KEY16 = CAL_BELL_KEY16\n"
                          "WHERE BEL_CHIP <> '' AND BEL_KEY16 <> ''\n"
                          "  AND CAL_STATUS IN ('0', '1', '3', '5', '7', '8')\n"
                          ") ORDER BY ") +
           aOrder;
}

ZRCallList zrRead(ZRConnection &aConnection, const QString &aSQL)
{
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(aSQL);
    vQuery->open();
    ZRResultSet vRows;
    vRows.Fields = vQuery->fields();
    vRows.Rows = vQuery->records();
    return ZRCallList(std::move(vRows));
}

} // namespace

namespace ZRCallScreen {

QString zrStackCallsSQL(const QString &aPosition_NewCall)
{
    const QString vPosition = aPosition_NewCall.trimmed().toUpper();
    if (vPosition == QLatin1String("TOP"))
        return zrCallsSQL(QString(), QStringLiteral("CAL_ACTION_TIME DESC"));
    if (vPosition == QLatin1String("BOTTOM"))
        return zrCallsSQL(QString(), QStringLiteral("CAL_ACTION_TIME ASC"));
    throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("New Call Position"));
}

QString zrMapCallsSQL()
{
    return zrCallsSQL(QStringLiteral("\n  CASE WHEN CAL_DISPLAY2 = '' THEN CAL_DISPLAY1 ELSE CAL_DISPLAY1 || ' ' || "
                                     "CAL_DISPLAY2 END AS CAL_DISPLAY,"),
                      // "+ 0": by the status index, not by walking the key index through the history.
                      QStringLiteral("CAL_ZRID + 0 ASC"));
}

ZRCallList zrReadStackCalls(ZRConnection &aConnection, const QString &aPosition_NewCall)
{
    return zrRead(aConnection, zrStackCallsSQL(aPosition_NewCall));
}

ZRCallList zrReadMapCalls(ZRConnection &aConnection)
{
    return zrRead(aConnection, zrMapCallsSQL());
}

ZRCallList zrReadCalls(ZRConnection &aConnection, const ZRCallSettings &aSettings)
{
    if (aSettings.GS_UseMapView == QLatin1String("1"))
        return zrReadMapCalls(aConnection);
    return zrReadStackCalls(aConnection, aSettings.GS_Position_NewCall);
}

} // namespace ZRCallScreen

ZRQueryCallView::ZRQueryCallView(ZRConnection &aConnection, ZRCallSettingsSource aSettings)
    : FConnection(aConnection)
    , FSettings(std::move(aSettings))
{
}

void ZRQueryCallView::zrRefresh()
{
    FCalls = ZRCallList();
    FCalls = ZRCallScreen::zrReadCalls(FConnection, FSettings());
}
