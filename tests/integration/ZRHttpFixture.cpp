#include "ZRHttpFixture.h"

#include "common/ZRException.h"
#include "engine/BellKeys.h"
#include "fixtures/ZRTestCloudPeer.h"
#include "store/ZRDatabaseError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

void ZRTestBellSink::oroutine_DoBell(const ZRBellPress &aPress)
{
    QMutexLocker vLock(&FLock);
    FPresses.append(aPress);
    FOnMainThread.append(QThread::currentThread() == qApp->thread());
    if (FRefusal.startsWith(QLatin1String("database:")))
        throw ZRDatabaseError(FRefusal.mid(9), 335544569);
    if (!FRefusal.isEmpty())
        throw ZRException(FRefusal);
}

QList<ZRBellPress> ZRTestBellSink::zrPresses() const
{
    QMutexLocker vLock(&FLock);
    return FPresses;
}

QList<bool> ZRTestBellSink::zrOnMainThread() const
{
    QMutexLocker vLock(&FLock);
    return FOnMainThread;
}

// Raw client ----------------------------------------------------------------------------------

ZRRawClient::ZRRawClient(const char *aFrom, int aPort)
{
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in vLocal{};
    vLocal.sin_family = AF_INET;
    ::inet_pton(AF_INET, aFrom, &vLocal.sin_addr);
    sockaddr_in vServer{};
    vServer.sin_family = AF_INET;
    vServer.sin_port = htons(quint16(aPort));
    ::inet_pton(AF_INET, "127.0.0.1", &vServer.sin_addr);
    if (::bind(FSocket, reinterpret_cast<sockaddr *>(&vLocal), sizeof vLocal) != 0 ||
        ::connect(FSocket, reinterpret_cast<sockaddr *>(&vServer), sizeof vServer) != 0) {
        ::close(FSocket);
        FSocket = -1;
    }
}

ZRRawClient::~ZRRawClient()
{
    if (FSocket >= 0)
        ::close(FSocket);
}

bool ZRRawClient::zrSend(const QByteArray &aData) const
{
    return FSocket >= 0 && ::send(FSocket, aData.constData(), size_t(aData.size()), MSG_NOSIGNAL) == aData.size();
}

QByteArray ZRRawClient::zrAnswer(int aMs)
{
    QDeadlineTimer vDeadline(aMs);
    for (;;) {
        const qsizetype vEnd = FPending.indexOf("\r\n\r\n");
        if (vEnd >= 0) {
            const QByteArray vHeaders = FPending.left(vEnd).toLower();
            const qsizetype vAt = vHeaders.indexOf("content-length:");
            const qsizetype vLength =
                vAt < 0 ? 0 : vHeaders.mid(vAt + 15, vHeaders.indexOf('\r', vAt) - vAt - 15).trimmed().toLongLong();
            if (FPending.size() >= vEnd + 4 + vLength) {
                const QByteArray vAnswer = FPending.left(vEnd + 4 + vLength);
                FPending.remove(0, vAnswer.size());
                return vAnswer;
            }
        }
        if (!zrReceive(int(vDeadline.remainingTime())))
            return std::exchange(FPending, QByteArray());
    }
}

bool ZRRawClient::zrClosedWithin(int aMs)
{
    QDeadlineTimer vDeadline(aMs);
    while (zrReceive(int(vDeadline.remainingTime()))) {
    }
    return FClosed;
}

bool ZRRawClient::zrReceive(int aMs)
{
    pollfd vPoll{FSocket, POLLIN, 0};
    if (FSocket < 0 || FClosed || ::poll(&vPoll, 1, std::max(aMs, 0)) <= 0)
        return false;
    char vChunk[4096];
    const ssize_t vRead = ::recv(FSocket, vChunk, sizeof vChunk, 0);
    if (vRead <= 0) {
        FClosed = true;
        return false;
    }
    FPending.append(vChunk, vRead);
    return true;
}

// Streams, hostile clients, devices ----------------------------------------------------------

