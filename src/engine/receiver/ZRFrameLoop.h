#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

enum class ZRFrameKind { Event, Learning };

// Cuts the receiver's character stream into frames. It keeps the receive buffer (characters
// waiting for the rest of their frame) and the heartbeat buffer (the receiver's "|" answers
// and one "|" per handled frame) that the port watchdog asks about.
//
// The buffer stays bounded: characters that cannot start a frame are discarded, so after each
// receive event it holds at most one incomplete frame.
class ZRFrameLoop
{
public:
    using ZRFrameHandler = std::function<void(ZRFrameKind aKind, const QByteArray &aFrame)>;
    using ZRErrorHandler = std::function<void(const QByteArray &aFrame, const QString &aMessage)>;

    // One receive event. Every whole frame goes to aOnFrame in arrival order, already removed
    // from the buffer; a frame whose handler throws is dropped, reported to aOnError, and the
    // loop goes on. True when the event showed the receiver alive.
    bool zrReceive(const QByteArray &aChunk, const ZRFrameHandler &aOnFrame, const ZRErrorHandler &aOnError);

    // After the port opens: nothing waits, and the first watchdog tick passes.
    void zrAfterOpen();

    bool zrHeartbeatSeen() const { return FHeartbeat.contains('|'); }
    void zrClearHeartbeat() { FHeartbeat.clear(); }

    const QByteArray &zrReceiveBuffer() const { return FReceiveBuffer; }
    const QByteArray &zrHeartbeatBuffer() const { return FHeartbeat; }
    // Characters thrown away because no frame could start with them.
    qint64 zrDiscardedBytes() const { return FDiscarded; }

private:
    void zrHeartbeat();

    QByteArray FReceiveBuffer;
    QByteArray FHeartbeat;
    qint64 FDiscarded = 0;
};
