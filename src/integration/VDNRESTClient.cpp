#include "integration/VDNRESTClient.h"

VDNRESTClient::VDNRESTClient(const QString &aRootURL)
    : ZRRESTBase(aRootURL)
{
}

VDNRESTClient VDNRESTClient::CreateFirestore(const QString &aStoreRoot, const QString &aProjectId)
{
    return VDNRESTClient(zrFirestoreRoot(aStoreRoot, aProjectId));
}

VDNRESTClient &VDNRESTClient::vdnApiURL(const QString &aPath)
{
    zrSetApiURL(aPath);
    return *this;
}

VDNRESTClient &VDNRESTClient::vdnRequestMethod(ZRRequestMethod aMethod)
{
    zrSetMethod(aMethod);
    return *this;
}

VDNRESTClient &VDNRESTClient::vdnAddBodyPair(const QString &aKey, const QJsonValue &aValue)
{
    zrBody().zrAdd(aKey, aValue);
    return *this;
}

VDNRESTClient &VDNRESTClient::vdnAddBodyPair(const QString &aKey, const ZRJsonObject &aValue)
{
    zrBody().zrAdd(aKey, aValue);
    return *this;
}

VDNRESTClient &VDNRESTClient::vdnAddBodyPair(const QString &aKey, const QString &aValue)
{
    zrBody().zrAdd(aKey, QJsonValue(aValue));
    return *this;
}

VDNRESTClient &VDNRESTClient::vdnAddBodyPair(const QString &aKey, qint64 aValue)
{
    zrBody().zrAdd(aKey, QJsonValue(aValue));
    return *this;
}

VDNRESTClient &VDNRESTClient::vdnAddBodyJson(const QString &aKey, const QByteArray &aJson)
{
    zrBody().zrAddJson(aKey, aJson);
    return *this;
}

VDNRESTClient &VDNRESTClient::vdnAddParam(const QString &aName, const QString &aValue, ZRParamOptions aOptions,
                                          ZRParamKind aKind)
{
    zrSetParam(aName, aValue, aOptions, aKind);
    return *this;
}

bool VDNRESTClient::vdnExecute()
{
    QString vError;
    return zrPerform(cTimeout, vError);
}
