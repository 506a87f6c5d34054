#include "platform/ZRUserSecret.h"

#include "common/ZRException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {
const QString cTag = QStringLiteral("ZRP1:");
constexpr int cKeySize = 32;
constexpr int cNonceSize = 12;
constexpr int cMacSize = 16;

ZRKeyFileKeeper gKeyFile;
std::atomic<ZRSecretKeeper *> gKeeper{&gKeyFile};
QMutex gKeyFileLock;

using ZRCipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

ZRCipher zrNewCipher()
{
    ZRCipher vCipher(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!vCipher)
        throw ZRException(QStringLiteral("Secret protection: no cipher context"));
    return vCipher;
}

const unsigned char *zrBytes(const QByteArray &aBytes)
{
    return reinterpret_cast<const unsigned char *>(aBytes.constData());
}

unsigned char *zrBytes(QByteArray &aBytes)
{
    return reinterpret_cast<unsigned char *>(aBytes.data());
}

QByteArray zrSeal(const QByteArray &aKey, const QByteArray &aClear)
{
    QByteArray vNonce(cNonceSize, '\0');
    if (RAND_bytes(zrBytes(vNonce), cNonceSize) != 1)
        throw ZRException(QStringLiteral("Secret protection: no random source"));
    QByteArray vSealed(aClear.size(), '\0');
    QByteArray vMac(cMacSize, '\0');
    int vLength = 0;
    int vFinal = 0;
    const ZRCipher vCipher = zrNewCipher();
    if (EVP_EncryptInit_ex(vCipher.get(), EVP_aes_256_gcm(), nullptr, zrBytes(aKey), zrBytes(vNonce)) != 1 ||
        EVP_EncryptUpdate(vCipher.get(), zrBytes(vSealed), &vLength, zrBytes(aClear), int(aClear.size())) != 1 ||
        EVP_EncryptFinal_ex(vCipher.get(), zrBytes(vSealed) + vLength, &vFinal) != 1 ||
        EVP_CIPHER_CTX_ctrl(vCipher.get(), EVP_CTRL_GCM_GET_TAG, cMacSize, vMac.data()) != 1)
        throw ZRException(QStringLiteral("Secret protection: encryption failed"));
    return vNonce + vSealed.left(vLength + vFinal) + vMac;
}

// Empty when the text was not sealed under this key or was changed.
std::optional<QByteArray> zrOpen(const QByteArray &aKey, const QByteArray &aSealed)
{
    if (aSealed.size() < cNonceSize + cMacSize)
        return std::nullopt;
    const QByteArray vNonce = aSealed.left(cNonceSize);
    const QByteArray vBody = aSealed.mid(cNonceSize, aSealed.size() - cNonceSize - cMacSize);
    QByteArray vMac = aSealed.right(cMacSize);
    QByteArray vClear(vBody.size(), '\0');
    int vLength = 0;
    int vFinal = 0;
    const ZRCipher vCipher = zrNewCipher();
    if (EVP_DecryptInit_ex(vCipher.get(), EVP_aes_256_gcm(), nullptr, zrBytes(aKey), zrBytes(vNonce)) != 1 ||
        EVP_DecryptUpdate(vCipher.get(), zrBytes(vClear), &vLength, zrBytes(vBody), int(vBody.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(vCipher.get(), EVP_CTRL_GCM_SET_TAG, cMacSize, vMac.data()) != 1 ||
        EVP_DecryptFinal_ex(vCipher.get(), zrBytes(vClear) + vLength, &vFinal) != 1)
        return std::nullopt;
    return vClear.left(vLength + vFinal);
}

QByteArray zrReadKeyFile(const QString &aPath)
{
    QFile vFile(aPath);
    if (!vFile.open(QIODevice::ReadOnly))
        throw ZRException(QStringLiteral("Secret protection: cannot read the key file: ") + vFile.errorString());
    const QByteArray vKey = vFile.readAll();
    if (vKey.size() != cKeySize)
        throw ZRException(QStringLiteral("Secret protection: the key file is damaged"));
    return vKey;
}
} // namespace

QString ZRKeyFileKeeper::zrKeyPath()
{
    const QString vRoot = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(vRoot).filePath(QStringLiteral("SOFTWARE/Microsoft/Windows/VDN.key"));
}

QByteArray ZRKeyFileKeeper::zrKey()
{
    QMutexLocker vLock(&gKeyFileLock);
    const QString vPath = zrKeyPath();
    constexpr QFileDevice::Permissions cOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFileInfo::exists(vPath)) {
        // A key others could read protects nothing from them; take it back.
        if (QFile::permissions(vPath) & ~(cOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
            QFile::setPermissions(vPath, cOwnerOnly);
        return zrReadKeyFile(vPath);
    }
    if (!QDir().mkpath(QFileInfo(vPath).absolutePath()))
        throw ZRException(QStringLiteral("Secret protection: cannot create the key folder"));
    QByteArray vKey(cKeySize, '\0');
    if (RAND_bytes(zrBytes(vKey), cKeySize) != 1)
        throw ZRException(QStringLiteral("Secret protection: no random source"));
    // Owner-only from the first byte; another process that made it first wins.
    QFile vFile(vPath);
    if (!vFile.open(QIODevice::WriteOnly | QIODevice::NewOnly, cOwnerOnly)) {
        if (QFileInfo::exists(vPath))
            return zrReadKeyFile(vPath);
        throw ZRException(QStringLiteral("Secret protection: cannot write the key file: ") + vFile.errorString());
    }
    if (vFile.write(vKey) != cKeySize || !vFile.flush()) {
        vFile.remove();
        throw ZRException(QStringLiteral("Secret protection: cannot write the key file"));
    }
    return vKey;
}

void ZRUserSecret::zrSetKeeper(ZRSecretKeeper *aKeeper)
{
    gKeeper.store(aKeeper ? aKeeper : &gKeyFile);
}

bool ZRUserSecret::zrIsProtected(const QString &aStored)
{
    return aStored.startsWith(cTag);
}

QString ZRUserSecret::zrProtect(const QString &aClearText)
{
    if (aClearText.isEmpty())
        return QString();
    const QByteArray vKey = gKeeper.load()->zrKey();
    if (vKey.size() != cKeySize)
        throw ZRException(QStringLiteral("Secret protection: the key has the wrong size"));
    return cTag + QString::fromLatin1(zrSeal(vKey, aClearText.toUtf8()).toBase64());
}

QString ZRUserSecret::zrUnprotect(const QString &aStored)
{
    if (!zrIsProtected(aStored))
        return aStored;
    try {
        const QByteArray vKey = gKeeper.load()->zrKey();
        const auto vBase64 = QByteArray::fromBase64Encoding(aStored.mid(cTag.size()).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (vKey.size() == cKeySize && vBase64) {
            if (const std::optional<QByteArray> vClear = zrOpen(vKey, *vBase64))
                return QString::fromUtf8(*vClear);
        }
    } catch (const ZRError &) {
        // No key: the value stays as stored, as for any value that cannot be unprotected.
    }
    return aStored;
}
