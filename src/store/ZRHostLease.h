#pragma once

#include "store/ZRConnectionParams.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class ZRConnection;

// How long a hosting lease lasts after its last renewal, and how often its holder renews it.
struct ZRHostLeaseTiming
{
    std::chrono::milliseconds Period{20000};
    std::chrono::milliseconds Renew{5000};
};

// Who holds a hosting lease: shown to a station that is refused.
struct ZRHostHolder
{
    QString Machine;
    QString Folder;
    qint64 Process = 0;

    // This machine's name, the station folder and this process.
    static ZRHostHolder zrThisProcess();
};

// One hosting station per database: the row of ZR_HOST names the station that holds the lease
// and until when (by the server's clock, so that the machines' clocks do not matter). Taken at
// start, renewed by a thread of its own on an attachment of its own (a long backup on the main
// thread does not let it run out), let go at the end. A lease that is not renewed runs out, so
// that a crashed host can be replaced. The lease and the claims are bookkeeping, not data: they
// are written without audit.
class ZRHostLease : public QObject
{
    Q_OBJECT

public:
    // Takes the lease on the database of aParams, or raises ZRError naming the station that
    // holds it.
    explicit ZRHostLease(const ZRConnectionParams &aParams, ZRHostLeaseTiming aTiming = ZRHostLeaseTiming(),
                         ZRHostHolder aHolder = ZRHostHolder::zrThisProcess(), QObject *aParent = nullptr);
    // Stops renewing and lets the lease go.
    ~ZRHostLease() override;
    ZRHostLease(const ZRHostLease &) = delete;
    ZRHostLease &operator=(const ZRHostLease &) = delete;

    // This holder's own mark in the row.
    const QString &zrToken() const { return FToken; }

signals:
    // Another station took the lease over after this one's had run out; this station must stop
    // hosting. Delivered on the thread that made the lease.
    void zrLost(const QString &aMessage);

private:
    bool zrTake(ZRConnection &aConnection);
    bool zrRenew(ZRConnection &aConnection);
    void zrRelease(ZRConnection &aConnection);
    void zrRun(std::stop_token aStop);

    ZRConnectionParams FParams;
    ZRHostLeaseTiming FTiming;
    ZRHostHolder FHolder;
    QString FToken;
    // The thread's while it runs; the destructor's after.
    std::unique_ptr<ZRConnection> FConnection;
    std::mutex FWaitLock;
    std::condition_variable_any FWake;
    std::jthread FThread;
};
