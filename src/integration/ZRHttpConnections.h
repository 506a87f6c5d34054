#pragma once

#include "integration/ZRHttpLimits.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class ZRLogThrottle;

using ZRHttpClock = std::chrono::steady_clock;

// One accepted connection: its socket, its peer, and what was read of it ahead of the server.
struct ZRHttpConnection
{
    // The interim answer that asks a peer waiting on "Expect: 100-continue" for its body.
    static constexpr std::string_view cContinue = "HTTP/1.1 100 Continue\r\n\r\n";

    ~ZRHttpConnection();

    int Socket = -1;
    std::string Address;
    int Port = 0;
    std::string LocalAddress;
    int LocalPort = 0;
    std::string Buffer;         // read, not yet given to the server from Offset on
    std::size_t Offset = 0;     // the server reads the buffer one byte at a time: no erasing in front
    bool Waiting = false;       // a request has begun (or the connection is new)
    bool HeadersDone = false;   // the waiting request's body is on its way
    std::size_t RequestEnd = 0; // once HeadersDone: where the waiting request ends, from Offset
    bool ContinueSent = false;  // the gate told the peer to send its body
    bool HungUp = false;        // the peer closed its side
    bool Closing = false;       // refused: the gate reads on for a moment, then closes
    ZRHttpClock::time_point Deadline;
    int Served = 0;

    std::size_t zrBuffered() const { return Buffer.size() - Offset; }
    void zrCompact();
};

// A request's view of its connection for the server library: reads come from what the gate
// buffered, the whole request; writes go to the socket and give up once the peer took no byte for
// WriteDeadline, so no request thread waits on a peer for longer than the limits allow.
class ZRHttpStream : public httplib::Stream
{
public:
    ZRHttpStream(ZRHttpConnection &aConnection, const ZRHttpLimits &aLimits);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *aData, size_t aSize) override;
    ssize_t write(const char *aData, size_t aSize) override;
    void get_remote_ip_and_port(std::string &aIp, int &aPort) const override;
    void get_local_ip_and_port(std::string &aIp, int &aPort) const override;
    socket_t socket() const override { return FConnection.Socket; }

    // The connection ends with this answer (a refusal: what follows it is not a request).
    void zrEndAfterAnswer() { FEnds = true; }
    bool zrEnds() const { return FEnds || FBroken; }
    // A streamed answer: a small send buffer, so a stalled reader shows within the write deadline.
    void zrStreaming();

private:
    bool zrWait(short aEvents, ZRHttpClock::time_point aDeadline) const;
    ZRHttpClock::time_point zrWriteDeadline() const { return FLastAccepted + FLimits.WriteDeadline; }

    ZRHttpConnection &FConnection;
    const ZRHttpLimits &FLimits;
    ZRHttpClock::time_point FLastAccepted;
    // A read or a write ran out of time or failed: the connection cannot be kept.
    bool FBroken = false;
    bool FEnds = false;
};

// An answer the gate sends itself: the status ("413 Payload Too Large"), content type and body.
struct ZRHttpAnswer
{
    std::string Status;
    std::string ContentType;
    std::string Body;
};

// Holds the connections that wait for a request, on one thread of its own, and hands a
// connection to the request threads only once its request line, headers and whole body have
// arrived: a peer that sends slowly or not at all costs a socket, never a request thread.
// Refuses, and closes, what it cannot frame alone: a body without Content-Length (chunked ones
// included), Content-Length twice or beside Transfer-Encoding, a malformed header block, a body
// over BodyBytes. Refuses connections beyond the per-address and total caps (keeping
// ConnectionsReserved of them for the device addresses), answers 408 to requests that miss their
// deadline, closes idle kept connections, and logs refusals rate-limited.
class ZRHttpGate
{
public:
    using ZRReady = std::function<void(std::shared_ptr<ZRHttpConnection>)>;
    using ZRIsDevice = std::function<bool(const std::string &aAddress)>;

    // aReady runs on the gate's thread, aIsDevice on the accepting one; aRefusals is not owned.
    // aTooLarge answers a body over BodyBytes: the routes' own answer, so a device cannot tell who
    // refused.
    ZRHttpGate(const ZRHttpLimits &aLimits, ZRLogThrottle *aRefusals, ZRReady aReady, ZRIsDevice aIsDevice = {},
               ZRHttpAnswer aTooLarge = {"413 Payload Too Large", {}, {}});
    ~ZRHttpGate();
    ZRHttpGate(const ZRHttpGate &) = delete;
    ZRHttpGate &operator=(const ZRHttpGate &) = delete;

    // A connection just accepted; from any thread.
    void zrAdmit(int aSocket);
    // A request thread is done with a connection the server keeps.
    void zrKeep(std::shared_ptr<ZRHttpConnection> aConnection);
    // A request thread is done with a connection that ends.
    void zrRelease(const std::shared_ptr<ZRHttpConnection> &aConnection);
    // Closes every waiting connection; later ones are closed at once.
    void zrStop();

private:
    void zrRun();
    void zrWake();
    // Reads what arrived; false when the peer closed or the request cannot be served.
    bool zrRead(ZRHttpConnection &aConnection);
    // True when the request waiting on aConnection is whole enough for a request thread.
    bool zrIsReady(ZRHttpConnection &aConnection, bool &aRefused);
    void zrRefuse(ZRHttpConnection &aConnection, const std::string &aStatus, const std::string &aWhy,
                  const std::string &aContentType = std::string(), const std::string &aBody = std::string());
    void zrLinger(ZRHttpConnection &aConnection) const;
    void zrForget(const ZRHttpConnection &aConnection);

    const ZRHttpLimits FLimits;
    ZRLogThrottle *FRefusals;
    ZRReady FReady;
    ZRIsDevice FIsDevice;
    ZRHttpAnswer FTooLarge;
    int FWake[2] = {-1, -1};

    mutable std::mutex FLock;
    bool FStopping = false;
    std::deque<std::shared_ptr<ZRHttpConnection>> FArrived; // admitted or kept, not yet polled
    std::map<std::string, int> FPerAddress;
    int FOpen = 0;
    std::thread FThread;
};
