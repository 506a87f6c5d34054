#pragma once

#include "engine/calls/ZRCallPress.h"
#include "engine/calls/ZRCallRow.h"
#include "engine/calls/ZRDeviceStatus.h"
#include "engine/receiver/ZRBellSink.h"
#include "engine/sound/ZRCallSounds.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class ZRCallCompletion;
class ZRCallContext;

// Every decoded press: finds the bell key, keeps the chip's device status, and opens or repeats
// its call, or hands cancel keys to the completions. Presses are ignored while no view is in use
// (before the monitoring view first opens); a hidden one takes them, so none is lost.
class ZRCallLifeCycle : public ZRBellSink
{
public:
    ZRCallLifeCycle(ZRCallContext &aContext, ZRCallCompletion &aCompletion);

    // The press at the clock's now.
    void oroutine_DoBell(const ZRBellPress &aPress) override;
    void oroutine_DoBell(const QString &ABellChipID, const QString &ABellKey16, const QString &aNoPower,
                         const QString &aLowBattery, const QDateTime &aTime);
    // Presses that open or repeat calls of different keys share one commit, so a burst costs
    // the server one commit and the views one refresh. Any other press, and the key of a call
    // opened in it, waits for that commit; when it fails each press is made again alone.
    void oroutine_DoBells(const QList<ZRBellPress> &aPresses, const ZRPressFailed &aFailed) override;

    // Opens the call of one bell key, or repeats the one on screen.
    void routine_DoCall(const QString &aBellChip, const QString &aBellKey16, const QDateTime &aTime);

private:
    void zrDoBell(const QString &ABellChipID, const QString &ABellKey16, const QString &aNoPower,
                  const QString &aLowBattery, const QDateTime &aTime);
    // What a press does after its key's read and call write.
    void zrAct(const QString &ABellChipID, const QString &ABellKey16, const QString &aNoPower,
               const QString &aLowBattery, const QDateTime &aTime, const ZRCallPress::ZRPressed &aPressed);
    // Presses from aFrom in one commit; how many it made (none: it made nothing). aTried: how
    // many it ran, which a failure rolled back.
    qsizetype zrDoTogether(const QList<ZRBellPress> &aPresses, qsizetype aFrom, qsizetype &aTried);
    // Now, or after the commit of the presses made together.
    void zrAfterCommit(const std::function<void()> &aWork);
    // The key's read and its call's write, with the call shown for the key.
    ZRCallPress::ZRPressed zrPress(const QString &aBellChip, const QString &aBellKey16, const QDateTime &aTime,
                                   ZRCallPress::ZRKeys aKeys);
    // The rest of a press that wrote its call: its sound, queue rows, notification and commit.
    void zrDoCall(const ZRBellRow &aBell, const ZRCallPress::ZRPressed &aPressed, const QDateTime &aTime);

    ZRCallContext &FContext;
    ZRCallCompletion &FCompletion;
    ZRDeviceStatus FDeviceStatus;
    // While presses are made together: what waits for their commit (sounds, notices, counts).
    bool FTogether = false;
    std::vector<std::function<void()>> FAfterCommit;
    QList<ZRCallSound> FTogetherSounds;
};
