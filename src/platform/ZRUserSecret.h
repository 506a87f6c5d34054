#pragma once

#include <QByteArray>
#include <QString>

// Where the key that protects the current user's secrets comes from: the desktop's keyring
// where one runs, else a key file that only this user can read.
class ZRSecretKeeper
{
public:
    virtual ~ZRSecretKeeper() = default;
    // The 32-byte key, made and kept on first use; raises ZRException when it cannot be had.
    virtual QByteArray zrKey() = 0;
};

// A random key in an owner-only file in the user's config folder, beside the per-user store.
class ZRKeyFileKeeper : public ZRSecretKeeper
{
public:
    QByteArray zrKey() override;
    static QString zrKeyPath();
};

// Protects a secret of the current user (the stored login password) so that the per-user store
// never holds its clear text: AES-256-GCM under the keeper's key, stored as a tagged Base64 text.
class ZRUserSecret
{
public:
    ZRUserSecret() = delete;

    // The text to store for aClearText ('' stays ''); raises ZRException when no key can be had,
    // so that the caller never falls back to the clear text.
    static QString zrProtect(const QString &aClearText);
    // The clear text of a stored value. A value that is not protected, or that cannot be
    // unprotected (another user's key, a lost key file), is taken as it is.
    static QString zrUnprotect(const QString &aStored);
    static bool zrIsProtected(const QString &aStored);

    // The keeper in use (the key file until another is installed); not owned, nullptr restores.
    static void zrSetKeeper(ZRSecretKeeper *aKeeper);
};
