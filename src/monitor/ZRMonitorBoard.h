#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <mutex>

// The list the web monitor shows, handed from the main thread to the HTTP server's threads:
// the latest JSON text with a version, the open event streams and their cap.
class ZRMonitorBoard
{
public:
    // Each open stream holds one request thread; the station adds as many threads.
    static constexpr int cMaxStreams = 100;

    enum class ZRWaited { wChanged, wHeartbeat, wStopped };

    // Main thread: a new list.
    void zrPublish(QByteArray aJson);
    QByteArray zrLatest() const;
    // Until there is a version after aSeen (aSeen and aJson then hold it), aTimeout passed, or the
    // board stopped.
    ZRWaited zrWait(quint64 &aSeen, std::chrono::milliseconds aTimeout, QByteArray &aJson) const;

    // A stream may open while fewer than cMaxStreams are open.
    bool zrOpenStream();
    void zrCloseStream();
    int zrStreams() const;

    // Ends every stream (before the server stops).
    void zrStop();

private:
    mutable std::mutex FLock;
    mutable std::condition_variable FChanged;
    QByteArray FJson = QByteArrayLiteral("{\"Calls\":[]}");
    quint64 FVersion = 0;
    int FStreams = 0;
    bool FStopped = false;
};
