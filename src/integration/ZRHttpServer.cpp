#include "integration/ZRHttpServer.h"

#include "common/ZRCounters.h"
#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "engine/receiver/ZRBellSink.h"
#include "integration/ZRHttpConnections.h"
#include "integration/ZRHttpSiteGuard.h"
#include "integration/ZRWebModuleCommon.h"
#include "settings/ZRInstallationSettings.h"

#include <QMetaObject>

#include <httplib.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString cTrace = QStringLiteral("LOG");

// The web module of the request thread running now.
thread_local ZRWebModuleCommon *tModule = nullptr;
// The connection of the request the thread serves now.
thread_local ZRHttpStream *tServing = nullptr;

std::optional<QByteArray> requestHeader(const httplib::Request &aRequest, const char *aName)
{
    if (!aRequest.has_header(aName))
        return std::nullopt;
    return QByteArray::fromStdString(aRequest.get_header_value(aName));
}

void setAnswer(httplib::Response &aResponse, const ZRWebResponse &aAnswer)
{
    aResponse.status = aAnswer.Status;
    if (!aAnswer.ContentType.isEmpty())
        aResponse.set_content(aAnswer.Body.toStdString(), aAnswer.ContentType.toStdString());
}

// The whole answer the gate gives for a body over the limit: the web module's own.
ZRHttpAnswer tooLargeAnswer()
{
    const ZRWebResponse vAnswer = ZRWebModuleCommon::zrFailure(ZRWebModuleCommon::zrBodyTooLarge());
    // Every failure of the module is a 400.
    return {"400 Bad Request", vAnswer.ContentType.toStdString(), vAnswer.Body.toStdString()};
}

// The server's request threads: each keeps one web module, and with it one database attachment,
// for as long as it runs.
class ZRHttpWorkers
{
public:
    ZRHttpWorkers(int aCount, const ZRWebModuleSetup &aSetup)
        : FSetup(aSetup)
    {
        for (int i = 0; i < std::max(1, aCount); ++i)
            FThreads.emplace_back([this] { zrRun(); });
    }
    ~ZRHttpWorkers() { zrStop(); }
    ZRHttpWorkers(const ZRHttpWorkers &) = delete;
    ZRHttpWorkers &operator=(const ZRHttpWorkers &) = delete;

    void zrPost(std::function<void()> aJob)
    {
        {
            std::lock_guard vLock(FLock);
            FJobs.push_back(std::move(aJob));
        }
        FChanged.notify_one();
    }

    // Runs what was posted, then ends the threads.
    void zrStop()
    {
        {
            std::lock_guard vLock(FLock);
            FStopping = true;
        }
        FChanged.notify_all();
        for (std::thread &vThread : FThreads)
            if (vThread.joinable())
                vThread.join();
    }

private:
    void zrRun()
    {
        ZRWebModuleCommon vModule(FSetup);
        tModule = &vModule;
        for (;;) {
            std::function<void()> vJob;
            {
                std::unique_lock vLock(FLock);
                FChanged.wait(vLock, [this] { return FStopping || !FJobs.empty(); });
                if (FJobs.empty())
                    break;
                vJob = std::move(FJobs.front());
                FJobs.pop_front();
            }
            vJob();
        }
        tModule = nullptr;
    }

    const ZRWebModuleSetup &FSetup;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<std::function<void()>> FJobs;
    bool FStopping = false;
    std::vector<std::thread> FThreads;
};

// The library's accept loop hands each accepted socket to the gate on its own thread: only a
// connection whose request has arrived takes a request thread.
class ZRAcceptToGate : public httplib::TaskQueue
{
public:
    void enqueue(std::function<void()> aJob) override { aJob(); }
    void shutdown() override {}
};

// ZRGatedServer overrides process_and_close_socket, a private virtual of the library and no
// promise of its interface, and calls its protected process_request as 0.11 declares it. A later
// release may keep both names and still call them otherwise, or not for every accepted socket;
// connections would then be served the library's own way, past the gate and its limits. Read
// both in a new release before widening this and the range in cmake/StationDependencies.cmake.
static_assert(std::string_view(CPPHTTPLIB_VERSION).starts_with("0.11."),
              "ZRGatedServer is written against cpp-httplib 0.11");

