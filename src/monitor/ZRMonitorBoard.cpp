#include "monitor/ZRMonitorBoard.h"

void ZRMonitorBoard::zrPublish(QByteArray aJson)
{
    {
        std::lock_guard vLock(FLock);
        FJson = std::move(aJson);
        ++FVersion;
    }
    FChanged.notify_all();
}

QByteArray ZRMonitorBoard::zrLatest() const
{
    std::lock_guard vLock(FLock);
    return FJson;
}

ZRMonitorBoard::ZRWaited ZRMonitorBoard::zrWait(quint64 &aSeen, std::chrono::milliseconds aTimeout,
                                                QByteArray &aJson) const
{
    std::unique_lock vLock(FLock);
    FChanged.wait_for(vLock, aTimeout, [&] { return FStopped || FVersion != aSeen; });
    if (FStopped)
        return ZRWaited::wStopped;
    if (FVersion == aSeen)
        return ZRWaited::wHeartbeat;
    aSeen = FVersion;
    aJson = FJson;
    return ZRWaited::wChanged;
}

bool ZRMonitorBoard::zrOpenStream()
{
    std::lock_guard vLock(FLock);
    if (FStopped || FStreams >= cMaxStreams)
        return false;
    ++FStreams;
    return true;
}

void ZRMonitorBoard::zrCloseStream()
{
    std::lock_guard vLock(FLock);
    --FStreams;
}

int ZRMonitorBoard::zrStreams() const
{
    std::lock_guard vLock(FLock);
    return FStreams;
}

void ZRMonitorBoard::zrStop()
{
    {
        std::lock_guard vLock(FLock);
        FStopped = true;
    }
    FChanged.notify_all();
}
