#include "station/ZRQuitHandlers.h"

ZRQuitHandlers::ZRQuitHandlers()
{
    ::sigaction(SIGTERM, nullptr, &FTerm);
    ::sigaction(SIGINT, nullptr, &FInt);
}

void ZRQuitHandlers::zrReinstall() const
{
    ::sigaction(SIGTERM, &FTerm, nullptr);
    ::sigaction(SIGINT, &FInt, nullptr);
}
