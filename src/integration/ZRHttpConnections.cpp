#include "integration/ZRHttpConnections.h"

#include "integration/ZRHttpLog.h"

#include <QString>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

const QString cTrace = QStringLiteral("LOG");
// How long a refused connection is read on before it closes.
constexpr std::chrono::milliseconds cLinger{1000};
// What a refused connection may have read of it in one round of the gate.
constexpr std::size_t cLingerBytes = 64 * 1024;

void zrAddressOf(int aSocket, bool aPeer, std::string &aAddress, int &aPort)
{
    sockaddr_storage vAddress{};
    socklen_t vLength = sizeof vAddress;
    auto *vRaw = reinterpret_cast<sockaddr *>(&vAddress);
    if ((aPeer ? ::getpeername(aSocket, vRaw, &vLength) : ::getsockname(aSocket, vRaw, &vLength)) != 0)
        return;
    char vHost[NI_MAXHOST] = {};
    char vService[NI_MAXSERV] = {};
    if (::getnameinfo(vRaw, vLength, vHost, sizeof vHost, vService, sizeof vService, NI_NUMERICHOST | NI_NUMERICSERV) !=
        0)
        return;
    aAddress = vHost;
    aPort = std::atoi(vService);
}

int zrMillisecondsTo(ZRHttpClock::time_point aDeadline)
{
    const auto vLeft = std::chrono::duration_cast<std::chrono::milliseconds>(aDeadline - ZRHttpClock::now()).count();
    return int(std::clamp<long long>(vLeft, 0, 60 * 60 * 1000));
}

bool sameText(std::string_view aText, std::string_view aOther)
{
    return aText.size() == aOther.size() && ::strncasecmp(aText.data(), aOther.data(), aText.size()) == 0;
}

std::string_view trimmed(std::string_view aText)
{
    while (!aText.empty() && (aText.front() == ' ' || aText.front() == '\t'))
        aText.remove_prefix(1);
    while (!aText.empty() && (aText.back() == ' ' || aText.back() == '\t'))
        aText.remove_suffix(1);
    return aText;
}

// How a request head frames its body, as far as the gate needs to know.
struct ZRHead
{
    std::string Refusal; // the status line of the refusal; '' when the request can be framed
    std::string Why;
    bool TooLarge = false;
    std::size_t Length = 0; // of the body
    bool Continue = false;  // the peer waits for "100 Continue" before it sends the body
};

ZRHead refused(const char *aStatus, const char *aWhy)
{
    ZRHead vHead;
    vHead.Refusal = aStatus;
    vHead.Why = aWhy;
    return vHead;
}

