#pragma once

#include "engine/receiver/ZRFrames.h"

// The call engine's entry point for decoded key presses.
class ZRBellSink
{
public:
    virtual ~ZRBellSink() = default;

    // Every decoded press, on the main thread, in arrival order. May raise: the receiver link
    // reports the error and goes on with the next frame.
    virtual void oroutine_DoBell(const ZRBellPress &aPress) = 0;
};

// Until a call engine is attached: every press becomes a line of the log "LOG".
class ZRBellLogSink : public ZRBellSink
{
public:
    void oroutine_DoBell(const ZRBellPress &aPress) override;
};
