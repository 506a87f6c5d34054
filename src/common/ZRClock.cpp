#include "common/ZRClock.h"

#include <atomic>

namespace {
ZRClock gSystemClock;
std::atomic<ZRClock *> gClock{&gSystemClock};
}

QDateTime ZRClock::now() const
{
    return QDateTime::currentDateTime();
}

QDateTime ZRClock::zrNow()
{
    return gClock.load()->now();
}

qint64 ZRClock::zrNowMSecs()
{
    return zrNow().toMSecsSinceEpoch();
}

void ZRClock::zrSetInstance(ZRClock *aClock)
{
    gClock.store(aClock ? aClock : &gSystemClock);
}
