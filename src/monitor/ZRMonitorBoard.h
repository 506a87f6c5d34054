#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// The list the web monitor shows, handed from the feed's thread to the HTTP server's threads:
// the latest JSON text with a version, the open event streams and their cap. It also counts the
// changes of the calls, so the feed reads the list only while somebody is there to see it: a
// change without a reader only makes the list stale, and the first reader to come asks for it.
class ZRMonitorBoard
{
public:
    // Each open stream holds one request thread; the station adds as many threads.
    static constexpr int cMaxStreams = 100;

    enum class ZRWaited { wChanged, wHeartbeat, wStopped };

    // What a stream has sent: the version, and the change its first list must reflect.
    struct ZRSeen
    {
        quint64 Version = 0;
        quint64 Change = 0;
    };

    // The feed: calls changed (or the look did); answers whether a reader is waiting for them.
    bool zrMarkChanged();
    // The changes so far: a list read after this reflects them.
    quint64 zrChanges() const;
    // A new list, as read after aChanges.
    void zrPublish(QByteArray aJson, quint64 aChanges);
    // Called, on the asking thread, when a reader needs a list the board does not hold.
    void zrSetOnDemand(std::function<void()> aDemand);

    // The list as it stands now: waits up to aTimeout for a read after the last change.
    QByteArray zrCurrent(std::chrono::milliseconds aTimeout);
    // Until there is a version after aSeen that is current as of the stream's start (aSeen and
    // aJson then hold it), aTimeout passed, or the board stopped.
    ZRWaited zrWait(ZRSeen &aSeen, std::chrono::milliseconds aTimeout, QByteArray &aJson) const;

    // A stream may open while fewer than cMaxStreams are open; aSeen is set for its first wait.
    bool zrOpenStream(ZRSeen &aSeen);
    void zrCloseStream();

    // Ends every stream (before the server stops).
    void zrStop();

private:
    bool zrStale() const { return FReadAfter < FChanges; }
    void zrAsk();

    mutable std::mutex FLock;
    mutable std::condition_variable FChanged;
    QByteArray FJson = QByteArrayLiteral("{\"Calls\":[]}");
    quint64 FVersion = 0;
    quint64 FChanges = 1; // nothing read yet
    quint64 FReadAfter = 0;
    std::function<void()> FDemand;
    int FStreams = 0;
    int FWaiters = 0;
    bool FStopped = false;
};