// aHead: the request line and headers without the blank line. Whatever two parsers could read
// differently (a bare CR or LF, a folded line, a blank before the colon, Content-Length twice or
// beside Transfer-Encoding) is refused: the server library reads the same bytes again, and a
// second request must never hide in the first.
ZRHead readHead(std::string_view aHead, std::size_t aBodyBytes)
{
    constexpr const char *cBad = "400 Bad Request";
    constexpr const char *cNoLength = "411 Length Required";
    for (std::size_t i = 0; i < aHead.size(); ++i) {
        const auto vByte = static_cast<unsigned char>(aHead[i]);
        const bool vBare = vByte == '\r'   ? i + 1 >= aHead.size() || aHead[i + 1] != '\n'
                           : vByte == '\n' ? i == 0 || aHead[i - 1] != '\r'
                                           : (vByte < 0x20 && vByte != '\t') || vByte == 0x7f;
        if (vBare)
            return refused(cBad, "malformed request head");
    }
    std::size_t vLineEnd = aHead.find("\r\n");
    const std::string_view vRequestLine = aHead.substr(0, vLineEnd);
    const std::string_view vMethod = vRequestLine.substr(0, vRequestLine.find(' '));
    ZRHead vHead;
    bool vHasLength = false;
    bool vEncoded = false;
    while (vLineEnd != std::string_view::npos) {
        const std::size_t vStart = vLineEnd + 2;
        vLineEnd = aHead.find("\r\n", vStart);
        const std::string_view vLine =
            aHead.substr(vStart, vLineEnd == std::string_view::npos ? std::string_view::npos : vLineEnd - vStart);
        const std::size_t vColon = vLine.find(':');
        const std::string_view vName = vLine.substr(0, vColon);
        if (vColon == std::string_view::npos || vName.empty() || vName.find_first_of(" \t") != std::string_view::npos)
            return refused(cBad, "malformed request head");
        const std::string_view vValue = trimmed(vLine.substr(vColon + 1));
        if (sameText(vName, "Content-Length")) {
            if (vHasLength)
                return refused(cBad, "Content-Length twice");
            if (vValue.empty() || vValue.size() > 18 ||
                vValue.find_first_not_of("0123456789") != std::string_view::npos)
                return refused(cBad, "invalid Content-Length");
            vHasLength = true;
            vHead.Length = std::size_t(std::stoull(std::string(vValue)));
        } else if (sameText(vName, "Transfer-Encoding")) {
            vEncoded = true;
        } else if (sameText(vName, "Expect")) {
            if (!sameText(vValue, "100-continue"))
                return refused("417 Expectation Failed", "unknown expectation");
            vHead.Continue = true;
        }
    }
    // A chunked body could only be read by a request thread, as slowly as the peer likes.
    if (vEncoded)
        return vHasLength ? refused(cBad, "Content-Length with Transfer-Encoding")
                          : refused(cNoLength, "body without Content-Length");
    // The library reads these bodies to the end of the connection when no length is given, and
    // no other method's body at all.
    const bool vTakesBody = vMethod == "POST" || vMethod == "PUT" || vMethod == "PATCH" || vMethod == "DELETE";
    if (!vHasLength && vTakesBody && vMethod != "DELETE")
        return refused(cNoLength, "body without Content-Length");
    if (vHead.Length > 0 && !vTakesBody)
        return refused(cBad, "body on a request that takes none");
    vHead.TooLarge = vHead.Length > aBodyBytes;
    vHead.Continue = vHead.Continue && vHead.Length > 0;
    return vHead;
}

} // namespace

ZRHttpConnection::~ZRHttpConnection()
{
    if (Socket >= 0) {
        ::shutdown(Socket, SHUT_RDWR);
        ::close(Socket);
    }
}

void ZRHttpConnection::zrCompact()
{
    Buffer.erase(0, Offset);
    Offset = 0;
}

// Stream ------------------------------------------------------------------------------------

ZRHttpStream::ZRHttpStream(ZRHttpConnection &aConnection, const ZRHttpLimits &aLimits)
    : FConnection(aConnection)
    , FLimits(aLimits)
    , FLastAccepted(ZRHttpClock::now())
{
}

void ZRHttpStream::zrStreaming()
{
    const int vBytes = FLimits.StreamSendBuffer;
    ::setsockopt(FConnection.Socket, SOL_SOCKET, SO_SNDBUF, &vBytes, sizeof vBytes);
}

bool ZRHttpStream::zrWait(short aEvents, ZRHttpClock::time_point aDeadline) const
{
    pollfd vPoll{FConnection.Socket, aEvents, 0};
    for (;;) {
        const int vReady = ::poll(&vPoll, 1, zrMillisecondsTo(aDeadline));
        if (vReady > 0)
            return true;
        if (vReady == 0 || errno != EINTR)
            return false;
    }
}

bool ZRHttpStream::is_readable() const
{
    return FConnection.zrBuffered() > 0;
}

bool ZRHttpStream::is_writable() const
{
    return zrWait(POLLOUT, zrWriteDeadline());
}

ssize_t ZRHttpStream::read(char *aData, size_t aSize)
{
    // The gate handed the request over whole: the library never needs the socket to read, and a
    // request thread never waits for a peer that sends slowly.
    const std::size_t vBuffered = FConnection.zrBuffered();
    if (vBuffered == 0) {
        FBroken = true;
        return -1;
    }
    const std::size_t vCount = std::min(vBuffered, aSize);
    std::memcpy(aData, FConnection.Buffer.data() + FConnection.Offset, vCount);
    FConnection.Offset += vCount;
    return ssize_t(vCount);
}

