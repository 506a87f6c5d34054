#pragma once

#include <QtGlobal>

// What the station did since the start, counted where it happens and read by the operators'
// metrics. Any thread; the counts only grow.
class ZRCounters
{
public:
    enum class ZRCounter {
        zrReceiverPresses, // press frames from the receiver, handed to the call engine
        zrHttpPresses,     // presses a field device posted, handed to the call engine
        zrCallsOpened,
        zrCallsCompleted,
        zrFramesDropped, // receiver frames that failed their checks
        zrCount
    };

    static void zrAdd(ZRCounter aCounter, qint64 aCount = 1);
    static qint64 zrValue(ZRCounter aCounter);
};
