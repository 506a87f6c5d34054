#pragma once

#include "engine/calls/ZRAccount.h"
#include "integration/VDNRESTClient.h"
#include "integration/ZRPostThread.h"

#include <QJsonObject>

#include <memory>

// Uploads the call rows of T_CLOUDPOST to the account's cloud service, one request per call row
// in the order of the queue row's array. The queue row is marked "O" only once every one of its
// call rows was accepted (200); anything else leaves it waiting, and the next pass sends all its
// call rows again. No notices: the cloud is not the operator's concern.
class ZRCloudPostThread final : public ZRPostThread
{
public:
    static constexpr const char *cUploadPath = "/api/v1/auth/zavd/upload/call";

    // aAccount: the signed-in account, fixed for the process lifetime.
    ZRCloudPostThread(const ZRConnectionParams &aParams, const QString &aCloudRoot,
                      const ZRAccount::ZRValues &aAccount);
    ~ZRCloudPostThread() override;

    // Started only when signed in to the cloud (not local mode), with a cloud root, on the station
    // that hosts the database (aCommon: the common connection's parameters); else nullptr.
    static std::unique_ptr<ZRCloudPostThread> StartCloudPostThread(const ZRConnectionParams &aCommon,
                                                                   const QString &aCloudRoot,
                                                                   const ZRAccount::ZRValues &aAccount);

    // The "RequestData" of the upload of one call row of a queue row whose action is aAction.
    static ZRJsonObject zrRequestData(const ZRAccount::ZRValues &aAccount, const QString &aAction,
                                      const QJsonObject &aCall);

protected:
    ZRPostPass zrDeliverNext(ZRConnection &aConnection) override;

private:
    ZRAccount::ZRValues FAccount;
    VDNRESTClient FClient; // kept, so its connection is reused
};
