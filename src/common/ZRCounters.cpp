#include "common/ZRCounters.h"

#include <array>
#include <atomic>

namespace {

std::array<std::atomic<qint64>, static_cast<size_t>(ZRCounters::ZRCounter::zrCount)> gCounts{};

} // namespace

void ZRCounters::zrAdd(ZRCounter aCounter, qint64 aCount)
{
    gCounts[static_cast<size_t>(aCounter)].fetch_add(aCount, std::memory_order_relaxed);
}

qint64 ZRCounters::zrValue(ZRCounter aCounter)
{
    return gCounts[static_cast<size_t>(aCounter)].load(std::memory_order_relaxed);
}
