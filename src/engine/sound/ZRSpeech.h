#pragma once

#include "engine/sound/ZRSoundOutput.h"

#include <QString>
#include <atomic>

// Text to speech through Qt TextToSpeech, preferring its in-process flite engine, heard on the
// system's default audio output. Runs on the calling sound thread, which needs no event loop of
// its own, and never waits on an engine that does not answer: a missing engine is reported at
// once, one that stays silent is given up after a bound that grows with the text.
class ZRSpeech
{
public:
    enum class ZRResult {
        zrSpoken,   // heard to its end, or cut off
        zrNoEngine, // no engine starts: aError says why
        zrNoDevice  // the engine could not play: aError says why
    };

    // The engine zrSpeak uses, empty when none is installed.
    static QString zrEngine();

    static ZRResult zrSpeak(const QString &aText, const std::atomic_bool &aCutOff, QString &aError,
                            const QString &aEngine = zrEngine());
};