// The library's server with its connections held by the gate and served by the workers, one
// request at a time: a kept connection goes back to the gate between requests.
class ZRGatedServer : public httplib::Server
{
public:
    // aSetup outlives the server.
    ZRGatedServer(const ZRHttpLimits &aLimits, int aThreads, const ZRWebModuleSetup &aSetup)
        : FLimits(aLimits)
        , FSiteGuard(aSetup.DeviceAddresses)
        , FWorkers(aThreads, aSetup)
        , FGate(
              aLimits, aSetup.Refusals.get(),
              [this](std::shared_ptr<ZRHttpConnection> aConnection) {
                  FWorkers.zrPost([this, aConnection] { zrServe(aConnection); });
              },
              [&aSetup](const std::string &aAddress) {
                  return aSetup.DeviceAddresses.zrContains(QString::fromStdString(aAddress));
              },
              tooLargeAnswer())
    {
        new_task_queue = [] { return new ZRAcceptToGate; };
        set_keep_alive_max_count(size_t(aLimits.RequestsPerConnection));
        set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(aLimits.IdleTimeout).count());
        set_pre_routing_handler([this, &aSetup](const httplib::Request &aRequest, httplib::Response &aResponse) {
            const auto vRefusal =
                FSiteGuard.zrJudge(QByteArray::fromStdString(aRequest.method), requestHeader(aRequest, "Origin"),
                                   requestHeader(aRequest, "Sec-Fetch-Site"), requestHeader(aRequest, "Content-Type"));
            if (!vRefusal)
                return HandlerResponse::Unhandled;
            const QString vAddress = QString::fromStdString(aRequest.remote_addr);
            aSetup.Refusals->zrAppend(cTrace, vAddress + QStringLiteral(" site %1").arg(vRefusal->Status),
                                      QStringLiteral("HTTP server: %1 from %2")
                                          .arg(QString(vRefusal->Text).section(QLatin1Char('\r'), -1), vAddress));
            setAnswer(aResponse, ZRWebModuleCommon::zrFailure(vRefusal->Text, vRefusal->Status));
            return HandlerResponse::Handled;
        });
        set_post_routing_handler([](const httplib::Request &, httplib::Response &aResponse) {
            if (!tServing)
                return;
            // What follows a refused request is never taken for a request: the connection ends.
            if (aResponse.status >= 400) {
                tServing->zrEndAfterAnswer();
                aResponse.headers.erase("Keep-Alive");
                if (aResponse.get_header_value("Connection") != "close")
                    aResponse.set_header("Connection", "close");
            }
            if (aResponse.content_provider_ && aResponse.content_length_ == 0)
                tServing->zrStreaming();
        });
    }
    ~ZRGatedServer() override { zrStopConnections(); }

    // After the accept loop ended: closes the waiting connections, lets the requests in progress
    // finish.
    void zrStopConnections()
    {
        FGate.zrStop();
        FWorkers.zrStop();
    }

private:
    bool process_and_close_socket(socket_t aSocket) override
    {
        FGate.zrAdmit(aSocket);
        return true;
    }

    void zrServe(const std::shared_ptr<ZRHttpConnection> &aConnection)
    {
        ZRHttpStream vStream(*aConnection, FLimits);
        const bool vLast = ++aConnection->Served >= FLimits.RequestsPerConnection || !is_running();
        bool vClosed = false;
        tServing = &vStream;
        const bool vServed = process_request(vStream, vLast, vClosed, nullptr);
        tServing = nullptr;
        if (vServed && !vClosed && !vLast && !vStream.zrEnds())
            FGate.zrKeep(aConnection);
        else
            FGate.zrRelease(aConnection);
    }

    const ZRHttpLimits FLimits;
    const ZRHttpSiteGuard FSiteGuard;
    ZRHttpWorkers FWorkers;
    ZRHttpGate FGate;
};

void zrServe(const httplib::Request &aRequest, httplib::Response &aResponse)
{
    ZRWebResponse vAnswer;
    try {
        ZRWebRequest vRequest;
        vRequest.Method = QByteArray::fromStdString(aRequest.method);
        vRequest.Path = QString::fromStdString(aRequest.path);
        if (aRequest.has_header("AuthorizationKey"))
            vRequest.AuthorizationKey = QByteArray::fromStdString(aRequest.get_header_value("AuthorizationKey"));
        vRequest.Body = QByteArray::fromStdString(aRequest.body);
        vRequest.RemoteAddress = QString::fromStdString(aRequest.remote_addr);
        if (!tModule)
            throw ZRException(QStringLiteral("No web module on this thread"));
        vAnswer = tModule->zrHandle(vRequest);
    } catch (const std::exception &e) {
        vAnswer = ZRWebModuleCommon::zrFailure(QString::fromUtf8(e.what()));
    }
    setAnswer(aResponse, vAnswer);
}

