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
#include <thread>
#include <vector>

class ZRLogThrottle;

using ZRHttpClock = std::chrono::steady_clock;

// One accepted connection: its socket, its peer, and what was read of it ahead of the server.
struct ZRHttpConnection
{
    ~ZRHttpConnection();

    int Socket = -1;
    std::string Address;
    int Port = 0;
    std::string LocalAddress;
    int LocalPort = 0;
    std::string Buffer;       // read, not yet given to the server from Offset on
    std::size_t Offset = 0;   // the server reads the buffer one byte at a time: no erasing in front
    bool Waiting = false;     // a request has begun (or the connection is new)
    bool HeadersDone = false; // the waiting request's body is on its way
    bool HungUp = false;      // the peer closed its side
    ZRHttpClock::time_point Deadline;
    int Served = 0;

    std::size_t zrBuffered() const { return Buffer.size() - Offset; }
    void zrCompact();
};

// A request's view of its connection for the server library: the buffered bytes first, then the
// socket, each read and write bounded by a deadline, so no request thread waits on a peer for
// longer than the limits allow.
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

    // A read or a write ran out of time or failed: the connection cannot be kept.
    bool zrBroken() const { return FBroken; }

private:
    bool zrWait(short aEvents, ZRHttpClock::time_point aDeadline) const;

    ZRHttpConnection &FConnection;
    const ZRHttpLimits &FLimits;
    ZRHttpClock::time_point FReadDeadline;
    bool FBroken = false;
};

// Holds the connections that wait for a request, on one thread of its own, and hands a
// connection to the request threads only once its request line, headers and (up to BodyBytes)
// body have arrived: a peer that sends slowly or not at all costs a socket, never a request
// thread. Refuses connections beyond the per-address and total caps, answers 408 to requests
// that miss their deadline, closes idle kept connections, and logs refusals rate-limited.
class ZRHttpGate
{
public:
    using ZRReady = std::function<void(std::shared_ptr<ZRHttpConnection>)>;

    // aReady runs on the gate's thread; aRefusals is not owned.
    ZRHttpGate(const ZRHttpLimits &aLimits, ZRLogThrottle *aRefusals, ZRReady aReady);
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

    int zrOpenConnections() const;

private:
    void zrRun();
    void zrWake();
    // Reads what arrived; false when the peer closed or the request cannot be served.
    bool zrRead(ZRHttpConnection &aConnection);
    // True when the request waiting on aConnection is whole enough for a request thread.
    bool zrIsReady(ZRHttpConnection &aConnection, bool &aRefused);
    void zrRefuse(ZRHttpConnection &aConnection, const char *aStatus, const std::string &aWhy);
    void zrForget(const ZRHttpConnection &aConnection);

    const ZRHttpLimits FLimits;
    ZRLogThrottle *FRefusals;
    ZRReady FReady;
    int FWake[2] = {-1, -1};

    mutable std::mutex FLock;
    bool FStopping = false;
    std::deque<std::shared_ptr<ZRHttpConnection>> FArrived; // admitted or kept, not yet polled
    std::map<std::string, int> FPerAddress;
    int FOpen = 0;
    std::thread FThread;
};
