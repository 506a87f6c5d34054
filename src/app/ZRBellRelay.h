#pragma once

#include "engine/ZRBellSink.h"

#include <functional>

// Hands every press to the call engine and then has the view in use read its calls again.
// The engine finds the call a press repeats or completes in the view's list, and the change
// event that refreshes that list arrives only after the commit: a second press in between would
// open the same bell's call twice, or miss the call it should complete.
class ZRBellRelay : public ZRBellSink
{
public:
    ZRBellRelay(ZRBellSink &aEngine, std::function<void()> aRefreshView);

    void oroutine_DoBell(const ZRBellPress &aPress) override;

private:
    ZRBellSink &FEngine;
    std::function<void()> FRefreshView;
};
