#pragma once

#include "paging/ZRPagingFrame.h"

#include <QByteArray>
#include <QList>
#include <QObject>

// What arrives on the line, cut into the units of basic mode.
struct ZRPagingEvent
{
    enum Kind { Ack, Nak, Eot, Poll, Select, Block, BadBlock };
    Kind FKind = Eot;
    char FAddress = 0; // Poll, Select
    QByteArray FBytes; // Block, BadBlock: the whole block
};

// Collects bytes until they make an event. Bytes that start nothing are dropped, and so is a
// block that grows past any block this line carries.
class ZRPagingReader
{
public:
    QList<ZRPagingEvent> zrFeed(const QByteArray &aBytes);

private:
    QByteArray FBuffer;
};

// The time-outs of an exchange, in milliseconds.
struct ZRPagingTimes
{
    int FResponse = 2000;     // for ACK, NAK, EOT or a block after our sequence or block
    int FPollInterval = 1000; // control station: between polls of an idle line
    int FSilence = 30000;     // polled station: without a poll the line counts as down
    int FTurnaround = 20;     // control station: from the end of an exchange to its next select
};

// The basic-mode link of one station to the paging system, in either role: as control
// station it polls the paging system while idle and selects it when blocks are queued; as
// polled station it selects the paging system when polled with blocks queued (else answers
// EOT), and takes the blocks the paging system selects it for. The selected station takes
// every queued block of one exchange, then EOT ends it. A block goes out again after NAK or
// silence, at most three times more; after a fourth NAK it is refused. It knows no port and no clock: bytes leave
// through zrWrite and every time-out is asked for with zrArm and reported back by zrTimeout.
class ZRPagingLink : public QObject
{
    Q_OBJECT

public:
    ZRPagingLink(bool aControlStation, char aStationAddress, char aSystemAddress, ZRPagingTimes aTimes = {},
                 QObject *aParent = nullptr);

    // A block to deliver; aId comes back with zrDelivered or zrRefused.
    void zrEnqueue(qint64 aId, const QByteArray &aBlock);
    // Withdraws a block not yet on the line; false when it is being sent or unknown.
    bool zrWithdraw(qint64 aId);
    qsizetype zrPending() const { return FQueue.size(); }
    bool zrUp() const { return FUp; }

    // The line is open: start from a quiet line.
    void zrStart();
    // The line is gone: the block in hand stays queued.
    void zrStop();
    void zrReceive(const QByteArray &aBytes);
    void zrTimeout();

    static constexpr int MaxResends = 3;

signals:
    void zrWrite(const QByteArray &aBytes);
    // aMSecs > 0: call zrTimeout after that long, replacing any earlier request; 0: cancel.
    void zrArm(int aMSecs);
    void zrDelivered(qint64 aId);
    void zrRefused(qint64 aId);
    void zrUpChanged(bool aUp);
    // A block the paging system sent (status, answers); handed on as it came.
    void zrBlockReceived(const ZRPagingFrame::ZRBlock &aBlock);

private:
    enum class State { Stopped, Idle, Selecting, AwaitingBlockAck, Polling, ReceivingBlock };
    struct Item
    {
        qint64 FId = 0;
        QByteArray FBlock;
    };

    void zrEvent(const ZRPagingEvent &aEvent);
    void zrIdle();
    void zrEndExchange();
    void zrSelectSystem();
    void zrSendHead();
    void zrHeadAnswered(bool aAck);
    void zrFault();
    void zrSetUp(bool aUp);
    void zrTakeBlock(const ZRPagingEvent &aEvent);

    const bool FControl;
    const char FStation;
    const char FSystem;
    const ZRPagingTimes FTimes;
    ZRPagingReader FReader;
    QList<Item> FQueue;
    State FState = State::Stopped;
    int FTries = 0; // sends of the head block or sequence in this exchange
    bool FUp = false;
};
