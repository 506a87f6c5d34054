#pragma once

#include "engine/sound/ZRSoundPlayer.h"

#include <QDateTime>

// The overdue warning of the sound loop: "warning.wav" of the sound folder, started
// asynchronously without cutting off what plays. When the file is missing its name is spoken
// as any sound name is, but the file is looked for again and the name spoken only every
// cRetrySecs on the station clock, and the first miss is written to the general log.
class ZRWarningSound
{
public:
    static constexpr int cRetrySecs = 5;

    // One round of the loop with the warning flag set.
    void zrPlay(ZRSoundPlayer &aPlayer);

private:
    QDateTime FRetryAt;
    bool FMissingLogged = false;
};
