#include "engine/sound/ZRSoundPlayer.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "engine/sound/ZRAlsaSoundOutput.h"

namespace {

void zrRunSound(const std::function<void(const std::atomic_bool &)> &aSound, const std::atomic_bool &aCutOff)
{
    // A sound that fails is logged and skipped; it never takes the sound thread down.
    try {
        aSound(aCutOff);
    } catch (const ZRError &e) {
        AppendTextLog(QStringLiteral("LOG"), e.message());
    } catch (const std::exception &e) {
        AppendTextLog(QStringLiteral("LOG"), QString::fromLocal8Bit(e.what()));
    }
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
    zrPlay([this, aFileName](const std::atomic_bool &aCutOff) { FOutput.zrPlayWave(aFileName, aCutOff); }, aFlags,
           std::move(aStop));
}

void ZRSoundPlayer::zrSpeak(const QString &aText, int aFlags, std::stop_token aStop)
{
    zrPlay([this, aText](const std::atomic_bool &aCutOff) { FOutput.zrSpeak(aText, aCutOff); }, aFlags,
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
    {
        std::stop_callback vCut(aStop, [vCutOff] { vCutOff->store(true); });
        zrRunSound(aSound, *vCutOff);
    }
    zrRelease();
}

void ZRSoundPlayer::zrRunWorker(std::stop_token aStop)
{
    std::unique_lock vLock(FLock);
    while (FChanged.wait(vLock, aStop, [this] { return static_cast<bool>(FPending); })) {
        const ZRSound vSound = std::move(FPending);
        FPending = nullptr;
        const auto vCutOff = FCutOff;
        vLock.unlock();
        zrRunSound(vSound, *vCutOff);
        vLock.lock();
        FBusy = false;
        FChanged.notify_all();
    }
}

void ZRSoundPlayer::zrRelease()
{
    std::lock_guard vLock(FLock);
    FBusy = false;
    FChanged.notify_all();
}

ZRSoundPlayer &zrSoundPlayer()
{
    static ZRAlsaSoundOutput vOutput;
    static ZRSoundPlayer vPlayer(vOutput);
    return vPlayer;
}