QByteArray zrPressBody(const QString &aChip, const QString &aKeyNumber)
{
    const QJsonObject vBody{
        {"asset_code", "A-17"},
        {"device", "gateway"},
        {"version", "2.1"},
        {"name", "Ward 3"},
        {"values", QJsonObject{{"Keycode", aKeyNumber}, {"Bell chip ID", aChip}, {"Display ID", "301"}}}};
    return QJsonDocument(vBody).toJson(QJsonDocument::Compact);
}

ZRHttpRouteMount ZRTestStream::zrRoute() const
{
    return [vCounts = FCounts](httplib::Server &aServer) {
        aServer.Get("/stream", [vCounts](const httplib::Request &, httplib::Response &aResponse) {
            ++vCounts->Open;
            auto vWritten = std::make_shared<qint64>(0);
            aResponse.set_chunked_content_provider(
                "text/event-stream",
                [vWritten](size_t, httplib::DataSink &aSink) {
                    static const std::string cEvent = "data: " + std::string(4090, 'x') + "\n\n";
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    *vWritten += qint64(cEvent.size());
                    return aSink.write(cEvent.data(), cEvent.size());
                },
                [vCounts, vWritten](bool) {
                    qint64 vMost = vCounts->MostWritten;
                    while (*vWritten > vMost && !vCounts->MostWritten.compare_exchange_weak(vMost, *vWritten)) {
                    }
                    --vCounts->Open;
                });
        });
    };
}

QList<ZRHostileKind> zrHostileKinds()
{
    const QByteArray vPress = zrPressBody(cHostileChip);
    const QByteArray vLength = QByteArray::number(vPress.size());
    const QByteArray vJson = "Content-Type: application/json\r\n";
    const QByteArray vPost = "POST / HTTP/1.1\r\nHost: station\r\n";
    // A press behind another request, for a server that mistakes where the first one ends.
    const QByteArray vHidden = vPost + vJson + "Content-Length: " + vLength + "\r\n\r\n" + vPress;
    QList<ZRHostileKind> vKinds;
    vKinds.append(
        {"cross-origin press",
         vPost + "Origin: http://pages.example\r\n" + vJson + "Content-Length: " + vLength + "\r\n\r\n" + vPress, 8, 0,
         "HTTP/1.1 403"});
    vKinds.append(
        {"cross-site press without origin",
         vPost + "Sec-Fetch-Site: cross-site\r\n" + vJson + "Content-Length: " + vLength + "\r\n\r\n" + vPress, 8, 0,
         "HTTP/1.1 403"});
    vKinds.append({"form press", vPost + "Content-Type: text/plain\r\nContent-Length: " + vLength + "\r\n\r\n" + vPress,
                   8, 0, "HTTP/1.1 415"});
    vKinds.append({"chunked slow body",
                   vPost + vJson + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(vPress.size(), 16) +
                       "\r\n" + vPress.left(10),
                   32, 1, "HTTP/1.1 411"});
    vKinds.append({"100-continue, no body",
                   vPost + vJson + "Content-Length: " + vLength + "\r\nExpect: 100-continue\r\n\r\n", 32, 1,
                   "HTTP/1.1 100 Continue"});
    vKinds.append({"slow body", vPost + vJson + "Content-Length: " + vLength + "\r\n\r\n" + vPress.left(10), 32, 1,
                   "HTTP/1.1 408"});
    vKinds.append({"oversized Content-Length", vPost + vJson + "Content-Length: 1000000\r\n\r\n" + vPress, 32, 1,
                   "HTTP/1.1 400"});
    // Beyond the share of the cap other addresses may take, each is refused at once.
    const ZRHttpLimits vLimits = zrHostileLimits();
    vKinds.append({"640 idle connections from 20 addresses", QByteArray(), 640, 20, "HTTP/1.1 503",
                   640 - (vLimits.Connections - vLimits.ConnectionsReserved)});
    vKinds.append({"Content-Length and chunked",
                   vPost + vJson + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + vHidden, 1, 0,
                   "HTTP/1.1 400"});
    vKinds.append({"two Content-Lengths",
                   vPost + vJson + "Content-Length: 0\r\nContent-Length: " + vLength + "\r\n\r\n" + vHidden, 1, 0,
                   "HTTP/1.1 400"});
    vKinds.append({"over-long header line",
                   "GET / HTTP/1.1\r\nHost: station\r\nX-Padding: " + QByteArray(9000, 'a') + "\r\n\r\n" + vHidden, 1,
                   0, "HTTP/1.1 400"});
    vKinds.append(
        {"bare line feed", vPost + vJson + "X-Note: a\nContent-Length: 0\r\n\r\n" + vHidden, 1, 0, "HTTP/1.1 400"});
    ZRHostileKind vStalled{"stalled event-stream readers", "GET /stream HTTP/1.1\r\nHost: station\r\n\r\n", 8, 1,
                           QByteArray()};
    vStalled.Stalls = true;
    vKinds.append(vStalled);
    return vKinds;
}

