#pragma once

#include "engine/sound/ZRSoundRecord.h"

#include <QList>
#include <mutex>

// The queue of sounds waiting to be played, shared by the call engine, the short sound threads
// and the sound loop; index 0 is the front. Every access goes through the lock.
class ZRSoundList
{
public:
    // The records, reachable only while the lock is held.
    class ZRLocked
    {
    public:
        QList<ZRSoundRecord> &items() { return FOwner->FItems; }

    private:
        friend class ZRSoundList;
        explicit ZRLocked(ZRSoundList &aOwner)
            : FOwner(&aOwner)
            , FGuard(aOwner.FLock)
        {
        }
        ZRSoundList *FOwner;
        std::unique_lock<std::mutex> FGuard;
    };

    ZRSoundList() = default;
    ZRSoundList(const ZRSoundList &) = delete;
    ZRSoundList &operator=(const ZRSoundList &) = delete;

    ZRLocked zrLockList() { return ZRLocked(*this); }

    void zrInsertFront(const ZRSoundRecord &aRecord);
    // A completed or repeated call's waiting records go.
    void zrDeleteCall(qint64 aCAL_ID);
    void zrClear();
    QList<ZRSoundRecord> zrRecords();

private:
    std::mutex FLock;
    QList<ZRSoundRecord> FItems;
};

// The one list of the process.
ZRSoundList &zrSoundList();
