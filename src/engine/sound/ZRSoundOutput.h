#pragma once

#include <QString>
#include <atomic>

// What became of a sound on an output.
enum class ZRSoundOutcome {
    zrDone,    // heard, cut off, or skipped for a reason of its own (a file that cannot be read)
    zrNoDevice // no sound device opens: nothing can be heard for now
};

// Where sounds are heard: the sound card, or a recorder in tests. Both calls return when the
// sound has ended, when aCutOff turns true, or at once when it cannot be heard at all.
class ZRSoundOutput
{
public:
    virtual ~ZRSoundOutput() = default;

    virtual ZRSoundOutcome zrPlayWave(const QString &aFileName, const std::atomic_bool &aCutOff) = 0;
    virtual ZRSoundOutcome zrSpeak(const QString &aText, const std::atomic_bool &aCutOff) = 0;
};
