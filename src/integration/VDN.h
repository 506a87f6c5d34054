#pragma once

#include <QByteArray>
#include <QString>

// Small functions shared by the account, configuration and integration code.
class VDN
{
public:
    VDN() = delete;

    static void vdnForceDirectorie(const QString &aPath);
    // Each character drawn uniformly from aCharacters by a cryptographically strong source.
    static QString vdnStringRandom(int aLength, const QString &aCharacters);
    static QString vdnVerifyPassword(const QString &aNewPassword, const QString &aVerifyPassword);
    // Local time as "yymmddhhmmsszzz".
    static QString vdnGUID();
    static QString vdnStringRepeat(const QString &aText, int aCount);
    static QString vdnStringZeroPrifixNumber(const QString &aNumber, int aLength);
    static void vdnCheckStrIsHHMMSS(const QString &aText);
    static void vdnCheckHHMMSSBetween(const QString &aBegin, const QString &aEnd);

    // Base64 of AES-256-CBC/PKCS#7 over the text's bytes in aCodePage. Key (32 characters) and
    // vector (16 characters) are taken in the same code page. A character the code page cannot
    // hold is an error.
    static QString EncrypteAES(const QString &aText, const QString &aKey, const QString &aVector,
                               const QString &aCodePage = QStringLiteral("CP1252"));

    // aText in the bytes of aCodePage (iconv name); raises VDNException for a character it lacks.
    static QByteArray vdnToCodePage(const QString &aText, const QString &aCodePage);
};
