#pragma once

#include "engine/receiver/ZRFrames.h"

#include <QList>

#include <functional>

// The call engine's entry point for decoded key presses.
class ZRBellSink
{
public:
    virtual ~ZRBellSink() = default;

    // Every decoded press, on the main thread, in arrival order. May raise: the receiver link
    // reports the error and goes on with the next frame.
    virtual void oroutine_DoBell(const ZRBellPress &aPress) = 0;

    // A press of a list that raised: its place in the list and the error's message.
    using ZRPressFailed = std::function<void(qsizetype aIndex, const QString &aMessage)>;
    // The presses of one read of the port, in arrival order. Each one's error is reported with
    // its place and the others go on. One after another unless the sink takes them together.
    virtual void oroutine_DoBells(const QList<ZRBellPress> &aPresses, const ZRPressFailed &aFailed);

protected:
    // Runs aWork; its error goes to aFailed with aIndex. False when it raised.
    static bool zrReported(qsizetype aIndex, const ZRPressFailed &aFailed, const std::function<void()> &aWork);
};

// Until a call engine is attached: every press becomes a line of the log "LOG".
class ZRBellLogSink : public ZRBellSink
{
public:
    void oroutine_DoBell(const ZRBellPress &aPress) override;
};
