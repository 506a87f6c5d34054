#pragma once

#include "engine/calls/ZRCallCompletion.h"
#include "engine/calls/ZRCallContext.h"
#include "engine/calls/ZRCallLifeCycle.h"
#include "engine/calls/ZRCallProgress.h"
#include "engine/calls/ZRRemindTransmit.h"
#include "engine/sound/ZRSoundPlayer.h"

class ZRAccount;
class ZRConnection;

// The call engine put together on the main thread's connection:
//
//   ZRCallEngine vEngine(vConnection, zrCallSettingsSource(vSettings), vAccount);
//   vLink.zrSetBellSink(&vEngine.zrLifeCycle());
//   vEngine.zrSetRemindWriter([&vLink](const QByteArray &aBytes) { return vLink.zrWrite(aBytes); });
//   vEngine.zrSetView(&vView);                 // the view in use; nullptr while there is none
//   vEngine.zrSetNotification(&vBalloon);      // optional; console lines and "LOG" otherwise
//   every second: vEngine.zrProgress().oroutine_FlashViewData(vView.zrCallsOnScreen(), ZRClock::zrNow())
class ZRCallEngine
{
public:
    ZRCallEngine(ZRConnection &aConnection, ZRCallSettingsSource aSettings, const ZRAccount &aAccount,
                 ZRSoundList &aSounds = zrSoundList(), ZRSoundPlayer &aPlayer = zrSoundPlayer());
    ZRCallEngine(const ZRCallEngine &) = delete;
    ZRCallEngine &operator=(const ZRCallEngine &) = delete;

    void zrSetView(ZRCallView *aView) { FContext.zrSetView(aView); }
    void zrSetNotification(ZRCallNotification *aNotification) { FContext.zrSetNotification(aNotification); }
    void zrSetRemindWriter(ZRRemindTransmit::ZRWriter aWriter) { FRemind.zrSetWriter(std::move(aWriter)); }

    ZRCallLifeCycle &zrLifeCycle() { return FLifeCycle; }
    ZRCallCompletion &zrCompletion() { return FCompletion; }
    ZRCallProgress &zrProgress() { return FProgress; }
    ZRCallContext &zrContext() { return FContext; }

private:
    ZRCallContext FContext;
    ZRCallCompletion FCompletion;
    ZRCallLifeCycle FLifeCycle;
    ZRRemindTransmit FRemind;
    ZRCallProgress FProgress;
};
