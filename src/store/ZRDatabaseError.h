#pragma once

#include "common/ZRException.h"

#include <QString>

// A failure reported by the database server or the client library, with the server's message
// and its primary error code (0 when there is none).
class ZRDatabaseError : public ZRError
{
public:
    ZRDatabaseError(const QString &aMessage, long aCode)
        : ZRError(aMessage)
        , FCode(aCode)
    {
    }
    long zrCode() const noexcept { return FCode; }

    // The server refused a write because another transaction changed or holds the same row
    // ("update conflicts with concurrent update", a lock conflict or its time-out).
    bool zrIsUpdateConflict() const noexcept
    {
        switch (FCode) {
        case 335544336: // isc_deadlock, the primary code of an update conflict
        case 335544451: // isc_update_conflict
        case 335544345: // isc_lock_conflict
        case 335544510: // isc_lock_timeout
            return true;
        default:
            return false;
        }
    }

private:
    long FCode;
};
