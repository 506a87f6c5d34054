#include "engine/calls/ZRCallEngine.h"

ZRCallEngine::ZRCallEngine(ZRConnection &aConnection, ZRCallSettingsSource aSettings, const ZRAccount &aAccount,
                           ZRSoundList &aSounds, ZRSoundPlayer &aPlayer)
    : FContext(aConnection, std::move(aSettings), aAccount, aSounds, aPlayer)
    , FCompletion(FContext)
    , FLifeCycle(FContext, FCompletion)
    , FRemind(aConnection)
    , FProgress(aConnection, FContext.zrSettingsSource(), FRemind)
{
}
