#pragma once

#include "store/ZRConnectionParams.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class ZRConnection;
class ZRQuery;

// The queue table a delivery thread drains: its name, key column (the delivery order) and
// posted column ("X" waiting, "O" delivered).
struct ZRPostQueueTable
{
    QString Table;
    QString Key;
    QString Posted;
};

// What one pass of a delivery thread came to.
enum class ZRPostPass {
    ppIdle,      // nothing to send (or nowhere to send it)
    ppDelivered, // the oldest waiting row went out and is marked
    ppFailed     // it did not go out; it stays waiting
};

// The loop both delivery threads run on a connection of their own (same parameters as the
// common one): one waiting row per pass, oldest first. While rows are delivered the next pass
// follows at once; after an idle or failed pass it pauses. A lost database is let go and
// attached again on a later pass, so delivery resumes by itself once the server is back.
// Each row is claimed in ZR_POSTCLAIM before it goes out, so that two senders on one database
// never post it both; a row another sender holds is waited for (the order stays), and a claim
// whose sender vanished runs out after cClaim.
class ZRPostThread
{
public:
    static constexpr std::chrono::milliseconds cPause{1000};
    // Longer than any post takes (the cloud holds its claim again before each call row).
    static constexpr std::chrono::milliseconds cClaim{60000};

    ZRPostThread(const ZRPostThread &) = delete;
    ZRPostThread &operator=(const ZRPostThread &) = delete;
    virtual ~ZRPostThread();

    // Starts the loop once; a second call does nothing.
    void zrStart();
    // Tells the loop to end and waits for it; a request in flight is let finish (its time-out at
    // most). Safe to call twice. Subclasses call it first in their destructor.
    void zrStop();
    bool zrIsRunning() const { return FThread.joinable(); }

    // The poll for the oldest waiting row: an equality on the queue's waiting index.
    static QString zrWaitingSQL(const ZRPostQueueTable &aQueue);

protected:
    // aName names the thread in the log "LOG".
    ZRPostThread(const ZRConnectionParams &aParams, const QString &aName, const ZRPostQueueTable &aQueue);

    // The oldest waiting row of the queue, all its columns, claimed for this sender; null when
    // none waits or another sender holds it.
    std::unique_ptr<ZRQuery> zrClaimOldestWaiting(ZRConnection &aConnection) const;
    // Holds the claim on aRow for another cClaim; false when it ran out and another sender took it.
    bool zrHoldClaim(ZRConnection &aConnection, const ZRQuery &aRow) const;
    // Marks that row delivered (audited) and lets its claim go, in one transaction.
    void zrMarkDelivered(ZRConnection &aConnection, const ZRQuery &aRow) const;
    // This database's installation id, read when the thread first attached.
    const QString &zrInstallationId() const { return FInstallationId; }

    // One pass; runs on the thread. Errors raised here are logged once and the pass counts as
    // failed; a database error also drops the connection.
    virtual ZRPostPass zrDeliverNext(ZRConnection &aConnection) = 0;

private:
    void zrRun(std::stop_token aStop);
    void zrReport(const QString &aError);
    void zrPause(std::stop_token aStop);
    bool zrClaim(ZRConnection &aConnection, const QVariant &aKey) const;
    void zrReleaseClaims(ZRConnection &aConnection) const;

    ZRConnectionParams FParams;
    QString FName;
    ZRPostQueueTable FQueue;
    QString FSender; // this thread's mark on its claims
    QString FInstallationId;
    QString FLastError; // thread only: each error is logged once until a pass goes through
    std::mutex FPauseLock;
    std::condition_variable_any FPauseWake;
    std::jthread FThread;
};
