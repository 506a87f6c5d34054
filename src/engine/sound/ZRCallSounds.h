#pragma once

#include "engine/sound/ZRPlayAudio.h"
#include "engine/sound/ZRSoundList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The two settings the call sounds follow (GB_CallCancelSound, GI_CallSoundRepeat).
struct ZRSoundSettings
{
    bool GB_CallCancelSound = true;
    int GI_CallSoundRepeat = 1;
};

// Body of the call sound thread: the call's waiting records are replaced by GI_CallSoundRepeat
// records (at least one) at the front, or by none while sounds are off.
void zrQueueCallSound(ZRSoundList &aList, qint64 aCAL_ID, const QString &aBEL_SOUND, const ZRSoundSettings &aSettings);

// A new or repeated call and its bell's sound.
struct ZRCallSound
{
    qint64 CAL_ID = -1;
    QString BEL_SOUND;
};

// The call sound thread of new or repeated calls, queued in their order; the main thread never
// waits for the lock, which the sound loop holds while a sound plays.
void zrStartCallSoundThread(ZRSoundThreads &aThreads, ZRSoundList &aList, const QList<ZRCallSound> &aCalls,
                            const ZRSoundSettings &aSettings);
void zrStartCallSoundThread(ZRSoundThreads &aThreads, ZRSoundList &aList, qint64 aCAL_ID, const QString &aBEL_SOUND,
                            const ZRSoundSettings &aSettings);

// The bell of a call, as its row gives it.
struct ZRCallBell
{
    QString CAL_BELL_CHIP;
    QString CAL_BELL_KEY16;
};

// The database reads of the bell sounds, kept out of the sound code.
class ZRBellSoundLookup
{
public:
    virtual ~ZRBellSoundLookup() = default;
    // BEL_SOUND of every T_BELL row with this chip and key code.
    virtual QStringList zrBellSounds(const QString &aBEL_CHIP, const QString &aBEL_KEY16) = 0;
    // The bell of a T_DATE_LIST row; std::nullopt when there is no such call.
    virtual std::optional<ZRCallBell> zrCallBell(qint64 aCAL_ID) = 0;
};

// The sound of a completing bell: its BEL_SOUND when exactly one row matches, "canceled.wav"
// for an unregistered cancel key, else nothing; queued at the front without a call.
void routine_PlayBellSound(ZRSoundList &aList, ZRBellSoundLookup &aLookup, const QString &ABellChipID,
                           const QString &ABellKey16);
void routine_PlayBellSound(ZRSoundList &aList, ZRBellSoundLookup &aLookup, qint64 aCAL_ID);
