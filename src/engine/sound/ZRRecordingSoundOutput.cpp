#include "engine/sound/ZRRecordingSoundOutput.h"

#include <limits>

#include <QFileInfo>
#include <QThread>

ZRRecordingSoundOutput::ZRRecordingSoundOutput()
{
    FClock.start();
}

ZRSoundOutcome ZRRecordingSoundOutput::zrPlayWave(const QString &aFileName, const std::atomic_bool &aCutOff)
{
    return zrHear(QStringLiteral("play"), QFileInfo(aFileName).fileName(), aCutOff);
}

ZRSoundOutcome ZRRecordingSoundOutput::zrSpeak(const QString &aText, const std::atomic_bool &aCutOff)
{
    return zrHear(QStringLiteral("speak"), aText, aCutOff);
}

void ZRRecordingSoundOutput::zrSetDuration(int aMSecs)
{
    QMutexLocker vLock(&FLock);
    FDuration = aMSecs;
}

void ZRRecordingSoundOutput::zrSetDuration(const QString &aName, int aMSecs)
{
    QMutexLocker vLock(&FLock);
    FDurations.insert(aName, aMSecs);
}

void ZRRecordingSoundOutput::zrSetDeviceMissing(bool aMissing)
{
    QMutexLocker vLock(&FLock);
    FDeviceMissing = aMissing;
}

int ZRRecordingSoundOutput::zrAttempts() const
{
    QMutexLocker vLock(&FLock);
    return FAttempts;
}

QList<ZRHeardSound> ZRRecordingSoundOutput::zrSounds() const
{
    QMutexLocker vLock(&FLock);
    // A copy of its own, made under the lock: a shared one would be copied on its first write
    // outside the lock, while the playing thread writes the end of a sound in place.
    QList<ZRHeardSound> vCopy(FSounds.cbegin(), FSounds.cend());
    return vCopy;
}

QStringList ZRRecordingSoundOutput::zrLines() const
{
    QMutexLocker vLock(&FLock);
    QStringList vLines;
    for (const ZRHeardSound &vSound : FSounds)
        vLines << vSound.FKind + QLatin1Char(' ') + vSound.FName;
    return vLines;
}

int ZRRecordingSoundOutput::zrCount() const
{
    QMutexLocker vLock(&FLock);
    return static_cast<int>(FSounds.size());
}

ZRSoundOutcome ZRRecordingSoundOutput::zrHear(const QString &aKind, const QString &aName,
                                              const std::atomic_bool &aCutOff)
{
    qsizetype vIndex = 0;
    qint64 vEnd = 0;
    {
        QMutexLocker vLock(&FLock);
        ++FAttempts;
        if (FDeviceMissing)
            return ZRSoundOutcome::zrNoDevice;
        const qint64 vStart = FClock.elapsed();
        FSounds.append(ZRHeardSound{aKind, aName, vStart, -1, false});
        vIndex = FSounds.size() - 1;
        const int vDuration = FDurations.value(aName, FDuration);
        vEnd = vDuration < 0 ? std::numeric_limits<qint64>::max() : vStart + vDuration;
    }
    while (!aCutOff.load() && FClock.elapsed() < vEnd)
        QThread::msleep(2);
    QMutexLocker vLock(&FLock);
    FSounds[vIndex].FEndMSecs = FClock.elapsed();
    FSounds[vIndex].FCutOff = aCutOff.load();
    return ZRSoundOutcome::zrDone;
}