ssize_t ZRHttpStream::write(const char *aData, size_t aSize)
{
    // The gate asked for the body already; the library's own interim answer would be a second.
    if (FConnection.ContinueSent && std::string_view(aData, aSize) == ZRHttpConnection::cContinue) {
        FConnection.ContinueSent = false;
        return ssize_t(aSize);
    }
    size_t vDone = 0;
    while (vDone < aSize) {
        const ssize_t vSent = ::send(FConnection.Socket, aData + vDone, aSize - vDone, MSG_NOSIGNAL);
        if (vSent > 0) {
            vDone += size_t(vSent);
            FLastAccepted = ZRHttpClock::now();
            continue;
        }
        if (vSent < 0 && errno == EINTR)
            continue;
        if (vSent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && zrWait(POLLOUT, zrWriteDeadline()))
            continue;
        FBroken = true;
        return -1;
    }
    return ssize_t(aSize);
}

void ZRHttpStream::get_remote_ip_and_port(std::string &aIp, int &aPort) const
{
    aIp = FConnection.Address;
    aPort = FConnection.Port;
}

void ZRHttpStream::get_local_ip_and_port(std::string &aIp, int &aPort) const
{
    aIp = FConnection.LocalAddress;
    aPort = FConnection.LocalPort;
}

// Gate --------------------------------------------------------------------------------------

ZRHttpGate::ZRHttpGate(const ZRHttpLimits &aLimits, ZRLogThrottle *aRefusals, ZRReady aReady, ZRIsDevice aIsDevice,
                       ZRHttpAnswer aTooLarge)
    : FLimits(aLimits)
    , FRefusals(aRefusals)
    , FReady(std::move(aReady))
    , FIsDevice(std::move(aIsDevice))
    , FTooLarge(std::move(aTooLarge))
{
    if (::pipe2(FWake, O_NONBLOCK | O_CLOEXEC) != 0)
        FWake[0] = FWake[1] = -1;
    FThread = std::thread([this] { zrRun(); });
}

ZRHttpGate::~ZRHttpGate()
{
    zrStop();
    for (int vEnd : FWake)
        if (vEnd >= 0)
            ::close(vEnd);
}

void ZRHttpGate::zrWake()
{
    const char vByte = 1;
    [[maybe_unused]] const ssize_t vWritten = ::write(FWake[1], &vByte, 1);
}

void ZRHttpGate::zrAdmit(int aSocket)
{
    auto vConnection = std::make_shared<ZRHttpConnection>();
    vConnection->Socket = aSocket;
    zrAddressOf(aSocket, true, vConnection->Address, vConnection->Port);
    zrAddressOf(aSocket, false, vConnection->LocalAddress, vConnection->LocalPort);
    ::fcntl(aSocket, F_SETFL, ::fcntl(aSocket, F_GETFL) | O_NONBLOCK);
    vConnection->Waiting = true;
    vConnection->Deadline = ZRHttpClock::now() + FLimits.HeaderDeadline;
    const bool vDevice = FIsDevice && FIsDevice(vConnection->Address);
    {
        std::lock_guard vLock(FLock);
        int &vFromAddress = FPerAddress[vConnection->Address];
        const bool vFull = FOpen >= FLimits.Connections - (vDevice ? 0 : FLimits.ConnectionsReserved);
        if (!FStopping && !vFull && vFromAddress < FLimits.ConnectionsPerAddress) {
            ++vFromAddress;
            ++FOpen;
            FArrived.push_back(std::move(vConnection));
            zrWake();
            return;
        }
        if (vFromAddress == 0)
            FPerAddress.erase(vConnection->Address);
        if (FStopping)
            return;
    }
    zrRefuse(*vConnection, "503 Service Unavailable",
             QStringLiteral("connection refused, too many open").toStdString());
}

void ZRHttpGate::zrKeep(std::shared_ptr<ZRHttpConnection> aConnection)
{
    aConnection->zrCompact();
    aConnection->HeadersDone = false;
    aConnection->RequestEnd = 0;
    aConnection->ContinueSent = false;
    // What the peer sent behind its last request is the next one, already begun.
    aConnection->Waiting = aConnection->zrBuffered() > 0;
    aConnection->Deadline = ZRHttpClock::now() + (aConnection->Waiting ? FLimits.HeaderDeadline : FLimits.IdleTimeout);
    std::lock_guard vLock(FLock);
    if (FStopping) {
        zrForget(*aConnection);
        return;
    }
    FArrived.push_back(std::move(aConnection));
    zrWake();
}

