#pragma once

#include "engine/calls/ZRCallSettings.h"
#include "engine/calls/ZRCallView.h"

#include <QList>
#include <QString>

#include <functional>

class ZRConnection;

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
// Reads only these calls again and puts them in their place in varCalls (a list the same
// settings' statement read): what a station's own commit changed, at the same cost whatever
// the number of calls on screen. On an error varCalls is emptied (half a list is never shown)
// and the error raised.
void zrRefreshCalls(ZRConnection &aConnection, const ZRCallSettings &aSettings, const QList<qint64> &aCAL_ZRIDs,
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
    // Reads only these calls again and puts them in their place: what this station's own commit
    // changed, at the same cost whatever the number of calls on screen.
    void zrRefreshCalls(const QList<qint64> &aCAL_ZRIDs);

private:
    ZRConnection &FConnection;
    ZRCallSettingsSource FSettings;
    bool FShown = true;
    ZRCallList FCalls;
};
