#pragma once

#include "common/ZRStringList.h"
#include "engine/receiver/ZRFrames.h"
#include "integration/ZRAddressList.h"
#include "integration/ZRBcrypt.h"
#include "integration/ZRHttpLog.h"
#include "store/ZRConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ZRRESTClient;

// One request as the web module sees it, whatever carried it.
struct ZRWebRequest
{
    QByteArray Method; // upper case, as sent
    QString Path;      // without the query
    std::optional<QByteArray> AuthorizationKey;
    QByteArray Body;
    QString RemoteAddress; // the peer's address as the socket saw it
};

struct ZRWebResponse
{
    int Status = 200;
    QByteArray ContentType;
    QByteArray Body;
};

// What every instance of the web module shares: filled in before the server starts and only
// read afterwards, from every request thread at once.
struct ZRWebModuleSetup
{
    std::unique_ptr<ZRAccessKey> AccessKey = std::make_unique<ZRAccessKey>();
    // Where bell presses are taken from; empty: from nowhere.
    ZRAddressList DeviceAddresses;
    // Lines about refused requests: one per sender and kind a minute.
    std::unique_ptr<ZRLogThrottle> Refusals = std::make_unique<ZRLogThrottle>();
    // Empty root or project: calls are not mirrored to the document store.
    QString DocumentStoreRoot;
    QString DocumentStoreProject;
    ZRConnectionParams Connection;
    // Key number to key code (zrBuildKeyList).
    ZRStringList KeyList;
    // Hands a bell press to the call engine and returns once it was taken; may raise. Unset:
    // presses are only traced.
    std::function<void(const ZRBellPress &)> DoBell;

    bool zrMirrors() const;
};

// The station's web actions, matched by method and path:
//   "/receive", "/receive_cancel", "/complete"  a call action (PATCH, AuthorizationKey required)
//   POST to any other path                      a bell press from a field device (403 unless
//                                               it comes from DeviceAddresses)
//   anything else                               the fixed HTML test page
// One instance per request thread: it owns that thread's database connection (attached at the
// first call action) and its document store client. Usable without any socket.
class ZRWebModuleCommon
{
public:
    static constexpr qsizetype cMaxBody = 64 * 1024;
    static inline const QByteArray cJsonType = QByteArrayLiteral("application/json; charset=utf-8");

    // aSetup outlives the module.
    explicit ZRWebModuleCommon(const ZRWebModuleSetup &aSetup);
    ~ZRWebModuleCommon();
    ZRWebModuleCommon(const ZRWebModuleCommon &) = delete;
    ZRWebModuleCommon &operator=(const ZRWebModuleCommon &) = delete;

    ZRWebResponse zrHandle(const ZRWebRequest &aRequest);

    // {"result": aText} with status 400, the answer to every failed request.
    static ZRWebResponse zrFailure(const QString &aText, int aStatus = 400);
    static QString zrBodyTooLarge();

private:
    struct ZRCallAction;
    struct ZRCallRequest;

    static const QList<ZRCallAction> &zrCallActions();

    ZRWebResponse zrCallAction(const ZRCallAction &aAction, const ZRWebRequest &aRequest);
    ZRCallRequest zrReadCallRequest(const ZRCallAction &aAction, const QByteArray &aBody) const;
    // The update in a transaction of its own, committed before the mirror goes out; raises when
    // the call is unknown or not in a state the action applies to.
    void zrChangeCall(const ZRCallAction &aAction, const ZRCallRequest &aCall);
    // True when the call was in a state the action applies to and is written.
    bool zrUpdateCall(const ZRCallAction &aAction, const ZRCallRequest &aCall);
    void zrMirrorCall(const ZRCallAction &aAction, const ZRCallRequest &aCall);
    ZRWebResponse waRoot(const ZRWebRequest &aRequest);
    ZRConnection &zrConnection();
    void zrForgetLostConnection();

    const ZRWebModuleSetup &FSetup;
    ZRConnection FConnection;
    std::unique_ptr<ZRRESTClient> FStore;
};