void ZRHttpGate::zrRelease(const std::shared_ptr<ZRHttpConnection> &aConnection)
{
    std::lock_guard vLock(FLock);
    zrForget(*aConnection);
}

void ZRHttpGate::zrForget(const ZRHttpConnection &aConnection)
{
    // FLock is held.
    auto vFromAddress = FPerAddress.find(aConnection.Address);
    if (vFromAddress != FPerAddress.end() && --vFromAddress->second <= 0)
        FPerAddress.erase(vFromAddress);
    --FOpen;
}

void ZRHttpGate::zrStop()
{
    {
        std::lock_guard vLock(FLock);
        if (FStopping)
            return;
        FStopping = true;
    }
    zrWake();
    if (FThread.joinable())
        FThread.join();
}

void ZRHttpGate::zrRefuse(ZRHttpConnection &aConnection, const std::string &aStatus, const std::string &aWhy,
                          const std::string &aContentType, const std::string &aBody)
{
    if (FRefusals)
        FRefusals->zrAppend(
            cTrace, QString::fromStdString(aConnection.Address) + QStringLiteral(" ") + QString::fromStdString(aStatus),
            QStringLiteral("HTTP server: %1 from %2")
                .arg(QString::fromStdString(aWhy), QString::fromStdString(aConnection.Address)));
    std::string vAnswer = "HTTP/1.1 " + aStatus + "\r\nConnection: close\r\n";
    if (!aContentType.empty())
        vAnswer += "Content-Type: " + aContentType + "\r\n";
    vAnswer += "Content-Length: " + std::to_string(aBody.size()) + "\r\n\r\n" + aBody;
    // Best effort and never waited for: the peer may not read at all.
    [[maybe_unused]] const ssize_t vSent =
        ::send(aConnection.Socket, vAnswer.data(), vAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void ZRHttpGate::zrLinger(ZRHttpConnection &aConnection) const
{
    // A refused peer may still be sending: closing with its bytes unread would reset the
    // connection and could take the answer with it. The gate stops sending and reads on a moment.
    ::shutdown(aConnection.Socket, SHUT_WR);
    aConnection.Closing = true;
    aConnection.Buffer.clear();
    aConnection.Offset = 0;
    aConnection.Deadline = ZRHttpClock::now() + cLinger;
}

bool ZRHttpGate::zrRead(ZRHttpConnection &aConnection)
{
    char vChunk[16 * 1024];
    std::size_t vDiscarded = 0;
    for (;;) {
        const ssize_t vRead = ::recv(aConnection.Socket, vChunk, sizeof vChunk, 0);
        if (vRead > 0 && aConnection.Closing) {
            vDiscarded += std::size_t(vRead);
            if (vDiscarded > cLingerBytes)
                return true;
            continue;
        }
        if (vRead > 0) {
            if (!aConnection.Waiting) {
                aConnection.Waiting = true;
                aConnection.Deadline = ZRHttpClock::now() + FLimits.HeaderDeadline;
            }
            aConnection.Buffer.append(vChunk, size_t(vRead));
            // A device that holds its body back until its headers are acknowledged would wait for
            // the delayed acknowledgement otherwise, 40 ms a press.
            const int vOn = 1;
            ::setsockopt(aConnection.Socket, IPPROTO_TCP, TCP_QUICKACK, &vOn, sizeof vOn);
            // Enough to judge the request; the rest stays in the socket for the server.
            if (aConnection.zrBuffered() > FLimits.HeaderBytes + 4 + FLimits.BodyBytes)
                return true;
            continue;
        }
        if (vRead < 0 && errno == EINTR)
            continue;
        return vRead < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool ZRHttpGate::zrIsReady(ZRHttpConnection &aConnection, bool &aRefused)
{
    aRefused = false;
    const std::string_view vWaiting(aConnection.Buffer.data() + aConnection.Offset, aConnection.zrBuffered());
    if (!aConnection.HeadersDone) {
        const std::size_t vEnd = vWaiting.find("\r\n\r\n");
        if (vEnd == std::string_view::npos ? vWaiting.size() > FLimits.HeaderBytes : vEnd > FLimits.HeaderBytes) {
            zrRefuse(aConnection, "431 Request Header Fields Too Large", "request headers too large");
            aRefused = true;
            return false;
        }
        if (vEnd == std::string_view::npos)
            return false;
        const ZRHead vHead = readHead(vWaiting.substr(0, vEnd), FLimits.BodyBytes);
        if (!vHead.Refusal.empty() || vHead.TooLarge) {
            if (vHead.TooLarge)
                zrRefuse(aConnection, FTooLarge.Status, "request body too large", FTooLarge.ContentType,
                         FTooLarge.Body);
            else
                zrRefuse(aConnection, vHead.Refusal, vHead.Why);
            aRefused = true;
            return false;
        }
        // Headers done: the body has a deadline of its own.
        aConnection.HeadersDone = true;
        aConnection.RequestEnd = vEnd + 4 + vHead.Length;
        aConnection.Deadline = ZRHttpClock::now() + FLimits.BodyDeadline;
        if (vHead.Continue && vWaiting.size() < aConnection.RequestEnd) {
            // Best effort, as every answer of the gate: a fresh connection's buffer has room.
            aConnection.ContinueSent =
                ::send(aConnection.Socket, ZRHttpConnection::cContinue.data(), ZRHttpConnection::cContinue.size(),
                       MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(ZRHttpConnection::cContinue.size());
        }
    }
    return vWaiting.size() >= aConnection.RequestEnd;
}

void ZRHttpGate::zrRun()
{
    std::vector<std::shared_ptr<ZRHttpConnection>> vWaiting;
    std::vector<pollfd> vPolls;
    for (;;) {
        {
            std::lock_guard vLock(FLock);
            if (FStopping)
                break;
            for (auto &vArrived : FArrived)
                vWaiting.push_back(std::move(vArrived));
            FArrived.clear();
        }
        // Hand over or drop what is settled; a kept connection may bring its next request along.
        const ZRHttpClock::time_point vNow = ZRHttpClock::now();
        ZRHttpClock::time_point vNext = vNow + std::chrono::seconds(60);
        std::vector<std::shared_ptr<ZRHttpConnection>> vStill;
        vStill.reserve(vWaiting.size());
        for (auto &vConnection : vWaiting) {
            bool vRefused = false;
            if (!vConnection->Closing && vConnection->zrBuffered() > 0 && zrIsReady(*vConnection, vRefused)) {
                FReady(std::move(vConnection));
                continue;
            }
            if (!vRefused && !vConnection->Closing && vConnection->Deadline <= vNow && vConnection->Waiting &&
                !vConnection->HungUp) {
                zrRefuse(*vConnection, "408 Request Timeout", "request not complete in time");
                vRefused = true;
            }
            if (vRefused && !vConnection->HungUp)
                zrLinger(*vConnection);
            else if (vRefused || vConnection->Deadline <= vNow) {
                zrRelease(vConnection);
                vConnection.reset(); // closes it now, not after the next poll
                continue;
            }
            vNext = std::min(vNext, vConnection->Deadline);
            vStill.push_back(std::move(vConnection));
        }
        vWaiting.swap(vStill);

        vPolls.assign(1, pollfd{FWake[0], POLLIN, 0});
        for (const auto &vConnection : vWaiting)
            vPolls.push_back(pollfd{vConnection->Socket, POLLIN, 0});
        const int vReady = ::poll(vPolls.data(), nfds_t(vPolls.size()), zrMillisecondsTo(vNext) + 1);
        // Out of memory for the poll set, say: the gate must not end, so it tries again.
        if (vReady < 0 && errno != EINTR)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (vPolls[0].revents & POLLIN) {
            char vDrain[64];
            while (::read(FWake[0], vDrain, sizeof vDrain) > 0) {
            }
        }
        for (std::size_t i = 1; i < vPolls.size(); ++i) {
            if (vPolls[i].revents == 0)
                continue;
            ZRHttpConnection &vConnection = *vWaiting[i - 1];
            // A peer that hung up has its deadline now: what it sent is still judged once.
            if (!zrRead(vConnection)) {
                vConnection.HungUp = true;
                vConnection.Deadline = ZRHttpClock::now();
            }
        }
    }
    std::lock_guard vLock(FLock);
    for (const auto &vConnection : vWaiting)
        zrForget(*vConnection);
    for (const auto &vConnection : FArrived)
        zrForget(*vConnection);
    FArrived.clear();
}
