#include "engine/sound/ZRSoundList.h"

void ZRSoundList::zrInsertFront(const ZRSoundRecord &aRecord)
{
    zrLockList().items().prepend(aRecord);
}

void ZRSoundList::zrDeleteCall(qint64 aCAL_ID)
{
    zrLockList().items().removeIf([aCAL_ID](const ZRSoundRecord &vRecord) { return vRecord.FCAL_ID == aCAL_ID; });
}

void ZRSoundList::zrClear()
{
    zrLockList().items().clear();
}

QList<ZRSoundRecord> ZRSoundList::zrRecords()
{
    return zrLockList().items();
}

ZRSoundList &zrSoundList()
{
    static ZRSoundList vList;
    return vList;
}
