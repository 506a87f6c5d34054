#pragma once

#include "engine/sound/ZRCallSounds.h"

class ZRConnection;

// The bell sounds as the database holds them, on the main thread's connection.
class ZRDatabaseBellSounds : public ZRBellSoundLookup
{
public:
    explicit ZRDatabaseBellSounds(ZRConnection &aConnection);

    QStringList zrBellSounds(const QString &aBEL_CHIP, const QString &aBEL_KEY16) override;
    std::optional<ZRCallBell> zrCallBell(qint64 aCAL_ID) override;

private:
    ZRConnection &FConnection;
};
