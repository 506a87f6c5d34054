#include "engine/sound/ZRAlsaSoundOutput.h"

#include "common/ZRTextLog.h"
#include "engine/sound/ZRSpeech.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>

#include <QFile>
#include <QMutex>
#include <algorithm>
#include <memory>
#include <mutex>

namespace {

const char *const cDevice = "default";
// Short writes so that a cut-off is heard within a few tens of milliseconds.
constexpr int cChunkMSecs = 50;
constexpr unsigned cLatencyUSecs = 200000;

struct ZRPcmClose
{
    void operator()(snd_pcm_t *aPcm) const { snd_pcm_close(aPcm); }
};
using ZRPcm = std::unique_ptr<snd_pcm_t, ZRPcmClose>;

struct ZRSndFileClose
{
    void operator()(SNDFILE *aFile) const { sf_close(aFile); }
};
using ZRSndFile = std::unique_ptr<SNDFILE, ZRSndFileClose>;

void zrQuietAlsa(const char *, int, const char *, int, const char *, ...)
{
    // The station logs device failures itself; ALSA's own lines would only clutter stderr.
}

// Opens without blocking on a busy device, then writes blocking.
int zrOpenPcm(ZRPcm &aPcm)
{
    static std::once_flag vQuiet;
    std::call_once(vQuiet, [] { snd_lib_error_set_handler(zrQuietAlsa); });
    snd_pcm_t *vPcm = nullptr;
    const int vResult = snd_pcm_open(&vPcm, cDevice, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (vResult < 0)
        return vResult;
    aPcm.reset(vPcm);
    return snd_pcm_nonblock(vPcm, 0);
}

} // namespace

ZRSoundOutcome ZRAlsaSoundOutput::zrPlayWave(const QString &aFileName, const std::atomic_bool &aCutOff)
{
    SF_INFO vInfo{};
    ZRSndFile vFile(sf_open(QFile::encodeName(aFileName).constData(), SFM_READ, &vInfo));
    if (!vFile || vInfo.channels <= 0 || vInfo.samplerate <= 0) {
        // The warning comes back every few milliseconds: one line per bad file is enough.
        QMutexLocker vLock(&FBadFilesLock);
        if (!FBadFiles.contains(aFileName)) {
            FBadFiles.insert(aFileName);
            AppendTextLog(QStringLiteral("LOG"), QStringLiteral("Sound file cannot be read: %1: %2")
                                                     .arg(aFileName, QString::fromLocal8Bit(sf_strerror(vFile.get()))));
        }
        return ZRSoundOutcome::zrDone;
    }
    std::vector<short> vSamples(static_cast<size_t>(vInfo.frames) * static_cast<size_t>(vInfo.channels));
    const sf_count_t vFrames = sf_readf_short(vFile.get(), vSamples.data(), vInfo.frames);
    vSamples.resize(static_cast<size_t>(vFrames) * static_cast<size_t>(vInfo.channels));
    return zrWrite(vSamples, vInfo.channels, vInfo.samplerate, aCutOff);
}

ZRSoundOutcome ZRAlsaSoundOutput::zrSpeak(const QString &aText, const std::atomic_bool &aCutOff)
{
    QString vError;
    switch (ZRSpeech::zrSpeak(aText, aCutOff, vError)) {
    case ZRSpeech::ZRResult::zrSpoken:
        FSpeechLogged.store(false);
        return ZRSoundOutcome::zrDone;
    case ZRSpeech::ZRResult::zrNoDevice:
        zrLogOnce(FSpeechLogged, QStringLiteral("Text-to-speech cannot be heard: ") + vError);
        return ZRSoundOutcome::zrNoDevice;
    case ZRSpeech::ZRResult::zrNoEngine:
        break;
    }
    zrLogOnce(FSpeechLogged, QStringLiteral("Text-to-speech cannot start: ") + vError);
    return ZRSoundOutcome::zrDone;
}

bool ZRAlsaSoundOutput::zrDeviceOpens()
{
    ZRPcm vPcm;
    return zrOpenPcm(vPcm) >= 0;
}

ZRSoundOutcome ZRAlsaSoundOutput::zrWrite(const std::vector<short> &aSamples, int aChannels, int aRate,
                                          const std::atomic_bool &aCutOff)
{
    if (aSamples.empty() || aCutOff.load())
        return ZRSoundOutcome::zrDone;
    ZRPcm vPcm;
    int vResult = zrOpenPcm(vPcm);
    if (vResult >= 0)
        vResult = snd_pcm_set_params(vPcm.get(), SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                     static_cast<unsigned>(aChannels), static_cast<unsigned>(aRate), 1, cLatencyUSecs);
    if (vResult < 0) {
        zrLogOnce(FDeviceLogged, QStringLiteral("Sound device \"%1\" cannot be opened: %2")
                                     .arg(QString::fromLatin1(cDevice), QString::fromLocal8Bit(snd_strerror(vResult))));
        return ZRSoundOutcome::zrNoDevice;
    }
    // A device that comes back and goes again is logged again.
    FDeviceLogged.store(false);
    const snd_pcm_uframes_t vChunk = static_cast<snd_pcm_uframes_t>(aRate) * cChunkMSecs / 1000;
    const snd_pcm_uframes_t vTotal = aSamples.size() / static_cast<size_t>(aChannels);
    snd_pcm_uframes_t vDone = 0;
    while (vDone < vTotal) {
        if (aCutOff.load()) {
            snd_pcm_drop(vPcm.get());
            return ZRSoundOutcome::zrDone;
        }
        const snd_pcm_uframes_t vCount = std::min(vChunk, vTotal - vDone);
        snd_pcm_sframes_t vWritten =
            snd_pcm_writei(vPcm.get(), aSamples.data() + vDone * static_cast<size_t>(aChannels), vCount);
        if (vWritten < 0)
            vWritten = snd_pcm_recover(vPcm.get(), static_cast<int>(vWritten), 1);
        if (vWritten < 0) {
            AppendTextLog(QStringLiteral("LOG"),
                          QStringLiteral("Sound cannot be played: %1")
                              .arg(QString::fromLocal8Bit(snd_strerror(static_cast<int>(vWritten)))));
            return ZRSoundOutcome::zrDone;
        }
        vDone += static_cast<snd_pcm_uframes_t>(vWritten);
    }
    snd_pcm_drain(vPcm.get());
    return ZRSoundOutcome::zrDone;
}

void ZRAlsaSoundOutput::zrLogOnce(std::atomic_bool &aLogged, const QString &aText)
{
    if (!aLogged.exchange(true))
        AppendTextLog(QStringLiteral("LOG"), aText);
}
