#pragma once

#include "engine/sound/ZRSoundOutput.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>

// What a recording output heard: "play" with the wave file's name, or "speak" with the text,
// and when, in milliseconds since the output was made.
struct ZRHeardSound
{
    QString FKind;
    QString FName;
    qint64 FStartMSecs = 0;
    qint64 FEndMSecs = -1; // -1 while it still plays
    bool FCutOff = false;
};

// An output for machines without a sound card and for tests: records every sound and lets
// it take a chosen time, so that order and overlap can be seen.
class ZRRecordingSoundOutput : public ZRSoundOutput
{
public:
    ZRRecordingSoundOutput();

    ZRSoundOutcome zrPlayWave(const QString &aFileName, const std::atomic_bool &aCutOff) override;
    ZRSoundOutcome zrSpeak(const QString &aText, const std::atomic_bool &aCutOff) override;

    // While set, every sound finds no device: nothing is heard, only the attempt is counted.
    void zrSetDeviceMissing(bool aMissing);
    int zrAttempts() const;

    // How long each sound lasts, -1 until it is cut off; a name (file name or text) of its own wins.
    void zrSetDuration(int aMSecs);
    void zrSetDuration(const QString &aName, int aMSecs);

    QList<ZRHeardSound> zrSounds() const;
    // "play call.wav", "speak Room", in the order they started.
    QStringList zrLines() const;
    int zrCount() const;

private:
    ZRSoundOutcome zrHear(const QString &aKind, const QString &aName, const std::atomic_bool &aCutOff);

    mutable QMutex FLock;
    QElapsedTimer FClock;
    int FDuration = 0;
    QHash<QString, int> FDurations;
    QList<ZRHeardSound> FSounds;
    bool FDeviceMissing = false;
    int FAttempts = 0;
};
