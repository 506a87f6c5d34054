#pragma once

#include "engine/sound/ZRSoundOutput.h"

#include <QDateTime>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

// Plays one sound at a time on an output, with the flags of the wave-sound call:
// - synchronous (no cSndAsync): returns when the sound has ended;
// - cSndAsync: starts the sound on the player's own thread and returns;
// - cSndNoStop: a sound already playing is never cut off: an asynchronous request is then
//   skipped, a synchronous one waits for it; without cSndNoStop the playing sound is cut off.
// Sounds never overlap: there is one sound card. When the output finds no device, every sound
// is skipped at once until cDeviceRetrySecs have passed on the station clock; then the next
// one tries the device again.
class ZRSoundPlayer
{
public:
    static constexpr int cSndSync = 0x0000;
    static constexpr int cSndAsync = 0x0001;
    static constexpr int cSndNoStop = 0x0010;
    static constexpr int cDeviceRetrySecs = 5;

    explicit ZRSoundPlayer(ZRSoundOutput &aOutput);
    ~ZRSoundPlayer();
    ZRSoundPlayer(const ZRSoundPlayer &) = delete;
    ZRSoundPlayer &operator=(const ZRSoundPlayer &) = delete;

    // aStop cuts off a synchronous sound, or gives up waiting for the card.
    void zrPlayWave(const QString &aFileName, int aFlags, std::stop_token aStop = {});
    void zrSpeak(const QString &aText, int aFlags, std::stop_token aStop = {});

    // Cuts off the sound playing now; sounds asked for later play as usual.
    void zrStop();
    bool zrIsPlaying() const;

private:
    using ZRSound = std::function<ZRSoundOutcome(const std::atomic_bool &aCutOff)>;

    void zrPlay(ZRSound aSound, int aFlags, std::stop_token aStop);
    void zrRunWorker(std::stop_token aStop);
    void zrRelease(ZRSoundOutcome aOutcome);
    // Under FLock: the device was missing a moment ago.
    bool zrWaitingForDevice() const;

    ZRSoundOutput &FOutput;
    mutable std::mutex FLock;
    std::condition_variable_any FChanged;
    bool FBusy = false;
    std::shared_ptr<std::atomic_bool> FCutOff;
    ZRSound FPending;
    // When a missing device is tried again; invalid while it is there.
    QDateTime FDeviceRetryAt;
    std::jthread FWorker;
};

// The player of the process, on the sound card.
ZRSoundPlayer &zrSoundPlayer();
