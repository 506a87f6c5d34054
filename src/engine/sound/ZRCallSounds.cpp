#include "engine/sound/ZRCallSounds.h"

#include <algorithm>

namespace {

const QStringList cCancelKeys = {QStringLiteral("F4"), QStringLiteral("E4"), QStringLiteral("84"), QStringLiteral("24"),
                                 QStringLiteral("34"), QStringLiteral("44"), QStringLiteral("54"), QStringLiteral("64"),
                                 QStringLiteral("74"), QStringLiteral("A4"), QStringLiteral("B4"), QStringLiteral("C4"),
                                 QStringLiteral("D4")};

} // namespace

void zrQueueCallSound(ZRSoundList &aList, qint64 aCAL_ID, const QString &aBEL_SOUND, const ZRSoundSettings &aSettings)
{
    auto vLocked = aList.zrLockList();
    QList<ZRSoundRecord> &vItems = vLocked.items();
    vItems.removeIf([aCAL_ID](const ZRSoundRecord &vRecord) { return vRecord.FCAL_ID == aCAL_ID; });
    if (!aSettings.GB_CallCancelSound)
        return;
    const int vRepeat = std::max(1, aSettings.GI_CallSoundRepeat);
    for (int i = 0; i < vRepeat; ++i)
        vItems.prepend(ZRSoundRecord{aCAL_ID, aBEL_SOUND});
}

void zrStartCallSoundThread(ZRSoundThreads &aThreads, ZRSoundList &aList, const QList<ZRCallSound> &aCalls,
                            const ZRSoundSettings &aSettings)
{
    aThreads.zrStart([&aList, aCalls, aSettings] {
        for (const ZRCallSound &vCall : aCalls)
            zrQueueCallSound(aList, vCall.CAL_ID, vCall.BEL_SOUND, aSettings);
    });
}

void zrStartCallSoundThread(ZRSoundThreads &aThreads, ZRSoundList &aList, qint64 aCAL_ID, const QString &aBEL_SOUND,
                            const ZRSoundSettings &aSettings)
{
    zrStartCallSoundThread(aThreads, aList, QList<ZRCallSound>{{aCAL_ID, aBEL_SOUND}}, aSettings);
}

void routine_PlayBellSound(ZRSoundList &aList, ZRBellSoundLookup &aLookup, const QString &ABellChipID,
                           const QString &ABellKey16)
{
    const QStringList vSounds = aLookup.zrBellSounds(ABellChipID, ABellKey16);
    if (vSounds.size() == 1)
        aList.zrInsertFront(ZRSoundRecord{-1, vSounds.first()});
    else if (vSounds.isEmpty() && cCancelKeys.contains(ABellKey16))
        aList.zrInsertFront(ZRSoundRecord{-1, QStringLiteral("canceled.wav")});
}

void routine_PlayBellSound(ZRSoundList &aList, ZRBellSoundLookup &aLookup, qint64 aCAL_ID)
{
    const std::optional<ZRCallBell> vBell = aLookup.zrCallBell(aCAL_ID);
    if (vBell)
        routine_PlayBellSound(aList, aLookup, vBell->CAL_BELL_CHIP, vBell->CAL_BELL_KEY16);
}