// The one place the server's routes are set up: the other modules' first, then the web module's
// for every method and path.
void zrMountRoutes(httplib::Server &aServer, const QList<ZRHttpRouteMount> &aRoutes)
{
    for (const ZRHttpRouteMount &vMount : aRoutes)
        vMount(aServer);
    const std::string vAnyPath = ".*";
    aServer.Get(vAnyPath, zrServe);
    aServer.Post(vAnyPath, zrServe);
    aServer.Put(vAnyPath, zrServe);
    aServer.Patch(vAnyPath, zrServe);
    aServer.Delete(vAnyPath, zrServe);
    aServer.Options(vAnyPath, zrServe);
}

} // namespace

ZRHttpServerConfig ZRHttpServerConfig::zrFromInstallation(const ZRInstallationSettings &aInstallation)
{
    ZRHttpServerConfig vConfig;
    vConfig.BindAddress = aInstallation.HttpBindAddress();
    vConfig.DeviceAddresses = aInstallation.HttpDeviceAddresses();
    vConfig.Port = aInstallation.HttpServerPort();
    vConfig.HttpAccessKey = aInstallation.HttpAccessKey();
    vConfig.DocumentStoreRoot = aInstallation.DocumentStoreRoot();
    vConfig.DocumentStoreProject = aInstallation.DocumentStoreProject();
    return vConfig;
}

struct ZRHttpServer::ZRPendingPress
{
    bool Done = false;
    bool Abandoned = false;
    // What the call engine raised, as it was: the answer to the device depends on its kind.
    std::exception_ptr Error;
};

struct ZRHttpServer::ZRState
{
    ZRHttpServerConfig Config;
    ZRWebModuleSetup Setup;
    std::unique_ptr<ZRGatedServer> Server;
    std::thread Listener;
    int Port = 0;

    // Bell presses on their way to the main thread.
    std::mutex HandOffLock;
    std::condition_variable HandedOff;
    bool Stopping = false;
};

ZRHttpServer::ZRHttpServer(QObject *aParent)
    : QObject(aParent)
{
}

ZRHttpServer::~ZRHttpServer()
{
    StopHttpServer();
}

bool ZRHttpServer::zrIsActive() const
{
    return F && F->Server;
}

int ZRHttpServer::zrPort() const
{
    return zrIsActive() ? F->Port : 0;
}

