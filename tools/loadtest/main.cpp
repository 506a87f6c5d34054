// httpload: a bounded load run of the embedded HTTP server on loopback.
//
// Creates a fresh database on the private Firebird server (STATION_FB_PORT, STATION_FB_PASSWORD,
// as for the tests), fills it with calls, starts the HTTP server on 127.0.0.1 with a local
// document store stand-in, and lets concurrent clients receive, withdraw, receive again and
// complete their own calls until the time is up. Prints requests per second, latencies and
// errors, then checks every call's final state in the database. With --slow N, N more
// connections from other loopback addresses send their headers one byte at a time for the whole
// run, as a slow or hostile peer would. Exit status 1 on any error or wrong state; the figures
// themselves never fail the run.
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "integration/ZRBcrypt.h"
#include "integration/ZRHttpServer.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>

namespace {

using ZRSteady = std::chrono::steady_clock;

const QString cAccessKey = QStringLiteral("load-test-access-key");

enum class ZRStep { Receive, ReceiveCancel, ReceiveAgain, Complete };
constexpr ZRStep cCycle[] = {ZRStep::Receive, ZRStep::ReceiveCancel, ZRStep::ReceiveAgain, ZRStep::Complete};

const char *zrPath(ZRStep aStep)
{
    switch (aStep) {
    case ZRStep::ReceiveCancel:
        return "/receive_cancel";
    case ZRStep::Complete:
        return "/complete";
    default:
        return "/receive";
    }
}

// What a call must look like in the database after a client's last answered request.
struct ZRExpected
{
    QString Status = QStringLiteral("0");
    QString ReceiveUser;
    QString CompleteUser;
    bool Uncertain = false; // a request got no answer: its effect is unknown
};

struct ZRClientResult
{
    std::vector<double> LatenciesMs;
    int Errors = 0;
    int RanOut = 0;
    QHash<qint64, ZRExpected> Calls;
};

void zrPrint(const QString &aText)
{
    std::fputs((aText + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void zrFillCalls(ZRConnection &aConnection, qint64 aCount)
{
    // One statement on the server: row by row from here would take longer than the run.
    aConnection.zrRun(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I BIGINT = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION, "
                       "CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME, CAL_RECEIVE_TIME, "
                       "CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME, CAL_COMPLETE_USER, "
                       "CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, CAL_COMPLETE_BELL_DISPLAY1, "
                       "CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02, "
                       "CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05) VALUES (:I, "
                       "'1A2B3C', '14', '0', 'Load', '24-01-01 00:00:00', '', 'Bed', '', '24-01-01 00:00:00', '', "
                       "'', '0', '', '', '', '', '', '', '', '', '', '', '', ''); I = I + 1; END END")
            .arg(aCount),
        {}, false);
}

ZRClientResult zrRunClient(int aClient, int aPort, const QByteArray &aKeyHash, qint64 aFirstCall, qint64 aCalls,
                           ZRSteady::time_point aEnd)
{
    ZRClientResult vResult;
    httplib::Client vClient("127.0.0.1", aPort);
    vClient.set_keep_alive(true);
    vClient.set_tcp_nodelay(true);
    vClient.set_connection_timeout(std::chrono::seconds(10));
    vClient.set_read_timeout(std::chrono::seconds(30));
    const httplib::Headers vHeaders{{"AuthorizationKey", aKeyHash.toStdString()}};
    const QString vNickname = QStringLiteral("client-%1").arg(aClient);
    for (qint64 vCall = aFirstCall; vCall < aFirstCall + aCalls; ++vCall) {
        ZRExpected &vExpected = vResult.Calls[vCall];
        for (ZRStep vStep : cCycle) {
            if (ZRSteady::now() >= aEnd)
                return vResult;
            const std::string vBody = QStringLiteral("{\"CAL_ID\":\"%1\",\"USR_ID\":%2,\"USR_NICKNAME\":\"%3\","
                                                     "\"CAL_COMPLETE_MEMO\":\"load\"}")
                                          .arg(vCall)
                                          .arg(aClient)
                                          .arg(vNickname)
                                          .toStdString();
            const ZRSteady::time_point vStart = ZRSteady::now();
            const httplib::Result vAnswer = vClient.Patch(zrPath(vStep), vHeaders, vBody, "application/json");
            vResult.LatenciesMs.push_back(std::chrono::duration<double, std::milli>(ZRSteady::now() - vStart).count());
            if (!vAnswer) {
                if (++vResult.Errors <= 3)
                    zrPrint(QStringLiteral("client %1: %2 of call %3 got no answer: %4")
                                .arg(aClient)
                                .arg(QString::fromLatin1(zrPath(vStep)))
                                .arg(vCall)
                                .arg(QString::fromStdString(httplib::to_string(vAnswer.error()))));
                vExpected.Uncertain = true;
                continue;
            }
            if (vAnswer->status != 200 || vAnswer->body != "{\"result\": \"OK\"}") {
                if (++vResult.Errors <= 3)
                    zrPrint(QStringLiteral("client %1: %2 of call %3 answered %4 %5")
                                .arg(aClient)
                                .arg(QString::fromLatin1(zrPath(vStep)))
                                .arg(vCall)
                                .arg(vAnswer->status)
                                .arg(QString::fromStdString(vAnswer->body)));
                continue;
            }
            switch (vStep) {
            case ZRStep::Receive:
            case ZRStep::ReceiveAgain:
                vExpected.Status = QStringLiteral("8");
                vExpected.ReceiveUser = vNickname;
                break;
            case ZRStep::ReceiveCancel:
                vExpected.Status = QStringLiteral("0");
                vExpected.ReceiveUser.clear();
                break;
            case ZRStep::Complete:
                vExpected.Status = QStringLiteral("7");
                vExpected.CompleteUser = vNickname;
                break;
            }
        }
    }
    ++vResult.RanOut;
    return vResult;
}

// Connections that never finish their headers: one byte each, every 200 ms, until aEnd. Twenty
// come from each loopback address 127.0.0.2, 127.0.0.3, ...; returns how many the server took.
int zrRunSlowPeers(int aCount, int aPort, ZRSteady::time_point aEnd)
{
    std::vector<int> vSockets;
    for (int i = 0; i < aCount; ++i) {
        const int vSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in vLocal{};
        vLocal.sin_family = AF_INET;
        vLocal.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + quint32(i / 20));
        sockaddr_in vServer{};
        vServer.sin_family = AF_INET;
        vServer.sin_port = htons(quint16(aPort));
        vServer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(vSocket, reinterpret_cast<sockaddr *>(&vLocal), sizeof vLocal) == 0 &&
            ::connect(vSocket, reinterpret_cast<sockaddr *>(&vServer), sizeof vServer) == 0)
            vSockets.push_back(vSocket);
        else
            ::close(vSocket);
    }
    const std::string vHeaders = "PATCH /complete HTTP/1.1\r\nHost: station\r\nAuthorizationKey: ";
    for (size_t vByte = 0; ZRSteady::now() < aEnd; ++vByte) {
        for (int vSocket : vSockets)
            ::send(vSocket, vHeaders.data() + vByte % vHeaders.size(), 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (int vSocket : vSockets)
        ::close(vSocket);
    return int(vSockets.size());
}

double zrPercentile(std::vector<double> &aSorted, double aShare)
{
    if (aSorted.empty())
        return 0;
    const size_t vAt = std::min(aSorted.size() - 1, size_t(aShare * double(aSorted.size())));
    return aSorted[vAt];
}

int zrRun(const QCommandLineParser &aParser)
{
    const int vClients = aParser.value(QStringLiteral("clients")).toInt();
    const int vSeconds = aParser.value(QStringLiteral("seconds")).toInt();
    const int vCallsPerClient = aParser.value(QStringLiteral("calls")).toInt();
    const int vThreads = aParser.value(QStringLiteral("threads")).toInt();
    const int vCost = aParser.value(QStringLiteral("cost")).toInt();
    const int vSlow = aParser.value(QStringLiteral("slow")).toInt();
    if (vClients < 1 || vSeconds < 1 || vSeconds > 600 || vCallsPerClient < 1 || vThreads < 1)
        throw ZRError(QStringLiteral("clients, seconds (at most 600), calls and threads must be positive"));
    const int vFbPort = qEnvironmentVariableIntValue("STATION_FB_PORT");
    if (vFbPort <= 0)
        throw ZRError(QStringLiteral("No private Firebird server: start scripts/firebird-server and export the lines "
                                     "of scripts/firebird-server env"));

    const QString vServerDir = qEnvironmentVariable("STATION_FB_DIR");
    QTemporaryDir vFolder(QDir(vServerDir.isEmpty() ? QDir::tempPath() : vServerDir).filePath("httpload-XXXXXX"));
    if (!vFolder.isValid())
        throw ZRError(QStringLiteral("No temporary folder"));
    ZRStationFolder::zrSetPath(vFolder.path());
    ZRConnectionParams vParams;
    vParams.Server = QStringLiteral("127.0.0.1");
    vParams.Port = vFbPort;
    vParams.Database = QDir(vFolder.path()).absoluteFilePath(QStringLiteral("LOAD.FDB"));
    const QString vPassword = qEnvironmentVariable("STATION_FB_PASSWORD");
    if (!vPassword.isEmpty())
        vParams.Password = vPassword;
    ZRSchema::zrCreateDatabase(vParams);
    ZRConnection vConnection;
    vConnection.zrAttach(vParams);
    const qint64 vCallCount = qint64(vClients) * vCallsPerClient;
    zrFillCalls(vConnection, vCallCount);

    // The document store answers at once, so the figures are the station's own.
    std::atomic<int> vMirrored{0};
    httplib::Server vStore;
    vStore.set_tcp_nodelay(true);
    // One thread per request thread of the station, each of which keeps its connection open.
    vStore.new_task_queue = [vThreads] { return new httplib::ThreadPool(size_t(vThreads) + 4); };
    vStore.Patch(".*", [&vMirrored](const httplib::Request &, httplib::Response &aResponse) {
        ++vMirrored;
        aResponse.set_content("{}", "application/json");
    });
    const int vStorePort = vStore.bind_to_any_port("127.0.0.1");
    std::thread vStoreThread([&vStore] { vStore.listen_after_bind(); });

    ZRHttpServerConfig vConfig;
    vConfig.BindAddress = QStringLiteral("127.0.0.1");
    vConfig.Port = 0;
    vConfig.Threads = vThreads;
    vConfig.HttpAccessKey = cAccessKey;
    if (!aParser.isSet(QStringLiteral("no-mirror"))) {
        vConfig.DocumentStoreRoot = QStringLiteral("http://127.0.0.1:%1/v1").arg(vStorePort);
        vConfig.DocumentStoreProject = QStringLiteral("load");
    }
    vConfig.Connection = vParams;
    // Every client comes from 127.0.0.1 here; on a ward each device has an address of its own.
    vConfig.Limits.ConnectionsPerAddress = vClients + 1;
    ZRHttpServer vServer;
    vServer.StartHttpServer(vConfig);

    // Each client is a device of its own with a hash of its own.
    std::vector<QByteArray> vHashes;
    for (int i = 0; i < vClients; ++i)
        vHashes.push_back(ZRBcrypt::zrHash(cAccessKey.toUtf8(), vCost));
    zrPrint(QStringLiteral("httpload: %1 clients, %2 s, %3 server threads, %4 calls, bcrypt cost %5, mirror %6")
                .arg(vClients)
                .arg(vSeconds)
                .arg(vThreads)
                .arg(vCallCount)
                .arg(vCost)
                .arg(vConfig.DocumentStoreRoot.isEmpty() ? QStringLiteral("off") : QStringLiteral("on")));

    const ZRSteady::time_point vStart = ZRSteady::now();
    const ZRSteady::time_point vEnd = vStart + std::chrono::seconds(vSeconds);
    std::future<int> vSlowPeers =
        std::async(std::launch::async, [&] { return zrRunSlowPeers(vSlow, vServer.zrPort(), vEnd); });
    std::vector<ZRClientResult> vResults(vClients);
    std::vector<std::thread> vThreadsRunning;
    for (int i = 0; i < vClients; ++i)
        vThreadsRunning.emplace_back([&, i] {
            vResults[i] =
                zrRunClient(i, vServer.zrPort(), vHashes[i], 1 + qint64(i) * vCallsPerClient, vCallsPerClient, vEnd);
        });
    for (std::thread &vThread : vThreadsRunning)
        vThread.join();
    const double vElapsed = std::chrono::duration<double>(ZRSteady::now() - vStart).count();
    if (vSlow > 0)
        zrPrint(
            QStringLiteral("slow peers: %1 connections held their headers open during the run").arg(vSlowPeers.get()));
    vServer.StopHttpServer();
    vStore.stop();
    vStoreThread.join();

    std::vector<double> vLatencies;
    int vErrors = 0;
    int vRanOut = 0;
    QHash<qint64, ZRExpected> vExpected;
    for (const ZRClientResult &vResult : vResults) {
        vLatencies.insert(vLatencies.end(), vResult.LatenciesMs.begin(), vResult.LatenciesMs.end());
        vErrors += vResult.Errors;
        vRanOut += vResult.RanOut;
        vExpected.insert(vResult.Calls);
    }
    std::sort(vLatencies.begin(), vLatencies.end());
    zrPrint(QStringLiteral("requests: %1 in %2 s = %3 per second")
                .arg(vLatencies.size())
                .arg(vElapsed, 0, 'f', 2)
                .arg(double(vLatencies.size()) / vElapsed, 0, 'f', 0));
    zrPrint(QStringLiteral("latency ms: p50 %1, p99 %2, max %3")
                .arg(zrPercentile(vLatencies, 0.50), 0, 'f', 1)
                .arg(zrPercentile(vLatencies, 0.99), 0, 'f', 1)
                .arg(vLatencies.empty() ? 0.0 : vLatencies.back(), 0, 'f', 1));
    zrPrint(QStringLiteral("errors: %1; document store PATCHes: %2").arg(vErrors).arg(vMirrored.load()));
    if (vRanOut > 0)
        zrPrint(
            QStringLiteral("note: %1 clients ran out of calls before the time was up (raise --calls)").arg(vRanOut));

    // Every call, touched or not, against what its client last saw answered.
    const ZRResultSet vRows = vConnection.zrRun(
        QStringLiteral("SELECT CAL_ZRID, CAL_STATUS, CAL_RECEIVE_USER, CAL_COMPLETE_USER FROM T_DATE_LIST"));
    int vWrong = 0;
    int vUncertain = 0;
    int vCompleted = 0;
    for (const ZRRecord &vRow : vRows.Rows) {
        const ZRExpected vWant = vExpected.value(vRow.at(0).toLongLong());
        if (vWant.Uncertain) {
            ++vUncertain;
            continue;
        }
        vCompleted += vWant.Status == QLatin1String("7") ? 1 : 0;
        if (vRow.at(1).toString() != vWant.Status || vRow.at(2).toString() != vWant.ReceiveUser ||
            vRow.at(3).toString() != vWant.CompleteUser) {
            if (++vWrong <= 5)
                zrPrint(QStringLiteral("wrong state of call %1: %2/%3/%4, expected %5/%6/%7")
                            .arg(vRow.at(0).toLongLong())
                            .arg(vRow.at(1).toString(), vRow.at(2).toString(), vRow.at(3).toString(), vWant.Status,
                                 vWant.ReceiveUser, vWant.CompleteUser));
        }
    }
    zrPrint(QStringLiteral("calls checked: %1 (%2 completed, %3 unknown after a lost answer), wrong: %4")
                .arg(vRows.Rows.size())
                .arg(vCompleted)
                .arg(vUncertain)
                .arg(vWrong));
    vConnection.zrDisconnect();
    const bool vPassed = vErrors == 0 && vWrong == 0 && qint64(vRows.Rows.size()) == vCallCount;
    zrPrint(vPassed ? QStringLiteral("result: OK") : QStringLiteral("result: FAILED"));
    return vPassed ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("httpload"));
    QCommandLineParser vParser;
    vParser.setApplicationDescription(QStringLiteral("Load run of the embedded HTTP server on loopback."));
    vParser.addHelpOption();
    vParser.addOptions({
        {QStringLiteral("clients"), QStringLiteral("Concurrent clients."), QStringLiteral("n"), QStringLiteral("100")},
        {QStringLiteral("seconds"), QStringLiteral("Length of the run."), QStringLiteral("s"), QStringLiteral("10")},
        {QStringLiteral("calls"), QStringLiteral("Calls per client."), QStringLiteral("n"), QStringLiteral("400")},
        {QStringLiteral("threads"), QStringLiteral("Request threads of the server."), QStringLiteral("n"),
         QString::number(ZRHttpServerConfig().Threads)},
        {QStringLiteral("cost"), QStringLiteral("bcrypt cost of the clients' keys."), QStringLiteral("n"),
         QStringLiteral("10")},
        {QStringLiteral("no-mirror"), QStringLiteral("Without the document store.")},
        {QStringLiteral("slow"), QStringLiteral("Slow-header connections beside the clients."), QStringLiteral("n"),
         QStringLiteral("0")},
    });
    vParser.process(vApp);
    ZRHeadlessNotifier vNotifier;
    ZRNotifier::zrSetInstance(&vNotifier);
    try {
        return zrRun(vParser);
    } catch (const ZRError &e) {
        std::fprintf(stderr, "httpload: %s\n", e.what());
        return 2;
    }
}
