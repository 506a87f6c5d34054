#pragma once

#include "engine/receiver/ZRBellSink.h"
#include "integration/ZRHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

// The presses the call engine would get, with the thread each arrived on.
class ZRTestBellSink : public ZRBellSink
{
public:
    void oroutine_DoBell(const ZRBellPress &aPress) override;
    QList<ZRBellPress> zrPresses() const;
    QList<bool> zrOnMainThread() const;
    // A message starting "database:" is raised as a database error.
    void zrRefuse(const QString &aMessage) { FRefusal = aMessage; }

private:
    mutable QMutex FLock;
    QList<ZRBellPress> FPresses;
    QList<bool> FOnMainThread;
    QString FRefusal;
};

// A raw connection to the server from a chosen loopback address, as a device or an attacker
// would hold it.
class ZRRawClient
{
public:
    ZRRawClient(const char *aFrom, int aPort);
    ~ZRRawClient();
    ZRRawClient(const ZRRawClient &) = delete;
    ZRRawClient &operator=(const ZRRawClient &) = delete;

    bool zrIsConnected() const { return FSocket >= 0; }
    bool zrSend(const QByteArray &aData) const;
    // What came back within aMs: one whole answer (headers and Content-Length body), or what
    // arrived before the peer closed or the time ran out.
    QByteArray zrAnswer(int aMs = 10000);
    // True when the server closed the connection within aMs.
    bool zrClosedWithin(int aMs);

private:
    bool zrReceive(int aMs);

    int FSocket = -1;
    QByteArray FPending;
    bool FClosed = false;
};

// The body of a bell press as the field devices send it.
QByteArray zrPressBody(const QString &aChip, const QString &aKeyNumber = QStringLiteral("1"));

// A streamed route, "/stream", that writes 4 KiB every few milliseconds for as long as its reader
// takes them, as an event stream in a press flood would.
class ZRTestStream
{
public:
    ZRHttpRouteMount zrRoute() const;
    int zrOpen() const { return FCounts->Open; }
    // The most bytes one stream handed to the server before it ended.
    qint64 zrMostWritten() const { return FCounts->MostWritten; }

private:
    struct ZRCounts
    {
        std::atomic_int Open{0};
        std::atomic<qint64> MostWritten{0};
    };
    std::shared_ptr<ZRCounts> FCounts = std::make_shared<ZRCounts>();
};

// One kind of hostile client: what each of its connections sends first and holds on to, from how
// many loopback addresses, and what the station answers.
struct ZRHostileKind
{
    const char *Name;
    QByteArray Request;
    int Connections = 1;
    // 0: from 127.0.0.1, a device address (a browser on the station machine, say); else from
    // 127.0.0.2 on.
    int Addresses = 0;
    // The status line each connection gets first (a prefix), '' for none to look for.
    QByteArray Answer;
    // How many connections get it; -1: all of them.
    int Answered = -1;
    // Reads the stream and stalls; the station drops it.
    bool Stalls = false;
};

// The hostile clients the station is held against; the bell they press is cHostileChip.
QList<ZRHostileKind> zrHostileKinds();
inline const QString cHostileChip = QStringLiteral("BAD000");

// The connections of one hostile kind, opened and holding.
class ZRHostileClients
{
public:
    ZRHostileClients(const ZRHostileKind &aKind, int aPort);
    std::vector<std::unique_ptr<ZRRawClient>> &zrClients() { return FClients; }

private:
    std::vector<std::unique_ptr<ZRRawClient>> FClients;
};

// A field device pressing its bell over HTTP on one kept connection.
struct ZRDevicePresses
{
    QList<int> Statuses;    // per press, 0 for no answer
    std::vector<double> Ms; // the time each press took
};
ZRDevicePresses zrPressFromDevice(int aPort, const QString &aChip, int aCount);

// The limits the hostile clients meet: short deadlines, so holding ones end soon.
ZRHttpLimits zrHostileLimits();
// The server the hostile clients meet: on loopback, 127.0.0.1 its one device address, presses
// going to aSink, aStream mounted, four request threads and one for each stream.
class ZRTestCloudPeer;
// A server of the tests' own on a loopback port: four request threads, the devices' key
// aAccessKey, the document store of aCloud and the database of aParams.
ZRHttpServerConfig zrLoopbackConfig(const ZRTestCloudPeer &aCloud, const ZRConnectionParams &aParams,
                                    const QString &aAccessKey);

ZRHttpServerConfig zrHostileConfig(ZRBellSink &aSink, const ZRTestStream &aStream);
// 640 connections and their server ends exceed the usual 1024 descriptors.
void zrRaiseFileLimit();
