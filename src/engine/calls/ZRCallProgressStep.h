#pragma once

#include "engine/calls/ZRCallSettings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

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

// The time texts of the calls against the time of a tick. Each text is turned into a point in
// time once and kept while the ticks still ask for it: a local time costs a look at the
// system's time zone, a thousand open calls a thousand looks every second. A change of the UTC
// offset (daylight saving, another zone) reads every text again.
class ZRTickTimes
{
public:
    explicit ZRTickTimes(const QDateTime &aTickNow = QDateTime());

    // The next tick: what the last tick did not ask for is let go.
    void zrTick(const QDateTime &aTickNow);
    const QDateTime &zrNow() const { return FNow; }
    // Whole seconds between aText and the tick (as ZRTimeText::zrSecondsBetween), 0 when aText
    // is no time.
    qint64 zrSecondsTo(const QString &aText);
    // Whole seconds between two texts, 0 when either is no time.
    qint64 zrSecondsBetween(const QString &aFrom, const QString &aTo);

private:
    // Milliseconds since the epoch; none for no time.
    std::optional<qint64> zrMSecs(const QString &aText);

    QDateTime FNow;
    qint64 FNowMSecs = 0;
    int FOffset = 0;
    QHash<QString, std::optional<qint64>> FAsked; // this tick
    QHash<QString, std::optional<qint64>> FLast;  // the tick before
};

// Pass time and bar of aCall at aTickNow: an open call counts on, a completed one stands
// still at the time it took. The dealing time is reached when the bar is full.
ZRCallTick zrCallTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings);
ZRCallTick zrCallTimeStep(const ZRCallState &aCall, ZRTickTimes &aTimes, const ZRCallSettings &aSettings);

// A call block with one call: the time step; at the dealing time the action of CallingType
// ("normal" completes a new call or recall, "cancel" starts the remind call at the exact
// second and asks for the warning); then the completion delay. Any other CallingType raises
// "Undefined MonitoringType: " + the value.
ZRCallPlan zrPlanBlock(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings);
ZRCallPlan zrPlanBlock(const ZRCallState &aCall, ZRTickTimes &aTimes, const ZRCallSettings &aSettings);
// A block holding the calls of one chip: time step and dealing action on the first, the
// completion delay on every one.
ZRCallPlan zrPlanChipGroup(const QList<ZRCallState> &aCalls, const QDateTime &aTickNow,
                           const ZRCallSettings &aSettings);
ZRCallPlan zrPlanChipGroup(const QList<ZRCallState> &aCalls, ZRTickTimes &aTimes, const ZRCallSettings &aSettings);
// A bell icon of the map view: an open call gets the dealing action, any other the delay.
ZRCallPlan zrPlanIcon(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings);
ZRCallPlan zrPlanIcon(const ZRCallState &aCall, ZRTickTimes &aTimes, const ZRCallSettings &aSettings);
