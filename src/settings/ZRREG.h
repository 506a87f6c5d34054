#pragma once

#include <QString>

// String values of the current user's store (see platform/ZRUserStore.h) under one key path.
class ZRREG
{
public:
    // The key path the station keeps all its per-user values under.
    static const QString cVDNRegPath;

    // Creates the key when missing; a key that cannot be written is skipped silently.
    static void zrSetString(const QString &aKey, const QString &aValue, const QString &aRegPath);

    // The value as stored. A missing or blank value is replaced by a non-empty aDefault, which
    // is written too; a missing key is created holding aDefault, even an empty one.
    static QString zrGetString(const QString &aKey, const QString &aDefault, const QString &aRegPath);
};
