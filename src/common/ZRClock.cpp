#include "common/ZRClock.h"

#include <atomic>

namespace {
ZRClock gSystemClock;
std::atomic<ZRClock *> gClock{&gSystemClock};
} // namespace

QDateTime ZRClock::now() const
{
    return QDateTime::currentDateTime();
}

QDateTime ZRClock::zrNow()
{
    return gClock.load()->now();
}

void ZRClock::zrSetInstance(ZRClock *aClock)
{
    gClock.store(aClock ? aClock : &gSystemClock);
}
