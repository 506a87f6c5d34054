#pragma once

#include "engine/calls/ZRCallPress.h"
#include "engine/calls/ZRCallRow.h"
#include "engine/calls/ZRDeviceStatus.h"
#include "engine/receiver/ZRBellSink.h"

#include <QDateTime>
#include <QString>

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

    // Opens the call of one bell key, or repeats the one on screen.
    void routine_DoCall(const QString &aBellChip, const QString &aBellKey16, const QDateTime &aTime);

private:
    void zrDoBell(const QString &ABellChipID, const QString &ABellKey16, const QString &aNoPower,
                  const QString &aLowBattery, const QDateTime &aTime);
    // The key's read and its call's write, with the call shown for the key.
    ZRCallPress::ZRPressed zrPress(const QString &aBellChip, const QString &aBellKey16, const QDateTime &aTime,
                                   ZRCallPress::ZRKeys aKeys);
    // The rest of a press that wrote its call: its sound, queue rows, notification and commit.
    void zrDoCall(const ZRBellRow &aBell, const ZRCallPress::ZRPressed &aPressed, const QDateTime &aTime);

    ZRCallContext &FContext;
    ZRCallCompletion &FCompletion;
    ZRDeviceStatus FDeviceStatus;
};
