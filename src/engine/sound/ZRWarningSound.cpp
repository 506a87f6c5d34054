#include "engine/sound/ZRWarningSound.h"

#include "common/ZRClock.h"
#include "common/ZRTextLog.h"
#include "engine/sound/ZRPlayAudio.h"

namespace {
const QString cWarning = QStringLiteral("warning.wav");
constexpr int cFlags = ZRSoundPlayer::cSndAsync | ZRSoundPlayer::cSndNoStop;
} // namespace

void ZRWarningSound::zrPlay(ZRSoundPlayer &aPlayer)
{
    const QDateTime vNow = ZRClock::zrNow();
    if (FRetryAt.isValid() && vNow < FRetryAt)
        return;
    const QString vPath = zrSoundFilePath(zrSoundFolder(), cWarning);
    if (!vPath.isEmpty()) {
        FRetryAt = QDateTime();
        FMissingLogged = false;
        aPlayer.zrPlayWave(vPath, cFlags);
        return;
    }
    if (!FMissingLogged) {
        FMissingLogged = true;
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("Sound file not found: ") + cWarning);
    }
    FRetryAt = vNow.addSecs(cRetrySecs);
    aPlayer.zrSpeak(cWarning, cFlags);
}
