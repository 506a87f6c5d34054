#include "integration/ZRBcrypt.h"

#include "common/ZRException.h"
#include "integration/ZRSameBytes.h"

#include <crypt.h>

#include <memory>

namespace {

constexpr qsizetype cBcryptLength = 60;

bool zrLooksLikeBcrypt(const QByteArray &aHash)
{
    return aHash.size() == cBcryptLength &&
           (aHash.startsWith("$2a$") || aHash.startsWith("$2b$") || aHash.startsWith("$2y$"));
}

} // namespace

namespace ZRBcrypt {

bool zrVerify(const QByteArray &aPassword, const QByteArray &aHash)
{
    // crypt reads NUL-terminated text: a key with a NUL in it would be cut short.
    if (!zrLooksLikeBcrypt(aHash) || aPassword.contains('\0'))
        return false;
    auto vData = std::make_unique<crypt_data>();
    const char *vComputed = crypt_rn(aPassword.constData(), aHash.constData(), vData.get(), sizeof(crypt_data));
    if (!vComputed)
        return false;
    return zrSameBytes(QByteArray(vComputed), aHash);
}

int zrCost(const QByteArray &aHash)
{
    if (!zrLooksLikeBcrypt(aHash) || aHash.at(6) != '$')
        return -1;
    bool vNumber = false;
    const int vCost = aHash.mid(4, 2).toInt(&vNumber);
    return vNumber ? vCost : -1;
}

QByteArray zrHash(const QByteArray &aPassword, int aCost)
{
    char vSalt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(aCost), nullptr, 0, vSalt, sizeof vSalt))
        throw ZRException(QStringLiteral("bcrypt: no salt for cost %1").arg(aCost));
    auto vData = std::make_unique<crypt_data>();
    const char *vHash = crypt_rn(aPassword.constData(), vSalt, vData.get(), sizeof(crypt_data));
    if (!vHash)
        throw ZRException(QStringLiteral("bcrypt: hashing failed"));
    return QByteArray(vHash);
}

} // namespace ZRBcrypt

ZRAccessKey::ZRAccessKey(const QString &aKey)
    : FKey(aKey.toUtf8())
{
}

bool ZRAccessKey::zrKnown(const QByteArray &aHash) const
{
    QMutexLocker vLock(&FLock);
    bool vFound = false;
    // Every entry is compared, so the time taken does not tell which one matched.
    for (const QByteArray &vVerified : std::as_const(FVerified))
        vFound = zrSameBytes(vVerified, aHash) || vFound;
    return vFound;
}

bool ZRAccessKey::zrAccepts(const QByteArray &aAuthorizationKey) const
{
    if (FKey.isEmpty() || ZRBcrypt::zrCost(aAuthorizationKey) > cMaxCost)
        return false;
    if (zrKnown(aAuthorizationKey))
        return true;
    if (!ZRBcrypt::zrVerify(FKey, aAuthorizationKey))
        return false;
    QMutexLocker vLock(&FLock);
    FVerified.append(aAuthorizationKey);
    while (FVerified.size() > cKept)
        FVerified.removeFirst();
    return true;
}
