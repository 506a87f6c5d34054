#pragma once

#include <QReadWriteLock>
#include <QString>

// The cloud account the station is signed in to, as the post queues and the cloud thread read
// it. Filled by the sign-in; every read and write takes the lock, so any thread may read.
class ZRAccount
{
public:
    struct ZRValues
    {
        qint64 ADMIN_USRIDX = -1;
        qint64 OWNER_USRIDX = -1;
        qint64 CUS_IDX = -1;
        qint64 APP_IDX = -1;
        QString Token;
        QString EMail;
        bool LocalMode = true;
        bool SignedIn = false;
    };

    ZRValues zrValues() const;
    void zrSetValues(const ZRValues &aValues);

    bool zrSignedIn() const;
    // The indices a queue row carries: -1 in local mode.
    qint64 zrOwnerUserIndex() const;
    qint64 zrCustomerIndex() const;

private:
    mutable QReadWriteLock FLock;
    ZRValues FValues;
};
