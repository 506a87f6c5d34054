#include "engine/sound/ZRSoundPlayer.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "engine/sound/ZRAlsaSoundOutput.h"

namespace {

ZRSoundOutcome zrRunSound(const std::function<ZRSoundOutcome(const std::atomic_bool &)> &aSound,
                          const std::atomic_bool &aCutOff)
{
    // A sound that fails is logged and skipped; it never takes the sound thread down.
    try {
        return aSound(aCutOff);
    } catch (const ZRError &e) {
        AppendTextLog(QStringLiteral("LOG"), e.message());
    } catch (const std::exception &e) {
        AppendTextLog(QStringLiteral("LOG"), QString::fromLocal8Bit(e.what()));
    }
    return ZRSoundOutcome::zrDone;
}

} // namespace

ZRSoundPlayer::ZRSoundPlayer(ZRSoundOutput &aOutput)
    : FOutput(aOutput)
{
}

ZRSoundPlayer::~ZRSoundPlayer()
{
    zrStop();
    if (FWorker.joinable()) {
        FWorker.request_stop();
        FWorker.join();
    }
}

void ZRSoundPlayer::zrPlayWave(const QString &aFileName, int aFlags, std::stop_token aStop)
{
    zrPlay([this, aFileName](const std::atomic_bool &aCutOff) { return FOutput.zrPlayWave(aFileName, aCutOff); },
           aFlags, std::move(aStop));
}

void ZRSoundPlayer::zrSpeak(const QString &aText, int aFlags, std::stop_token aStop)
{
    zrPlay([this, aText](const std::atomic_bool &aCutOff) { return FOutput.zrSpeak(aText, aCutOff); }, aFlags,
           std::move(aStop));
}

void ZRSoundPlayer::zrStop()
{
    std::lock_guard vLock(FLock);
    if (FBusy && FCutOff)
        FCutOff->store(true);
}

bool ZRSoundPlayer::zrIsPlaying() const
{
    std::lock_guard vLock(FLock);
    return FBusy;
}

void ZRSoundPlayer::zrPlay(ZRSound aSound, int aFlags, std::stop_token aStop)
{
    const bool vAsync = (aFlags & cSndAsync) != 0;
    std::unique_lock vLock(FLock);
    if (zrWaitingForDevice())
        return;
    if (FBusy) {
        if (!(aFlags & cSndNoStop))
            FCutOff->store(true);
        else if (vAsync)
            return;
    }
    if (!FChanged.wait(vLock, aStop, [this] { return !FBusy; }))
        return;
    FBusy = true;
    auto vCutOff = std::make_shared<std::atomic_bool>(false);
    FCutOff = vCutOff;
    if (vAsync) {
        FPending = std::move(aSound);
        if (!FWorker.joinable())
            FWorker = std::jthread([this](std::stop_token aWorkerStop) { zrRunWorker(aWorkerStop); });
        FChanged.notify_all();
        return;
    }
    vLock.unlock();
    ZRSoundOutcome vOutcome = ZRSoundOutcome::zrDone;
    {
        std::stop_callback vCut(aStop, [vCutOff] { vCutOff->store(true); });
        vOutcome = zrRunSound(aSound, *vCutOff);
    }
    zrRelease(vOutcome);
}

void ZRSoundPlayer::zrRunWorker(std::stop_token aStop)
{
    std::unique_lock vLock(FLock);
    while (FChanged.wait(vLock, aStop, [this] { return static_cast<bool>(FPending); })) {
        const ZRSound vSound = std::move(FPending);
        FPending = nullptr;
        const auto vCutOff = FCutOff;
        vLock.unlock();
        const ZRSoundOutcome vOutcome = zrRunSound(vSound, *vCutOff);
        zrRelease(vOutcome);
        vLock.lock();
    }
}

void ZRSoundPlayer::zrRelease(ZRSoundOutcome aOutcome)
{
    std::lock_guard vLock(FLock);
    FBusy = false;
    FDeviceRetryAt = aOutcome == ZRSoundOutcome::zrNoDevice ? ZRClock::zrNow().addSecs(cDeviceRetrySecs) : QDateTime();
    FChanged.notify_all();
}

bool ZRSoundPlayer::zrWaitingForDevice() const
{
    return FDeviceRetryAt.isValid() && ZRClock::zrNow() < FDeviceRetryAt;
}

ZRSoundPlayer &zrSoundPlayer()
{
    static ZRAlsaSoundOutput vOutput;
    static ZRSoundPlayer vPlayer(vOutput);
    return vPlayer;
}
