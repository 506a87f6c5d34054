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
class ZRPostThread
{
public:
    static constexpr std::chrono::milliseconds cPause{1000};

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

    // The oldest waiting row of the queue, all its columns; eof when none waits.
    std::unique_ptr<ZRQuery> zrOldestWaiting(ZRConnection &aConnection) const;
    // Marks that row delivered (audited).
    void zrMarkDelivered(ZRConnection &aConnection, const ZRQuery &aRow) const;

    // One pass; runs on the thread. Errors raised here are logged once and the pass counts as
    // failed; a database error also drops the connection.
    virtual ZRPostPass zrDeliverNext(ZRConnection &aConnection) = 0;

private:
    void zrRun(std::stop_token aStop);
    void zrReport(const QString &aError);
    void zrPause(std::stop_token aStop);

    ZRConnectionParams FParams;
    QString FName;
    ZRPostQueueTable FQueue;
    QString FLastError; // thread only: each error is logged once until a pass goes through
    std::mutex FPauseLock;
    std::condition_variable_any FPauseWake;
    std::jthread FThread;
};
