#pragma once

#include "integration/ZRPostThread.h"
#include "integration/ZRRESTClient.h"

#include <functional>
#include <memory>
#include <optional>

// Delivers the rows of T_RESTPOST to the site's endpoint (RestPostURL), oldest first. A row is
// marked "O" once the endpoint answered below 500 (another status than 200 is notified); no
// answer, a time-out or a server error (500 and more) leaves it waiting for the next pass.
class ZRRestPostThread final : public ZRPostThread
{
public:
    // Every post carries "<Branch>-<installation id>-<RTP_ZRID>" in this header, the same on
    // every retry and apart from every other installation's.
    static constexpr const char *cIdempotencyHeader = "Idempotency-Key";

    // Read on every pass, from the thread: the setting as it stands (a whole string).
    using ZRURLSource = std::function<QString()>;

    ZRRestPostThread(const ZRConnectionParams &aParams, ZRURLSource aRestPostURL);
    ~ZRRestPostThread() override;

    // Started only on the station that hosts the database (aCommon: the common connection's
    // parameters); nullptr, and nothing delivered from here, anywhere else.
    static std::unique_ptr<ZRRestPostThread> StartRestPostThread(const ZRConnectionParams &aCommon,
                                                                 ZRURLSource aRestPostURL);

protected:
    ZRPostPass zrDeliverNext(ZRConnection &aConnection) override;

private:
    static QString zrIdempotencyKey(const QString &aInstallationId, const ZRQuery &aRow);
    ZRRESTClient &zrClientFor(const QString &aURL);

    ZRURLSource FRestPostURL;
    // Kept while the URL stays the same, so its connection is reused.
    std::optional<ZRRESTClient> FClient;
};
