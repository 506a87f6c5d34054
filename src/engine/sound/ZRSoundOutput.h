#pragma once

#include <QString>
#include <atomic>

// Where sounds are heard: the sound card, or a recorder in tests. Both calls return when the
// sound has ended, when aCutOff turns true, or at once when it cannot be heard at all.
class ZRSoundOutput
{
public:
    virtual ~ZRSoundOutput() = default;

    virtual void zrPlayWave(const QString &aFileName, const std::atomic_bool &aCutOff) = 0;
    virtual void zrSpeak(const QString &aText, const std::atomic_bool &aCutOff) = 0;
};
