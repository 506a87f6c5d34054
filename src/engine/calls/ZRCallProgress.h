#pragma once

#include "engine/calls/ZRCallProgressStep.h"
#include "engine/calls/ZRCallSettings.h"
#include "engine/calls/ZRCallView.h"

#include <QDateTime>
#include <QList>
#include <QString>

class ZRConnection;
class ZRRemindTransmit;

// The per-second progression of the calls on screen: pass time, the dealing-time bar, the
// dealing-time action ("normal": automatic completion "3"; "cancel": the remind call and the
// warning) and the completion delay that turns "3", "5", "7" into "2", "4", "6". What to do is
// planned by ZRCallProgressStep.h; this class carries the plan out on the database.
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
    // Writes and starts what aPlan asks for; the tick it returns says whether rows were written.
    ZRCallTick zrCarryOut(const ZRCallPlan &aPlan, const QDateTime &aTickNow);
    // True when the call was in one of aExpected and is written.
    bool zrSetStatus(qint64 aCAL_ZRID, const QStringList &aAssignments, const QVariantMap &aParams,
                     const QStringList &aExpected);

    ZRConnection &FConnection;
    ZRCallSettingsSource FSettings;
    ZRRemindTransmit &FRemind;
    // The call times of the ticks, kept from one tick to the next.
    mutable ZRTickTimes FTimes;
};
