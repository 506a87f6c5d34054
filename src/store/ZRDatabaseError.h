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

private:
    long FCode;
};
