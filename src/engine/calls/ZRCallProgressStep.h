#pragma once

#include "engine/calls/ZRCallSettings.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class ZRCallList;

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

// What one tick decides for the calls of a block or an icon, before anything is written: the
// pure part of the per-second progression, which needs no database.
struct ZRCallPlan
{
    ZRCallTick Tick;      // DBChanged stays false here
    qint64 Complete = -1; // "normal": the call the dealing time completes ("3" at the tick)
    qint64 Remind = -1;   // "cancel": the call whose remind call starts
    // Pending calls whose completion delay has run out, with their final status, in order.
    QList<QPair<qint64, QString>> Finals;
};

// Pass time and bar of aCall at aTickNow: an open call counts on, a completed one stands
// still at the time it took. The dealing time is reached when the bar is full.
ZRCallTick zrCallTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings);

// A call block with one call: the time step; at the dealing time the action of CallingType
// ("normal" completes a new call or recall, "cancel" starts the remind call at the exact
// second and asks for the warning); then the completion delay. Any other CallingType raises
// "Undefined MonitoringType: " + the value.
ZRCallPlan zrPlanBlock(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings);
// A block holding the calls of one chip: time step and dealing action on the first, the
// completion delay on every one.
ZRCallPlan zrPlanChipGroup(const QList<ZRCallState> &aCalls, const QDateTime &aTickNow,
                           const ZRCallSettings &aSettings);
// A bell icon of the map view: an open call gets the dealing action, any other the delay.
ZRCallPlan zrPlanIcon(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings);
