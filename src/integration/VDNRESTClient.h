#pragma once

#include "integration/ZRRESTClient.h"

// The cloud account's and the cloud upload's REST calls: the shared chain (zrApiURL, ...), a
// longer time-out and no notices; the callers decide on the result and the status code.
class VDNRESTClient : public ZRRESTChain<VDNRESTClient>
{
public:
    static constexpr std::chrono::milliseconds cTimeout{30000};

    explicit VDNRESTClient(const QString &aRootURL);
    // On the cloud document store's documents of a project (see ZRRESTBase::zrFirestoreRoot).
    static VDNRESTClient CreateFirestore(const QString &aStoreRoot, const QString &aProjectId);

    // True when the exchange completed with a status below 500; never notifies.
    bool vdnExecute();
};
