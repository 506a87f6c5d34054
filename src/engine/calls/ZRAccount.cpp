#include "engine/calls/ZRAccount.h"

ZRAccount::ZRValues ZRAccount::zrValues() const
{
    QReadLocker vLock(&FLock);
    return FValues;
}

void ZRAccount::zrSetValues(const ZRValues &aValues)
{
    QWriteLocker vLock(&FLock);
    FValues = aValues;
}

bool ZRAccount::zrSignedIn() const
{
    QReadLocker vLock(&FLock);
    return FValues.SignedIn;
}

qint64 ZRAccount::zrOwnerUserIndex() const
{
    QReadLocker vLock(&FLock);
    return FValues.LocalMode ? -1 : FValues.OWNER_USRIDX;
}

qint64 ZRAccount::zrCustomerIndex() const
{
    QReadLocker vLock(&FLock);
    return FValues.LocalMode ? -1 : FValues.CUS_IDX;
}
