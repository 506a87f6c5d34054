#include "monitor/ZRMonitorBoard.h"

bool ZRMonitorBoard::zrMarkChanged()
{
    std::lock_guard vLock(FLock);
    ++FChanges;
    return FStreams > 0 || FWaiters > 0;
}

quint64 ZRMonitorBoard::zrChanges() const
{
    std::lock_guard vLock(FLock);
    return FChanges;
}

void ZRMonitorBoard::zrPublish(QByteArray aJson, quint64 aChanges)
{
    {
        std::lock_guard vLock(FLock);
        FJson = std::move(aJson);
        FReadAfter = std::max(FReadAfter, aChanges);
        ++FVersion;
    }
    FChanged.notify_all();
}

void ZRMonitorBoard::zrSetOnDemand(std::function<void()> aDemand)
{
    std::lock_guard vLock(FLock);
    FDemand = std::move(aDemand);
}

void ZRMonitorBoard::zrAsk()
{
    // Under the lock: the feed clears it under the lock before it goes.
    if (FDemand && !FStopped)
        FDemand();
}

QByteArray ZRMonitorBoard::zrCurrent(std::chrono::milliseconds aTimeout)
{
    std::unique_lock vLock(FLock);
    if (zrStale()) {
        const quint64 vNeeded = FChanges;
        ++FWaiters;
        zrAsk();
        FChanged.wait_for(vLock, aTimeout, [&] { return FStopped || FReadAfter >= vNeeded; });
        --FWaiters;
    }
    return FJson;
}

ZRMonitorBoard::ZRWaited ZRMonitorBoard::zrWait(ZRSeen &aSeen, std::chrono::milliseconds aTimeout,
                                                QByteArray &aJson) const
{
    std::unique_lock vLock(FLock);
    FChanged.wait_for(vLock, aTimeout,
                      [&] { return FStopped || (FVersion != aSeen.Version && FReadAfter >= aSeen.Change); });
    if (FStopped)
        return ZRWaited::wStopped;
    if (FVersion == aSeen.Version || FReadAfter < aSeen.Change)
        return ZRWaited::wHeartbeat;
    aSeen.Version = FVersion;
    aJson = FJson;
    return ZRWaited::wChanged;
}

bool ZRMonitorBoard::zrOpenStream(ZRSeen &aSeen)
{
    std::lock_guard vLock(FLock);
    if (FStopped || FStreams >= cMaxStreams)
        return false;
    ++FStreams;
    // The first list goes out at once when it is current, else as soon as it is read.
    aSeen = ZRSeen{0, FChanges};
    if (zrStale())
        zrAsk();
    return true;
}

void ZRMonitorBoard::zrCloseStream()
{
    std::lock_guard vLock(FLock);
    --FStreams;
}

void ZRMonitorBoard::zrStop()
{
    {
        std::lock_guard vLock(FLock);
        FStopped = true;
    }
    FChanged.notify_all();
}
