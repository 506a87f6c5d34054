#pragma once

#include "engine/sound/ZRSoundOutput.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <atomic>
#include <vector>

// The sound card: wave files read with libsndfile and played blocking on the ALSA "default"
// device; speech through ZRSpeech on the system's audio output. Without a device or an engine
// every sound is skipped at once and the first failure is written to the general log.
class ZRAlsaSoundOutput : public ZRSoundOutput
{
public:
    ZRSoundOutcome zrPlayWave(const QString &aFileName, const std::atomic_bool &aCutOff) override;
    ZRSoundOutcome zrSpeak(const QString &aText, const std::atomic_bool &aCutOff) override;

    // Whether the "default" device opens now (for diagnostics and tests).
    static bool zrDeviceOpens();

private:
    ZRSoundOutcome zrWrite(const std::vector<short> &aSamples, int aChannels, int aRate,
                           const std::atomic_bool &aCutOff);
    void zrLogOnce(std::atomic_bool &aLogged, const QString &aText);

    std::atomic_bool FDeviceLogged{false};
    std::atomic_bool FSpeechLogged{false};
    QMutex FBadFilesLock;
    QSet<QString> FBadFiles;
};
