#include "integration/ZRHttpSiteGuard.h"

#include "common/ZRException.h"

#include <QHostAddress>
#include <QUrl>

std::optional<ZRHttpSiteGuard::ZRRefusal> ZRHttpSiteGuard::zrJudge(const QByteArray &aMethod,
                                                                   const std::optional<QByteArray> &aOrigin,
                                                                   const std::optional<QByteArray> &aFetchSite,
                                                                   const std::optional<QByteArray> &aContentType) const
{
    if (aMethod == "GET" || aMethod == "HEAD" || aMethod == "OPTIONS")
        return std::nullopt;
    const bool vCrossSite = aOrigin
                                ? !zrIsAllowedOrigin(*aOrigin)
                                : aFetchSite && aFetchSite->trimmed().compare("cross-site", Qt::CaseInsensitive) == 0;
    if (vCrossSite)
        return ZRRefusal{403, ZRException(QStringLiteral("Request from another site refused")).message()};
    const QByteArray vType = aContentType ? aContentType->split(';').first().trimmed().toLower() : QByteArray();
    if (vType != "application/json")
        return ZRRefusal{415, ZRException(QStringLiteral("Content-Type must be application/json")).message()};
    return std::nullopt;
}

bool ZRHttpSiteGuard::zrIsAllowedOrigin(const QByteArray &aOrigin) const
{
    // A page served by an allowed address may act as the address itself would; a name is never
    // trusted, since anyone's name can point at an allowed address.
    const QUrl vOrigin(QString::fromLatin1(aOrigin.trimmed()), QUrl::StrictMode);
    if (!vOrigin.isValid() || (vOrigin.scheme() != QLatin1String("http") && vOrigin.scheme() != QLatin1String("https")))
        return false;
    const QHostAddress vHost(vOrigin.host());
    return !vHost.isNull() && FAllowed.zrContains(vHost);
}
