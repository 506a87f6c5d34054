#include "integration/VDN.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTime>

#include <openssl/evp.h>

#include <cerrno>
#include <iconv.h>
#include <memory>

void VDN::vdnForceDirectorie(const QString &aPath)
{
    if (!QDir().mkpath(aPath))
        throw VDNException(QStringLiteral("Cannot create folder '%1'").arg(aPath));
}

QString VDN::vdnStringRandom(int aLength, const QString &aCharacters)
{
    if (aLength > 0 && aCharacters.isEmpty())
        throw VDNException(QStringLiteral("Empty character set"));
    QString vResult;
    vResult.reserve(qMax(aLength, 0));
    auto *vSource = QRandomGenerator::system();
    for (int i = 0; i < aLength; ++i)
        vResult += aCharacters.at(static_cast<qsizetype>(vSource->bounded(static_cast<quint32>(aCharacters.size()))));
    return vResult;
}

QString VDN::vdnVerifyPassword(const QString &aNewPassword, const QString &aVerifyPassword)
{
    const QString vNew = aNewPassword.trimmed();
    const QString vVerify = aVerifyPassword.trimmed();
    if (vNew.size() < 8 || vVerify.size() < 8)
        return QStringLiteral("password length must longer than 8");
    if (vNew != vVerify)
        return QStringLiteral("verify password failed");
    return QString();
}

QString VDN::vdnGUID()
{
    return ZRClock::zrNow().toString(QStringLiteral("yyMMddHHmmsszzz"));
}

QString VDN::vdnStringRepeat(const QString &aText, int aCount)
{
    return aText.repeated(qMax(aCount, 1));
}

QString VDN::vdnStringZeroPrifixNumber(const QString &aNumber, int aLength)
{
    const QString vPadded = QString(20, QLatin1Char('0')) + aNumber;
    return vPadded.right(qMax(aLength, 0));
}

void VDN::vdnCheckStrIsHHMMSS(const QString &aText)
{
    if (aText.size() != 8 || !QTime::fromString(aText, QStringLiteral("HH:mm:ss")).isValid())
        throw VDNException(QStringLiteral("'%1' is not a valid time").arg(aText));
}

void VDN::vdnCheckHHMMSSBetween(const QString &aBegin, const QString &aEnd)
{
    vdnCheckStrIsHHMMSS(aBegin);
    vdnCheckStrIsHHMMSS(aEnd);
    if (aBegin > aEnd)
        throw VDNException(QStringLiteral("'%1' is bigger than '%2'").arg(aBegin, aEnd));
}

QByteArray VDN::vdnToCodePage(const QString &aText, const QString &aCodePage)
{
    const QByteArray vCodePage = aCodePage.toLatin1();
    iconv_t vConverter = iconv_open(vCodePage.constData(), "UTF-8");
    if (vConverter == reinterpret_cast<iconv_t>(-1))
        throw VDNException(QStringLiteral("Unknown code page '%1'").arg(aCodePage));
    std::unique_ptr<void, int (*)(iconv_t)> vGuard(vConverter, iconv_close);

    QByteArray vInput = aText.toUtf8();
    QByteArray vOutput(vInput.size() * 4 + 4, '\0');
    char *vIn = vInput.data();
    size_t vInLeft = static_cast<size_t>(vInput.size());
    char *vOut = vOutput.data();
    size_t vOutLeft = static_cast<size_t>(vOutput.size());
    if (iconv(vConverter, &vIn, &vInLeft, &vOut, &vOutLeft) == static_cast<size_t>(-1)) {
        const int vOffset = static_cast<int>(vIn - vInput.data());
        throw VDNException(
            QStringLiteral("The text cannot be written in code page %1 (at byte %2)").arg(aCodePage).arg(vOffset));
    }
    vOutput.truncate(static_cast<int>(vOutput.size() - static_cast<qsizetype>(vOutLeft)));
    return vOutput;
}

QString VDN::EncrypteAES(const QString &aText, const QString &aKey, const QString &aVector, const QString &aCodePage)
{
    const QByteArray vKey = vdnToCodePage(aKey, aCodePage);
    const QByteArray vVector = vdnToCodePage(aVector, aCodePage);
    if (vKey.size() != 32)
        throw VDNException(QStringLiteral("The AES key must be 32 characters"));
    if (vVector.size() != 16)
        throw VDNException(QStringLiteral("The AES vector must be 16 characters"));
    const QByteArray vPlain = vdnToCodePage(aText, aCodePage);

    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX *)> vContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray vCipher(vPlain.size() + 16, '\0');
    int vLength = 0;
    int vFinal = 0;
    const auto *vKeyBytes = reinterpret_cast<const unsigned char *>(vKey.constData());
    const auto *vIvBytes = reinterpret_cast<const unsigned char *>(vVector.constData());
    auto *vOut = reinterpret_cast<unsigned char *>(vCipher.data());
    if (!vContext || EVP_EncryptInit_ex(vContext.get(), EVP_aes_256_cbc(), nullptr, vKeyBytes, vIvBytes) != 1 ||
        EVP_EncryptUpdate(vContext.get(), vOut, &vLength, reinterpret_cast<const unsigned char *>(vPlain.constData()),
                          static_cast<int>(vPlain.size())) != 1 ||
        EVP_EncryptFinal_ex(vContext.get(), vOut + vLength, &vFinal) != 1)
        throw VDNException(QStringLiteral("AES encryption failed"));
    vCipher.truncate(vLength + vFinal);
    return QString::fromLatin1(vCipher.toBase64());
}
