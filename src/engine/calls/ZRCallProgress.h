#pragma once

#include "engine/calls/ZRCallSettings.h"
#include "engine/calls/ZRCallView.h"

#include <QDateTime>
#include <QList>
#include <QString>

class ZRConnection;
class ZRRemindTransmit;

// One call as a block or an icon holds it.
struct ZRCallState
{
    qint64 CAL_ZRID = -1;
    QString CAL_STATUS;
    QString CAL_CALL_TIME;
    QString CAL_COMPLETE_TIME;

    static ZRCallState zrFrom(const ZRCallList &aCalls, int aRow);
};

// What one tick computed for a block or an icon; they only draw it.
struct ZRCallTick
{
    QString PassTime;       // elapsed-time text
    qint64 BarPosition = 0; // the dealing-time bar, 0 .. the dealing time
    bool DealingReached = false;
    bool DBChanged = false; // the tick wrote call rows
    bool Warning = false;   // the call asks for the warning sound
};

// The per-second progression of the calls on screen: pass time, the dealing-time bar, the
// dealing-time action ("normal": automatic completion "3"; "cancel": the remind call and the
// warning) and the completion delay that turns "3", "5", "7" into "2", "4", "6".
class ZRCallProgress
{
public:
    ZRCallProgress(ZRConnection &aConnection, ZRCallSettingsSource aSettings, ZRRemindTransmit &aRemind);

    // A call block with one call.
    ZRCallTick zrFlashBlock(const ZRCallState &aCall, const QDateTime &aTickNow);
    // A call block holding the calls of one chip, the first one leading.
    ZRCallTick zrFlashChipGroup(const QList<ZRCallState> &aCalls, const QDateTime &aTickNow);
    // A bell icon of the map view.
    ZRCallTick zrFlashIcon(const ZRCallState &aCall, const QDateTime &aTickNow);
    // Only the pass time and the bar of a call at aTickNow, writing nothing: what a block draws
    // before the tick's writes, so that a failing write still leaves it flashing.
    ZRCallTick zrTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow) const;

    struct ZRViewTick
    {
        bool DBChanged = false;
        bool Warning = false;
    };
    // Every call on screen once, in the form of the configured view (icons for the map view,
    // blocks by single call or by chip otherwise); raises "T_DATE_LIST_AIUD" when rows were
    // written. The warning flag of the sound loop follows Warning.
    ZRViewTick oroutine_FlashViewData(const ZRCallList &aCalls, const QDateTime &aTickNow);

private:
    ZRCallTick zrTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings) const;
    void zrDealingAction(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings,
                         ZRCallTick &aTick);
    void zrCompleteDelayStep(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings,
                             ZRCallTick &aTick);
    void zrSetStatus(qint64 aCAL_ZRID, const QStringList &aAssignments, const QVariantMap &aParams);

    ZRConnection &FConnection;
    ZRCallSettingsSource FSettings;
    ZRRemindTransmit &FRemind;
};
