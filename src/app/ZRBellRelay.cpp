#include "app/ZRBellRelay.h"

ZRBellRelay::ZRBellRelay(ZRBellSink &aEngine, std::function<void()> aRefreshView)
    : FEngine(aEngine)
    , FRefreshView(std::move(aRefreshView))
{
}

void ZRBellRelay::oroutine_DoBell(const ZRBellPress &aPress)
{
    try {
        FEngine.oroutine_DoBell(aPress);
    } catch (...) {
        FRefreshView();
        throw;
    }
    FRefreshView();
}
