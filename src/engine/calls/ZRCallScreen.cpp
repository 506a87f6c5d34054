#include "engine/calls/ZRCallScreen.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRSqlText.h"

namespace {

// Completed calls keep their place by the first call time, open ones move up with every action.
QString callColumns(const QString &aExtraColumns)
{
    return QStringLiteral("T_BELL.*, CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16,\n"
                          "  CASE WHEN ") +
           ZRCallStatus::zrInSQL(QStringLiteral("CAL_STATUS"), ZRCallStatus::zrOpenStatuses()) +
           QStringLiteral(" THEN CAL_ACTION_TIME ELSE CAL_CALL_TIME END AS CAL_ACTION_TIME,\n"
                          "  CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2,%1 CAL_RECEIVE_TIME, "
                          "CAL_RECEIVE_USER,\n"
                          "  CAL_COMPLETE_TIME, CAL_COMPLETE_USER, CAL_COMPLETE_MEMO, CAL_STATUS, "
                          "CAL_STATE_BEFORERECEIVE, CAL_SECTION\n")
               .arg(aExtraColumns);
}

QString zrCallsSQL(const QString &aExtraColumns, const QString &aOrder, const QString &aOnly = QString())
{
    return QStringLiteral("SELECT * FROM (\n"
                          "SELECT ") +
           callColumns(aExtraColumns) +
           QStringLiteral("FROM T_DATE_LIST\n"
                          "LEFT JOIN T_BELL ON BEL_CHIP = CAL_BELL_CHIP AND BEL_KEY16 = CAL_BELL_KEY16\n"
                          "WHERE BEL_CHIP <> '' AND BEL_KEY16 <> ''\n"
                          "  AND ") +
           ZRCallStatus::zrInSQL(QStringLiteral("CAL_STATUS"), ZRCallStatus::zrShownStatuses()) + aOnly +
           QStringLiteral("\n) ORDER BY ") + aOrder;
}

ZRCallList zrRead(ZRConnection &aConnection, const QString &aSQL, const QVariantMap &aParams = QVariantMap())
{
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(aSQL);
    for (auto vAt = aParams.cbegin(); vAt != aParams.cend(); ++vAt)
        vQuery->setParam(vAt.key(), vAt.value());
    vQuery->open();
    ZRResultSet vRows;
    vRows.Fields = vQuery->fields();
    vRows.Rows = vQuery->records();
    return ZRCallList(std::move(vRows));
}

} // namespace

namespace ZRCallScreen {

namespace {

bool zrNewestFirst(const QString &aPosition_NewCall)
{
    const QString vPosition = aPosition_NewCall.trimmed().toUpper();
    if (vPosition == QLatin1String("TOP"))
        return true;
    if (vPosition == QLatin1String("BOTTOM"))
        return false;
    throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("New Call Position"));
}

const QString cMapDisplay =
    QStringLiteral("\n  CASE WHEN CAL_DISPLAY2 = '' THEN CAL_DISPLAY1 ELSE CAL_DISPLAY1 || ' ' || "
                   "CAL_DISPLAY2 END AS CAL_DISPLAY,");

// The statement of the view the settings choose; aOnly narrows it to some calls.
QString zrViewSQL(const ZRCallSettings &aSettings, const QString &aOnly)
{
    if (aSettings.GS_UseMapView == QLatin1String("1"))
        return zrCallsSQL(cMapDisplay, QStringLiteral("CAL_ZRID + 0 ASC"), aOnly);
    // The same second: the later call first where new calls come on top.
    return zrCallsSQL(QString(),
                      zrNewestFirst(aSettings.GS_Position_NewCall)
                          ? QStringLiteral("CAL_ACTION_TIME DESC, CAL_ZRID DESC")
                          : QStringLiteral("CAL_ACTION_TIME ASC, CAL_ZRID ASC"),
                      aOnly);
}

} // namespace

QString zrStackCallsSQL(const QString &aPosition_NewCall)
{
    ZRCallSettings vSettings;
    vSettings.GS_UseMapView = QStringLiteral("0");
    vSettings.GS_Position_NewCall = aPosition_NewCall;
    return zrViewSQL(vSettings, QString());
}

