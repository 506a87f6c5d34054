#pragma once

#include "common/ZRStringList.h"
#include "integration/ZRHttpLimits.h"
#include "store/ZRConnectionParams.h"

#include <QObject>
#include <QString>

#include <QList>

#include <functional>
#include <memory>

namespace httplib {
class Server;
}

class ZRBellSink;
struct ZRBellPress;
class ZRInstallationSettings;

// Mounts routes of another module (a read-only monitor, say) on the station's server. Routes
// match in the order they are mounted and the web module's catch-all routes come last, so these
// come first; they run on the same request threads under the same connection limits.
using ZRHttpRouteMount = std::function<void(httplib::Server &aServer)>;

struct ZRHttpServerConfig
{
    // Every address: the mobile devices reach the station over the ward network.
    QString BindAddress = QStringLiteral("0.0.0.0");
    // Where bell presses are taken from (addresses and ranges, see ZRAddressList); empty: the
    // loopback and the subnets of the machine's own interfaces.
    QString DeviceAddresses;
    QList<ZRHttpRouteMount> Routes;
    int Port = 8080; // 0: a free port the system picks
    // Request threads, each with its own database attachment once it served a call action.
    int Threads = 32;
    int BellWaitMSecs = 10000; // how long a bell press waits for the call engine
    // Deadlines and caps of every connection, whatever its route.
    ZRHttpLimits Limits;

    QString HttpAccessKey;
    QString DocumentStoreRoot;
    QString DocumentStoreProject;
    ZRConnectionParams Connection;
    ZRStringList KeyList;
    // Takes bell presses on the server object's thread; not owned. Unset: presses are traced only.
    ZRBellSink *BellSink = nullptr;
    // Whether the monitoring view in use exists and is shown, asked on the server object's
    // thread before each bell press. Unset: the sink decides alone.
    std::function<bool()> ViewShown;

    // Addresses, port, access key and document store of the installation; the rest stays to be
    // filled in.
    static ZRHttpServerConfig zrFromInstallation(const ZRInstallationSettings &aInstallation);
};

// The embedded HTTP server of the hosting station with the web module of ZRWebModuleCommon.
// Requests run on the server's own threads; a bell press is handed to the thread this object
// lives on (the main thread) and the request waits for the call engine's result.
//
//   ZRHttpServerConfig vConfig = ZRHttpServerConfig::zrFromInstallation(vInstallation);
//   vConfig.Connection = vCommon.zrParams();   // each request thread attaches with these
//   vConfig.KeyList = vKeyList;
//   vConfig.BellSink = &vEngine.zrLifeCycle();
//   vConfig.ViewShown = [&vView] { return vView.zrIsShown(); };
//   vServer.StartHttpServer(vConfig);          // status text "<b>HTTP8080</b>"
//   ...
//   vServer.StopHttpServer();
class ZRHttpServer : public QObject
{
    Q_OBJECT

public:
    explicit ZRHttpServer(QObject *aParent = nullptr);
    ~ZRHttpServer() override;

    // Returns at once when the server is already active. Raises ZRException when it cannot
    // listen on the address and port or the device addresses do not read.
    void StartHttpServer(const ZRHttpServerConfig &aConfig);
    // Waits for the requests in progress; a bell press still waiting for the call engine is
    // answered as refused. Safe to call when stopped.
    void StopHttpServer();

    bool zrIsActive() const;
    // The port listened on; 0 while stopped.
    int zrPort() const;
    // "<b>HTTP" + port + "</b>" while active, '' while stopped.
    QString zrStatusText() const { return FStatusText; }

signals:
    void zrStatusTextChanged(const QString &aText);

private:
    struct ZRState;
    struct ZRPendingPress;

    void zrHandToMainThread(const ZRBellPress &aPress);
    void zrDeliver(const std::shared_ptr<ZRPendingPress> &aPending, const ZRBellPress &aPress);
    void zrSetStatusText(const QString &aText);

    std::unique_ptr<ZRState> F;
    QString FStatusText;
};
