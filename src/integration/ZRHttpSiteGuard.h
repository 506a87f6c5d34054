#pragma once

#include "integration/ZRAddressList.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Keeps pages of other sites from changing anything through a browser on an allowed address.
// A request that may change something (any method but GET, HEAD and OPTIONS) must carry JSON,
// which a browser sends to another site only after a preflight the station never grants, and
// must not come from a page elsewhere: its Origin must be an address of the allowed list, and
// without an Origin it must not say "Sec-Fetch-Site: cross-site". Devices send no Origin.
class ZRHttpSiteGuard
{
public:
    struct ZRRefusal
    {
        int Status = 403;
        QString Text;
    };

    // aAllowed outlives the guard.
    explicit ZRHttpSiteGuard(const ZRAddressList &aAllowed)
        : FAllowed(aAllowed)
    {
    }

    // Empty when the request may go on. A header the request lacks is given as nullopt.
    std::optional<ZRRefusal> zrJudge(const QByteArray &aMethod, const std::optional<QByteArray> &aOrigin,
                                     const std::optional<QByteArray> &aFetchSite,
                                     const std::optional<QByteArray> &aContentType) const;

private:
    bool zrIsAllowedOrigin(const QByteArray &aOrigin) const;

    const ZRAddressList &FAllowed;
};