QString zrMapCallsSQL()
{
    return zrCallsSQL(cMapDisplay,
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

ZRCallList zrReadCalls(ZRConnection &aConnection, const ZRCallSettings &aSettings, const QList<qint64> &aCAL_ZRIDs)
{
    const ZRSqlText::ZRInCondition vIn =
        ZRSqlText::zrInValues(QStringLiteral("CAL_ZRID"), QStringLiteral("ZRID"), aCAL_ZRIDs);
    return zrRead(aConnection, zrViewSQL(aSettings, QStringLiteral("\n  AND ") + vIn.Text), vIn.Params);
}

std::function<bool(const ZRCallRow &, const ZRCallRow &)> zrCallOrder(const ZRCallSettings &aSettings)
{
    if (aSettings.GS_UseMapView == QLatin1String("1"))
        return [](const ZRCallRow &aLeft, const ZRCallRow &aRight) { return aLeft.CAL_ZRID < aRight.CAL_ZRID; };
    if (zrNewestFirst(aSettings.GS_Position_NewCall))
        return [](const ZRCallRow &aLeft, const ZRCallRow &aRight) {
            return aLeft.CAL_ACTION_TIME != aRight.CAL_ACTION_TIME ? aLeft.CAL_ACTION_TIME > aRight.CAL_ACTION_TIME
                                                                   : aLeft.CAL_ZRID > aRight.CAL_ZRID;
        };
    return [](const ZRCallRow &aLeft, const ZRCallRow &aRight) {
        return aLeft.CAL_ACTION_TIME != aRight.CAL_ACTION_TIME ? aLeft.CAL_ACTION_TIME < aRight.CAL_ACTION_TIME
                                                               : aLeft.CAL_ZRID < aRight.CAL_ZRID;
    };
}

void zrRefreshCalls(ZRConnection &aConnection, const ZRCallSettings &aSettings, const QList<qint64> &aCAL_ZRIDs,
                    ZRCallList &varCalls)
{
    try {
        // Many at once (a deletion of the log, a ward coming back): one read of the list costs
        // less than a statement of that many ids, which the server may also refuse.
        if (aCAL_ZRIDs.size() > zrMostById)
            varCalls = zrReadCalls(aConnection, aSettings);
        else
            varCalls.zrReplace(zrReadCalls(aConnection, aSettings, aCAL_ZRIDs), aCAL_ZRIDs, zrCallOrder(aSettings));
    } catch (...) {
        varCalls = ZRCallList();
        throw;
    }
}

QString zrCallVersionsSQL()
{
    // A row's version is the transaction that wrote it: a commit of any station changes it, in
    // whatever order the commits come. Without the bells, which cost three quarters of it at a
    // thousand calls: a bell's change comes with the full read of the minute.
    return QStringLiteral("SELECT CAL_ZRID, RDB$RECORD_VERSION, CAL_STATUS FROM T_DATE_LIST WHERE ") +
           ZRCallStatus::zrInSQL(QStringLiteral("CAL_STATUS"), ZRCallStatus::zrShownStatuses());
}

void zrRefreshForeign(ZRConnection &aConnection, const ZRCallSettings &aSettings, ZRCallChanges &varChanges,
                      ZRCallList &varCalls)
{
    try {
        if (varCalls.zrRows().Fields.isEmpty() || varChanges.zrFullReadDue()) {
            varCalls = ZRCallList();
            varChanges.zrBeforeFullRead(aConnection);
            varCalls = zrReadCalls(aConnection, aSettings);
            return;
        }
        const QList<qint64> vChanged = varChanges.zrTakeChanged(aConnection);
        if (!vChanged.isEmpty())
            zrRefreshCalls(aConnection, aSettings, vChanged, varCalls);
    } catch (...) {
        varCalls = ZRCallList();
        throw;
    }
}

} // namespace ZRCallScreen

QHash<qint64, qint64> ZRCallChanges::zrRead(ZRConnection &aConnection)
{
    QHash<qint64, qint64> vVersions;
    const ZRResultSet vRows = aConnection.zrRun(ZRCallScreen::zrCallVersionsSQL());
    vVersions.reserve(vRows.Rows.size());
    FOpenCount = 0;
    for (const ZRRecord &vRow : vRows.Rows) {
        vVersions.insert(vRow.at(0).toLongLong(), vRow.at(1).toLongLong());
        if (ZRCallStatus::zrIsOpen(vRow.at(2).toString()))
            ++FOpenCount;
    }
    return vVersions;
}

void ZRCallChanges::zrBeforeFullRead(ZRConnection &aConnection)
{
    FVersions.clear();
    FFullReadAt = QDateTime();
    FVersions = zrRead(aConnection);
    FFullReadAt = ZRClock::zrNow();
}

bool ZRCallChanges::zrFullReadDue() const
{
    return !FFullReadAt.isValid() || qAbs(FFullReadAt.secsTo(ZRClock::zrNow())) >= zrFullReadSecs;
}

QList<qint64> ZRCallChanges::zrTakeChanged(ZRConnection &aConnection)
{
    const QHash<qint64, qint64> vNow = zrRead(aConnection);
    QList<qint64> vChanged;
    for (auto vAt = vNow.cbegin(); vAt != vNow.cend(); ++vAt) {
        const auto vHeld = FVersions.constFind(vAt.key());
        if (vHeld == FVersions.cend() || *vHeld != vAt.value())
            vChanged << vAt.key();
    }
    for (auto vAt = FVersions.cbegin(); vAt != FVersions.cend(); ++vAt) {
        if (!vNow.contains(vAt.key()))
            vChanged << vAt.key();
    }
    FVersions = vNow;
    return vChanged;
}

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

void ZRQueryCallView::zrRefreshForeign()
{
    ZRCallScreen::zrRefreshForeign(FConnection, FSettings(), FChanges, FCalls);
}

void ZRQueryCallView::zrRefreshCalls(const QList<qint64> &aCAL_ZRIDs)
{
    if (FCalls.zrRows().Fields.isEmpty()) {
        zrRefresh();
        return;
    }
    ZRCallScreen::zrRefreshCalls(FConnection, FSettings(), aCAL_ZRIDs, FCalls);
}
