#pragma once

#include <QString>

// The per-user store that stands in for HKEY_CURRENT_USER: a key path holds string values.
// The key path names a file below the user's config folder, in QSettings' native format:
// "\SOFTWARE\Microsoft\Windows\VDN" is ~/.config/SOFTWARE/Microsoft/Windows/VDN.conf.
class ZRUserStore
{
public:
    // Whether the key exists; nothing is created.
    static bool zrKeyExists(const QString &aKeyPath);
    // Creates the key when missing; false when it cannot be created (no rights, no space).
    static bool zrCreateKey(const QString &aKeyPath);

    // The value's text; empty when the key or the value is missing.
    static QString zrReadString(const QString &aKeyPath, const QString &aName);
    // Writes into an existing key; false when the key is missing or cannot be written.
    static bool zrWriteString(const QString &aKeyPath, const QString &aName, const QString &aValue);

    // The file that holds the key.
    static QString zrLocation(const QString &aKeyPath);
};
