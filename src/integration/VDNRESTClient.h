#pragma once

#include "integration/ZRRESTClient.h"

// The cloud account's and the cloud upload's REST calls: a longer time-out and no notices, the
// callers decide on the result and the status code.
class VDNRESTClient : public ZRRESTBase
{
public:
    static constexpr std::chrono::milliseconds cTimeout{30000};

    explicit VDNRESTClient(const QString &aRootURL);
    // On the cloud document store's documents of a project (see ZRRESTBase::zrFirestoreRoot).
    static VDNRESTClient CreateFirestore(const QString &aStoreRoot, const QString &aProjectId);

    VDNRESTClient &vdnApiURL(const QString &aPath);
    VDNRESTClient &vdnRequestMethod(ZRRequestMethod aMethod);
    VDNRESTClient &vdnAddBodyPair(const QString &aKey, const QJsonValue &aValue);
    VDNRESTClient &vdnAddBodyPair(const QString &aKey, const ZRJsonObject &aValue);
    VDNRESTClient &vdnAddBodyPair(const QString &aKey, const QString &aValue);
    VDNRESTClient &vdnAddBodyPair(const QString &aKey, qint64 aValue);
    // Would become an integer silently: pass a QJsonValue.
    VDNRESTClient &vdnAddBodyPair(const QString &aKey, double aValue) = delete;
    VDNRESTClient &vdnAddBodyPair(const QString &aKey, bool aValue) = delete;
    VDNRESTClient &vdnAddBodyJson(const QString &aKey, const QByteArray &aJson);
    VDNRESTClient &vdnAddParam(const QString &aName, const QString &aValue, ZRParamOptions aOptions = {},
                               ZRParamKind aKind = ZRParamKind::HttpHeader);

    // True when the exchange completed with a status below 500; never notifies.
    bool vdnExecute();
};
