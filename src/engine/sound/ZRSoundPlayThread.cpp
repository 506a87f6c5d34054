#include "engine/sound/ZRSoundPlayThread.h"

#include "engine/sound/ZRPlayAudio.h"

#include <QHash>
#include <QSet>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

std::atomic_bool gWarningActive{false};

namespace {
constexpr auto cLoopPause = std::chrono::milliseconds(10);
}

void zrThinSoundList(QList<ZRSoundRecord> &aRecords, qint64 aPlayedCAL_ID)
{
    QHash<qint64, int> vWaiting;
    for (const ZRSoundRecord &vRecord : aRecords)
        ++vWaiting[vRecord.FCAL_ID];
    QSet<qint64> vThinned;
    for (qsizetype i = aRecords.size() - 1; i >= 0; --i) {
        const qint64 vId = aRecords.at(i).FCAL_ID;
        if (vId == aPlayedCAL_ID || vId == -1 || vWaiting.value(vId) < 2 || vThinned.contains(vId))
            continue;
        vThinned.insert(vId);
        aRecords.removeAt(i);
    }
}

ZRSoundPlayThread::ZRSoundPlayThread(ZRSoundList &aList, ZRSoundPlayer &aPlayer, const std::atomic_bool &aWarningActive)
    : FList(aList)
    , FPlayer(aPlayer)
    , FWarningActive(aWarningActive)
{
}

ZRSoundPlayThread::~ZRSoundPlayThread()
{
    zrStop();
}

void ZRSoundPlayThread::zrStart()
{
    if (!FThread.joinable())
        FThread = std::jthread([this](std::stop_token aStop) { routine_DoSoundPlayThread(aStop); });
}

void ZRSoundPlayThread::zrStop()
{
    if (!FThread.joinable())
        return;
    FThread.request_stop();
    FThread.join();
    FPlayer.zrStop();
}

void ZRSoundPlayThread::routine_DoSoundPlayThread(std::stop_token aStop)
{
    std::mutex vPauseLock;
    std::condition_variable_any vPause;
    while (!aStop.stop_requested()) {
        {
            std::unique_lock vLock(vPauseLock);
            if (vPause.wait_for(vLock, aStop, cLoopPause, [] { return false; }) || aStop.stop_requested())
                return;
        }
        // The record leaves the list before it plays, so that the main thread's completions and
        // bell sounds never wait for a sound. Thinning now gives the same list as thinning after
        // the sound did while the lock was held through it.
        std::optional<ZRSoundRecord> vRecord;
        {
            auto vLocked = FList.zrLockList();
            QList<ZRSoundRecord> &vItems = vLocked.items();
            if (!vItems.isEmpty()) {
                vRecord = vItems.takeFirst();
                zrThinSoundList(vItems, vRecord->FCAL_ID);
            }
        }
        if (vRecord)
            zrPlayAudio(FPlayer, vRecord->FCAL_SOUND, ZRSoundPlayer::cSndNoStop, QString(), aStop);
        else if (FWarningActive.load())
            FWarning.zrPlay(FPlayer);
    }
}
