#include "integration/VDNRESTClient.h"

VDNRESTClient::VDNRESTClient(const QString &aRootURL)
    : ZRRESTChain(aRootURL)
{
}

VDNRESTClient VDNRESTClient::CreateFirestore(const QString &aStoreRoot, const QString &aProjectId)
{
    return VDNRESTClient(zrFirestoreRoot(aStoreRoot, aProjectId));
}

bool VDNRESTClient::vdnExecute()
{
    QString vError;
    return zrPerform(cTimeout, vError);
}
