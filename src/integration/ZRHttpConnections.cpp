#include "integration/ZRHttpConnections.h"

#include "integration/ZRHttpLog.h"

#include <QString>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

const QString cTrace = QStringLiteral("LOG");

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

// The value of a header in a header block, '' when absent; names ignore case.
std::string zrHeader(const std::string &aHeaders, const char *aName)
{
    const std::size_t vNameLength = std::strlen(aName);
    std::size_t vLine = aHeaders.find("\r\n");
    while (vLine != std::string::npos && vLine + 2 < aHeaders.size()) {
        const std::size_t vStart = vLine + 2;
        vLine = aHeaders.find("\r\n", vStart);
        const std::string_view vText(aHeaders.data() + vStart,
                                     (vLine == std::string::npos ? aHeaders.size() : vLine) - vStart);
        if (vText.size() > vNameLength && vText[vNameLength] == ':' &&
            ::strncasecmp(vText.data(), aName, vNameLength) == 0) {
            std::string_view vValue = vText.substr(vNameLength + 1);
            while (!vValue.empty() && (vValue.front() == ' ' || vValue.front() == '\t'))
                vValue.remove_prefix(1);
            return std::string(vValue);
        }
    }
    return std::string();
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
    , FReadDeadline(ZRHttpClock::now() + aLimits.BodyDeadline)
{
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
    return FConnection.zrBuffered() > 0 || zrWait(POLLIN, FReadDeadline);
}

bool ZRHttpStream::is_writable() const
{
    return zrWait(POLLOUT, ZRHttpClock::now() + FLimits.WriteDeadline);
}

ssize_t ZRHttpStream::read(char *aData, size_t aSize)
{
    if (const std::size_t vBuffered = FConnection.zrBuffered(); vBuffered > 0) {
        const std::size_t vCount = std::min(vBuffered, aSize);
        std::memcpy(aData, FConnection.Buffer.data() + FConnection.Offset, vCount);
        FConnection.Offset += vCount;
        return ssize_t(vCount);
    }
    for (;;) {
        const ssize_t vRead = ::recv(FConnection.Socket, aData, aSize, 0);
        if (vRead > 0)
            return vRead;
        if (vRead < 0 && errno == EINTR)
            continue;
        if (vRead < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && zrWait(POLLIN, FReadDeadline))
            continue;
        FBroken = true;
        return -1;
    }
}

ssize_t ZRHttpStream::write(const char *aData, size_t aSize)
{
    const ZRHttpClock::time_point vDeadline = ZRHttpClock::now() + FLimits.WriteDeadline;
    size_t vDone = 0;
    while (vDone < aSize) {
        const ssize_t vSent = ::send(FConnection.Socket, aData + vDone, aSize - vDone, MSG_NOSIGNAL);
        if (vSent > 0) {
            vDone += size_t(vSent);
            continue;
        }
        if (vSent < 0 && errno == EINTR)
            continue;
        if (vSent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && zrWait(POLLOUT, vDeadline))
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

ZRHttpGate::ZRHttpGate(const ZRHttpLimits &aLimits, ZRLogThrottle *aRefusals, ZRReady aReady)
    : FLimits(aLimits)
    , FRefusals(aRefusals)
    , FReady(std::move(aReady))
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

int ZRHttpGate::zrOpenConnections() const
{
    std::lock_guard vLock(FLock);
    return FOpen;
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
    {
        std::lock_guard vLock(FLock);
        int &vFromAddress = FPerAddress[vConnection->Address];
        const bool vFull = FOpen >= FLimits.Connections;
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

void ZRHttpGate::zrRefuse(ZRHttpConnection &aConnection, const char *aStatus, const std::string &aWhy)
{
    if (FRefusals)
        FRefusals->zrAppend(cTrace, QString::fromStdString(aConnection.Address) + QStringLiteral(" ") + aStatus,
                            QStringLiteral("HTTP server: %1 from %2")
                                .arg(QString::fromStdString(aWhy), QString::fromStdString(aConnection.Address)));
    const std::string vAnswer =
        std::string("HTTP/1.1 ") + aStatus + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    // Best effort and never waited for: the peer may not read at all.
    [[maybe_unused]] const ssize_t vSent =
        ::send(aConnection.Socket, vAnswer.data(), vAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool ZRHttpGate::zrRead(ZRHttpConnection &aConnection)
{
    char vChunk[16 * 1024];
    for (;;) {
        const ssize_t vRead = ::recv(aConnection.Socket, vChunk, sizeof vChunk, 0);
        if (vRead > 0) {
            if (!aConnection.Waiting) {
                aConnection.Waiting = true;
                aConnection.Deadline = ZRHttpClock::now() + FLimits.HeaderDeadline;
            }
            aConnection.Buffer.append(vChunk, size_t(vRead));
            // Enough to judge the request; the rest stays in the socket for the server.
            if (aConnection.zrBuffered() > FLimits.HeaderBytes + FLimits.BodyBytes)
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
    const std::size_t vEnd = vWaiting.find("\r\n\r\n");
    if (vEnd == std::string_view::npos) {
        if (vWaiting.size() > FLimits.HeaderBytes) {
            zrRefuse(aConnection, "431 Request Header Fields Too Large", "request headers too large");
            aRefused = true;
        }
        return false;
    }
    if (vEnd > FLimits.HeaderBytes) {
        zrRefuse(aConnection, "431 Request Header Fields Too Large", "request headers too large");
        aRefused = true;
        return false;
    }
    const std::string vHeaders(vWaiting.substr(0, vEnd + 2));
    // A chunked body, or one the peer sends only after "100 Continue", is read by the request
    // thread under the body deadline; so is a body too large to wait for.
    if (!zrHeader(vHeaders, "Transfer-Encoding").empty() || !zrHeader(vHeaders, "Expect").empty())
        return true;
    const std::string vLength = zrHeader(vHeaders, "Content-Length");
    if (vLength.empty())
        return true;
    char *vStop = nullptr;
    const unsigned long long vBody = std::strtoull(vLength.c_str(), &vStop, 10);
    if (vStop == vLength.c_str() || vBody > FLimits.BodyBytes)
        return true;
    if (vWaiting.size() - (vEnd + 4) >= vBody)
        return true;
    // Headers done: the body has a deadline of its own.
    if (!aConnection.HeadersDone) {
        aConnection.HeadersDone = true;
        aConnection.Deadline = ZRHttpClock::now() + FLimits.BodyDeadline;
    }
    return false;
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
            if (vConnection->zrBuffered() > 0 && zrIsReady(*vConnection, vRefused)) {
                FReady(std::move(vConnection));
                continue;
            }
            if (!vRefused && vConnection->Deadline <= vNow && vConnection->Waiting && !vConnection->HungUp)
                zrRefuse(*vConnection, "408 Request Timeout", "request not complete in time");
            if (vRefused || vConnection->Deadline <= vNow) {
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
