#include "monitor/ZRMonitorAuth.h"

#include "integration/ZRSameBytes.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>

ZRMonitorAuth::ZRMonitorAuth(QString aKey)
    : FKey(std::move(aKey))
{
}

bool ZRMonitorAuth::zrIsKey(const QString &aKey) const
{
    if (!zrIsOn())
        return false;
    // Hashes of equal length, so neither the key's length nor its bytes leak through timing.
    const auto vHash = [](const QString &aText) {
        return QCryptographicHash::hash(aText.toUtf8(), QCryptographicHash::Sha256);
    };
    return zrSameBytes(vHash(aKey), vHash(FKey));
}

QByteArray ZRMonitorAuth::zrSignature(const QByteArray &aExpiry) const
{
    return QMessageAuthenticationCode::hash(QByteArrayLiteral("monitor-session:") + aExpiry, FKey.toUtf8(),
                                            QCryptographicHash::Sha256)
        .toHex();
}

QByteArray ZRMonitorAuth::zrSessionValue(const QDateTime &aNow) const
{
    const QByteArray vExpiry = QByteArray::number(aNow.toSecsSinceEpoch() + cSessionSeconds);
    return vExpiry + '.' + zrSignature(vExpiry);
}

QByteArray ZRMonitorAuth::zrSetCookie(const QDateTime &aNow) const
{
    return QByteArray(cCookieName) + '=' + zrSessionValue(aNow) +
           "; Path=/monitor; Max-Age=" + QByteArray::number(cSessionSeconds) + "; HttpOnly; SameSite=Strict";
}

bool ZRMonitorAuth::zrHasSession(const QByteArray &aCookieHeader, const QDateTime &aNow) const
{
    if (!zrIsOn())
        return false;
    const QByteArray vPrefix = QByteArray(cCookieName) + '=';
    for (QByteArray vPart : aCookieHeader.split(';')) {
        vPart = vPart.trimmed();
        if (!vPart.startsWith(vPrefix))
            continue;
        const QByteArray vValue = vPart.mid(vPrefix.size());
        const qsizetype vDot = vValue.indexOf('.');
        if (vDot <= 0)
            continue;
        const QByteArray vExpiry = vValue.left(vDot);
        bool vNumber = false;
        const qint64 vSeconds = vExpiry.toLongLong(&vNumber);
        if (vNumber && vSeconds > aNow.toSecsSinceEpoch() && zrSameBytes(vValue.mid(vDot + 1), zrSignature(vExpiry)))
            return true;
    }
    return false;
}
