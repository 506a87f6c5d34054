#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

// bcrypt ("$2a$", "$2b$", "$2y$") through the system's crypt library.
namespace ZRBcrypt {

// True when aHash is a bcrypt hash of aPassword; anything that is not such a hash is false.
// The computed hash is compared in constant time.
bool zrVerify(const QByteArray &aPassword, const QByteArray &aHash);

// The cost of a bcrypt hash (the 2^cost rounds it stands for), -1 when aHash is no such hash.
int zrCost(const QByteArray &aHash);

// A fresh "$2b$" hash of aPassword with 2^aCost rounds (4 to 31); raises ZRException when the
// crypt library refuses.
QByteArray zrHash(const QByteArray &aPassword, int aCost = 10);

} // namespace ZRBcrypt

// The shared access key of the installation as the HTTP server checks it: the header
// AuthorizationKey must be a bcrypt hash of the key. No key configured accepts nothing.
// A device sends the same hash with every request, so the few hashes verified last are kept
// and recognised (in constant time) without paying for bcrypt again. The sender chooses the
// cost, so a hash above cMaxCost is refused before any hashing: a cost of 31 would hold a
// request thread for hours. Safe from any thread.
class ZRAccessKey
{
public:
    // The bcrypt libraries of phones and gateways hash at 10 by default, a few at 12.
    static constexpr int cMaxCost = 12;

    explicit ZRAccessKey(const QString &aKey = QString());
    ZRAccessKey(const ZRAccessKey &) = delete;
    ZRAccessKey &operator=(const ZRAccessKey &) = delete;

    bool zrAccepts(const QByteArray &aAuthorizationKey) const;

private:
    static constexpr int cKept = 256;

    bool zrKnown(const QByteArray &aHash) const;

    QByteArray FKey;
    mutable QMutex FLock;
    mutable QList<QByteArray> FVerified; // newest last
};