ZRHostileClients::ZRHostileClients(const ZRHostileKind &aKind, int aPort)
{
    for (int i = 0; i < aKind.Connections; ++i) {
        const QByteArray vFrom =
            aKind.Addresses == 0 ? QByteArray("127.0.0.1") : "127.0.0." + QByteArray::number(2 + i % aKind.Addresses);
        FClients.push_back(std::make_unique<ZRRawClient>(vFrom.constData(), aPort));
        if (!aKind.Request.isEmpty())
            FClients.back()->zrSend(aKind.Request);
    }
}

ZRDevicePresses zrPressFromDevice(int aPort, const QString &aChip, int aCount)
{
    httplib::Client vClient("127.0.0.1", aPort);
    vClient.set_read_timeout(std::chrono::seconds(60));
    vClient.set_keep_alive(true);
    const std::string vBody = zrPressBody(aChip).toStdString();
    ZRDevicePresses vPresses;
    for (int i = 0; i < aCount; ++i) {
        const auto vStart = std::chrono::steady_clock::now();
        const httplib::Result vAnswer = vClient.Post("/", vBody, "application/json");
        vPresses.Ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - vStart).count());
        vPresses.Statuses.append(vAnswer ? vAnswer->status : 0);
    }
    return vPresses;
}

ZRHttpServerConfig zrHostileConfig(ZRBellSink &aSink, const ZRTestStream &aStream)
{
    ZRHttpServerConfig vConfig;
    vConfig.BindAddress = QStringLiteral("127.0.0.1");
    vConfig.Port = 0;
    vConfig.DeviceAddresses = QStringLiteral("127.0.0.1");
    vConfig.Threads = 4 + 8;
    vConfig.KeyList = zrBuildKeyList();
    vConfig.BellSink = &aSink;
    vConfig.Limits = zrHostileLimits();
    vConfig.Routes << aStream.zrRoute();
    return vConfig;
}

void zrRaiseFileLimit()
{
    rlimit vFiles{};
    ::getrlimit(RLIMIT_NOFILE, &vFiles);
    vFiles.rlim_cur = std::min<rlim_t>(vFiles.rlim_max, 4096);
    ::setrlimit(RLIMIT_NOFILE, &vFiles);
}

ZRHttpLimits zrHostileLimits()
{
    ZRHttpLimits vLimits;
    vLimits.HeaderDeadline = std::chrono::milliseconds(3000);
    vLimits.BodyDeadline = std::chrono::milliseconds(3000);
    vLimits.WriteDeadline = std::chrono::milliseconds(1000);
    return vLimits;
}

ZRHttpServerConfig zrLoopbackConfig(const ZRTestCloudPeer &aCloud, const ZRConnectionParams &aParams,
                                    const QString &aAccessKey)
{
    ZRHttpServerConfig vConfig;
    vConfig.BindAddress = QStringLiteral("127.0.0.1");
    vConfig.Port = 0;
    vConfig.Threads = 4;
    vConfig.HttpAccessKey = aAccessKey;
    vConfig.DocumentStoreRoot = aCloud.zrStoreRoot();
    vConfig.DocumentStoreProject = aCloud.zrProjectId();
    vConfig.Connection = aParams;
    vConfig.KeyList = zrBuildKeyList();
    return vConfig;
}
