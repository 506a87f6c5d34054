#pragma once

#include "common/ZRException.h"

// A settings file that cannot be read or written; the message names the file.
class ZRFileError : public ZRError
{
public:
    enum class ZRAccess { zrRead, zrWrite };

    ZRFileError(ZRAccess aAccess, const QString &aPath, const QString &aReason);
    const QString &path() const noexcept { return FPath; }

private:
    QString FPath;
};
