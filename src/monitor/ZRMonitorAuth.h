#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Who may look at the web monitor: whoever presents the installation's MonitorKey once gets a
// session cookie, signed with that key, so that the key does not stay in the address bar or in
// the browser's history. A new key ends every session.
class ZRMonitorAuth
{
public:
    static constexpr const char *cCookieName = "station_monitor";
    static constexpr qint64 cSessionSeconds = 7 * 24 * 3600;

    explicit ZRMonitorAuth(QString aKey);

    bool zrIsOn() const { return !FKey.isEmpty(); }
    // Compared in constant time.
    bool zrIsKey(const QString &aKey) const;
    // The cookie's value for a session that ends cSessionSeconds after aNow: "expiry.signature".
    QByteArray zrSessionValue(const QDateTime &aNow) const;
    // The whole Set-Cookie header value for that session.
    QByteArray zrSetCookie(const QDateTime &aNow) const;
    // Is a Cookie header's session of ours and not expired at aNow?
    bool zrHasSession(const QByteArray &aCookieHeader, const QDateTime &aNow) const;

private:
    QByteArray zrSignature(const QByteArray &aExpiry) const;

    QString FKey;
};
