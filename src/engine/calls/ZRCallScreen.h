#pragma once

#include "engine/calls/ZRCallSettings.h"
#include "engine/calls/ZRCallView.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class ZRConnection;

// What other stations changed among the calls a view holds, without reading them all again: the
// record version of every call on screen, one narrow read, against those of the last read. Right
// whatever the order the other stations' commits come in. The list is read whole at least once a
// minute all the same, which brings a bell's new texts.
class ZRCallChanges
{
public:
    static constexpr int zrFullReadSecs = 60;

    // Before a full read of the list (in its transaction or before it, so that a call changed in
    // between is only read once more): the versions it starts from.
    void zrBeforeFullRead(ZRConnection &aConnection);
    // Nothing is known yet, or the last full read was a minute ago.
    bool zrFullReadDue() const;
    // The calls changed, new or gone since the versions held, which become the versions of now.
    QList<qint64> zrTakeChanged(ZRConnection &aConnection);
    // The open calls ("0", "1", "8") among the versions last read, as the title bar counts them.
    qint64 zrOpenCount() const { return FOpenCount; }

private:
    QHash<qint64, qint64> zrRead(ZRConnection &aConnection);

    QHash<qint64, qint64> FVersions;
    qint64 FOpenCount = 0;
    QDateTime FFullReadAt;
};

// The statements that read the calls a monitoring view shows: open ("0", "1", "8") and still
// shown after completion ("3", "5", "7"), of bells that exist, with their T_BELL columns. Shared
// by the views, the headless station and the engine so that all of them see the same list.
namespace ZRCallScreen {

// Stack view: by the time of the call's latest action (the call time once completed), newest
// first for "TOP", oldest first for "BOTTOM"; any other position raises
// "Undefined New Call Position".
QString zrStackCallsSQL(const QString &aPosition_NewCall);
// Map view: by CAL_ZRID, with CAL_DISPLAY.
QString zrMapCallsSQL();

ZRCallList zrReadStackCalls(ZRConnection &aConnection, const QString &aPosition_NewCall);
ZRCallList zrReadMapCalls(ZRConnection &aConnection);
// The statement of the view the settings choose.
ZRCallList zrReadCalls(ZRConnection &aConnection, const ZRCallSettings &aSettings);
// The same for some calls only, by CAL_ZRID: those of them still on screen.
ZRCallList zrReadCalls(ZRConnection &aConnection, const ZRCallSettings &aSettings, const QList<qint64> &aCAL_ZRIDs);
// The order of that statement: true when the left call comes first.
std::function<bool(const ZRCallRow &, const ZRCallRow &)> zrCallOrder(const ZRCallSettings &aSettings);
// More calls than this are read again with the whole list.
constexpr int zrMostById = 200;
// Reads only these calls again and puts them in their place in varCalls (a list the same
// settings' statement read): what a station's own commit changed, at the same cost whatever
// the number of calls on screen. On an error varCalls is emptied (half a list is never shown)
// and the error raised.
void zrRefreshCalls(ZRConnection &aConnection, const ZRCallSettings &aSettings, const QList<qint64> &aCAL_ZRIDs,
                    ZRCallList &varCalls);
// CAL_ZRID, the record version and CAL_STATUS of every call in a shown status.
QString zrCallVersionsSQL();
// Another station's change: the calls it changed read again and put in their place; the whole
// list when none was read yet or a full read is due. On an error varCalls is emptied and the
// error raised (the next refresh reads it whole).
void zrRefreshForeign(ZRConnection &aConnection, const ZRCallSettings &aSettings, ZRCallChanges &varChanges,
                      ZRCallList &varCalls);

} // namespace ZRCallScreen

// A view in use without windows: holds the list its statement read last. The headless station
// refreshes it on every call event; tests set it shown or hidden.
class ZRQueryCallView : public ZRCallView
{
public:
    ZRQueryCallView(ZRConnection &aConnection, ZRCallSettingsSource aSettings);

    bool zrIsShown() const override { return FShown; }
    ZRCallList zrCallsOnScreen() const override { return FCalls; }

    void zrSetShown(bool aShown) { FShown = aShown; }
    // Reads the list again; on an error the list is emptied and the error raised.
    void zrRefresh();
    // Another station's change: only what changed (ZRCallScreen::zrRefreshForeign).
    void zrRefreshForeign();
    // Reads only these calls again and puts them in their place: what this station's own commit
    // changed, at the same cost whatever the number of calls on screen.
    void zrRefreshCalls(const QList<qint64> &aCAL_ZRIDs);

private:
    ZRConnection &FConnection;
    ZRCallSettingsSource FSettings;
    bool FShown = true;
    ZRCallList FCalls;
    ZRCallChanges FChanges;
};
