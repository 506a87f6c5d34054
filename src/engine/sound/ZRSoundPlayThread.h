#pragma once

#include "engine/sound/ZRSoundList.h"
#include "engine/sound/ZRSoundPlayer.h"
#include "engine/sound/ZRWarningSound.h"

#include <atomic>
#include <thread>

// Set by the view in use while at least one shown call asks for the warning sound.
extern std::atomic_bool gWarningActive;

// After the front record of aPlayedCAL_ID has been played: every other call with more than one
// record waiting loses its back-most one. A call's front-most record and records of no call
// (-1) always stay, so every queued call and completion is heard at least once.
void zrThinSoundList(QList<ZRSoundRecord> &aRecords, qint64 aPlayedCAL_ID);

// The sound loop of a monitoring view: the queued sounds one after another, and the warning
// sound over and over while the warning flag is set and nothing is queued.
class ZRSoundPlayThread
{
public:
    ZRSoundPlayThread(ZRSoundList &aList, ZRSoundPlayer &aPlayer,
                      const std::atomic_bool &aWarningActive = gWarningActive);
    ~ZRSoundPlayThread();
    ZRSoundPlayThread(const ZRSoundPlayThread &) = delete;
    ZRSoundPlayThread &operator=(const ZRSoundPlayThread &) = delete;

    void zrStart();
    // Asks the loop to stop, cuts off its sound and waits for it; then nothing it started
    // plays on.
    void zrStop();
    bool zrIsRunning() const { return FThread.joinable(); }

private:
    void routine_DoSoundPlayThread(std::stop_token aStop);

    ZRSoundList &FList;
    ZRSoundPlayer &FPlayer;
    const std::atomic_bool &FWarningActive;
    // Used by the loop's thread only.
    ZRWarningSound FWarning;
    std::jthread FThread;
};