void ZRHttpServer::StartHttpServer(const ZRHttpServerConfig &aConfig)
{
    if (zrIsActive())
        return;
    auto vState = std::make_unique<ZRState>();
    vState->Config = aConfig;
    ZRWebModuleSetup &vSetup = vState->Setup;
    vSetup.AccessKey = std::make_unique<ZRAccessKey>(aConfig.HttpAccessKey);
    vSetup.DeviceAddresses = aConfig.DeviceAddresses.trimmed().isEmpty()
                                 ? ZRAddressList::zrLocalSubnets()
                                 : ZRAddressList::zrParse(aConfig.DeviceAddresses);
    vSetup.DocumentStoreRoot = aConfig.DocumentStoreRoot;
    vSetup.DocumentStoreProject = aConfig.DocumentStoreProject;
    vSetup.Connection = aConfig.Connection;
    vSetup.KeyList = aConfig.KeyList;
    vSetup.DoBell = [this](const ZRBellPress &aPress) { zrHandToMainThread(aPress); };

    auto vServer = std::make_unique<ZRGatedServer>(aConfig.Limits, aConfig.Threads, vSetup);
    // Headers and body leave in separate writes; held back until the device acknowledges the
    // first, every answer would wait for its delayed acknowledgement.
    vServer->set_tcp_nodelay(true);
    vServer->set_payload_max_length(ZRWebModuleCommon::cMaxBody);
    const httplib::Server::HandlerWithResponse vOversized = [](const httplib::Request &, httplib::Response &aResponse) {
        // The library refuses an oversized body itself; it gets the module's own answer.
        if (aResponse.status != 413)
            return httplib::Server::HandlerResponse::Unhandled;
        setAnswer(aResponse, ZRWebModuleCommon::zrFailure(ZRWebModuleCommon::zrBodyTooLarge()));
        return httplib::Server::HandlerResponse::Handled;
    };
    vServer->set_error_handler(vOversized);
    zrMountRoutes(*vServer, aConfig.Routes);

    socket_t vListenSocket = INVALID_SOCKET;
    vServer->set_socket_options([&vListenSocket](socket_t aSocket) {
        httplib::default_socket_options(aSocket);
        vListenSocket = aSocket;
    });
    const std::string vAddress = aConfig.BindAddress.toStdString();
    if (aConfig.Port == 0) {
        vState->Port = vServer->bind_to_any_port(vAddress);
    } else if (vServer->bind_to_port(vAddress, aConfig.Port)) {
        vState->Port = aConfig.Port;
    }
    if (vState->Port <= 0)
        throw ZRException(
            QStringLiteral("HTTP server cannot listen on %1:%2").arg(aConfig.BindAddress).arg(aConfig.Port));
    // The library listens with a backlog of 5: devices arriving together beyond that would wait
    // for retransmissions or be reset. Listening again only widens the queue.
    ::listen(vListenSocket, SOMAXCONN);
    ZRGatedServer *vListening = vServer.get();
    vState->Server = std::move(vServer);
    auto vEnded = std::make_shared<std::atomic_bool>(false);
    vState->Listener = std::thread([vListening, vEnded] {
        vListening->listen_after_bind();
        *vEnded = true;
    });
    // The library ignores a stop until its loop runs: wait for it, so a stop right after the
    // start is never lost.
    while (!vListening->is_running() && !*vEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    F = std::move(vState);

    if (!F->Setup.zrMirrors())
        AppendTextLog(cTrace, QStringLiteral("HTTP server: no document store configured, call actions are not "
                                             "mirrored"));
    AppendTextLog(cTrace,
                  QStringLiteral("HTTP server: bell presses accepted from ") + F->Setup.DeviceAddresses.zrText());
    zrSetStatusText(QStringLiteral("<b>HTTP") + QString::number(F->Port) + QStringLiteral("</b>"));
}

void ZRHttpServer::StopHttpServer()
{
    if (!zrIsActive())
        return;
    {
        std::lock_guard vLock(F->HandOffLock);
        F->Stopping = true;
    }
    F->HandedOff.notify_all();
    F->Server->stop();
    if (F->Listener.joinable())
        F->Listener.join();
    F->Server->zrStopConnections();
    F.reset();
    zrSetStatusText(QString());
}

void ZRHttpServer::zrSetStatusText(const QString &aText)
{
    if (FStatusText == aText)
        return;
    FStatusText = aText;
    emit zrStatusTextChanged(aText);
}

void ZRHttpServer::zrHandToMainThread(const ZRBellPress &aPress)
{
    // Runs on a request thread while the main thread may be busy: the wait is bounded, and a
    // press given up on is dropped rather than delivered late.
    auto vPending = std::make_shared<ZRPendingPress>();
    std::unique_lock vLock(F->HandOffLock);
    if (F->Stopping)
        throw ZRException(QStringLiteral("The HTTP server is stopping"));
    QMetaObject::invokeMethod(
        this, [this, vPending, aPress] { zrDeliver(vPending, aPress); }, Qt::QueuedConnection);
    const bool vAnswered = F->HandedOff.wait_for(vLock, std::chrono::milliseconds(F->Config.BellWaitMSecs),
                                                 [&] { return vPending->Done || F->Stopping; });
    if (!vPending->Done) {
        vPending->Abandoned = true;
        throw ZRException(vAnswered ? QStringLiteral("The HTTP server is stopping")
                                    : QStringLiteral("The call engine did not take the bell press in time"));
    }
    // The error is this request's now, taken under the lock: the main thread, which drops its
    // share of the press later, must not be the one to free it while this thread reads it.
    if (std::exception_ptr vError = std::exchange(vPending->Error, nullptr))
        std::rethrow_exception(vError);
}

void ZRHttpServer::zrDeliver(const std::shared_ptr<ZRPendingPress> &aPending, const ZRBellPress &aPress)
{
    if (!F)
        return;
    {
        std::lock_guard vLock(F->HandOffLock);
        if (aPending->Abandoned)
            return;
    }
    std::exception_ptr vError;
    try {
        const ZRHttpServerConfig &vConfig = F->Config;
        if (vConfig.ViewShown && !vConfig.ViewShown())
            AppendTextLog(cTrace, QStringLiteral("TWebModuleCommon.waRoot: no monitoring view shown, press ignored"));
        else if (vConfig.BellSink) {
            ZRCounters::zrAdd(ZRCounters::ZRCounter::zrHttpPresses);
            vConfig.BellSink->oroutine_DoBell(aPress);
        }
    } catch (const std::exception &) {
        vError = std::current_exception();
    }
    {
        std::lock_guard vLock(F->HandOffLock);
        aPending->Done = true;
        aPending->Error = vError;
    }
    F->HandedOff.notify_all();
}
