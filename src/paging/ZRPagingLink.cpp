#include "paging/ZRPagingLink.h"

using namespace ZRPagingFrame;

namespace {
// Far beyond the longest block of this line; what grows past it is noise.
constexpr qsizetype MaxBlock = 1024;
} // namespace

QList<ZRPagingEvent> ZRPagingReader::zrFeed(const QByteArray &aBytes)
{
    FBuffer += aBytes;
    QList<ZRPagingEvent> vEvents;
    const auto vIsAddress = [](char aChar) { return aChar >= '0' && aChar <= '9'; };
    while (!FBuffer.isEmpty()) {
        const char vFirst = FBuffer.front();
        if (vFirst == EOT) {
            // EOT <address> ENQ is a poll; an EOT alone ends an exchange and must not wait.
            if (FBuffer.size() >= 2 && vIsAddress(FBuffer.at(1))) {
                if (FBuffer.size() < 3)
                    break;
                if (FBuffer.at(2) == ENQ) {
                    vEvents.append(ZRPagingEvent{ZRPagingEvent::Poll, FBuffer.at(1), {}});
                    FBuffer.remove(0, 3);
                    continue;
                }
            }
            vEvents.append(ZRPagingEvent{ZRPagingEvent::Eot, 0, {}});
            FBuffer.remove(0, 1);
        } else if (vFirst == ACK || vFirst == NAK) {
            vEvents.append(ZRPagingEvent{vFirst == ACK ? ZRPagingEvent::Ack : ZRPagingEvent::Nak, 0, {}});
            FBuffer.remove(0, 1);
        } else if (vFirst == SOH) {
            const qsizetype vEtx = FBuffer.indexOf(ETX, 1);
            if (vEtx < 0 || vEtx + 1 >= FBuffer.size()) {
                if (FBuffer.size() <= MaxBlock)
                    break;
                FBuffer.remove(0, 1);
                continue;
            }
            const QByteArray vBlock = FBuffer.left(vEtx + 2);
            FBuffer.remove(0, vEtx + 2);
            ZRBlock vParsed;
            vEvents.append(ZRPagingEvent{
                zrParseBlock(vBlock, &vParsed) ? ZRPagingEvent::Block : ZRPagingEvent::BadBlock, 0, vBlock});
        } else if (vIsAddress(vFirst)) {
            if (FBuffer.size() < 2)
                break;
            if (FBuffer.at(1) == ENQ) {
                vEvents.append(ZRPagingEvent{ZRPagingEvent::Select, vFirst, {}});
                FBuffer.remove(0, 2);
            } else {
                FBuffer.remove(0, 1);
            }
        } else {
            FBuffer.remove(0, 1);
        }
    }
    return vEvents;
}

ZRPagingLink::ZRPagingLink(bool aControlStation, char aStationAddress, char aSystemAddress, ZRPagingTimes aTimes,
                           QObject *aParent)
    : QObject(aParent)
    , FControl(aControlStation)
    , FStation(aStationAddress)
    , FSystem(aSystemAddress)
    , FTimes(aTimes)
{
}

void ZRPagingLink::zrEnqueue(qint64 aId, const QByteArray &aBlock)
{
    FQueue.append({aId, aBlock});
    // An idle control station need not wait for its next poll; the short pause keeps the
    // select apart from the EOT that ended the last exchange, which would make it a poll.
    if (FControl && FState == State::Idle)
        emit zrArm(FTimes.FTurnaround);
}

bool ZRPagingLink::zrWithdraw(qint64 aId)
{
    for (qsizetype i = 0; i < FQueue.size(); ++i)
        if (FQueue.at(i).FId == aId) {
            if (i == 0 && FState == State::AwaitingBlockAck)
                return false;
            FQueue.removeAt(i);
            return true;
        }
    return false;
}

void ZRPagingLink::zrStart()
{
    FReader = {};
    zrIdle();
}

void ZRPagingLink::zrStop()
{
    FState = State::Stopped;
    emit zrArm(0);
    zrSetUp(false);
}

void ZRPagingLink::zrReceive(const QByteArray &aBytes)
{
    for (const ZRPagingEvent &vEvent : FReader.zrFeed(aBytes))
        if (FState != State::Stopped)
            zrEvent(vEvent);
}

void ZRPagingLink::zrIdle()
{
    FTries = 0;
    FState = State::Idle;
    emit zrArm(FControl ? (FQueue.isEmpty() ? FTimes.FPollInterval : FTimes.FTurnaround) : FTimes.FSilence);
}

void ZRPagingLink::zrEndExchange()
{
    emit zrWrite(QByteArray(1, EOT));
    zrIdle();
}

void ZRPagingLink::zrSelectSystem()
{
    FState = State::Selecting;
    ++FTries;
    emit zrWrite(zrSelect(FSystem));
    emit zrArm(FTimes.FResponse);
}

void ZRPagingLink::zrSendHead()
{
    FState = State::AwaitingBlockAck;
    ++FTries;
    emit zrWrite(FQueue.front().FBlock);
    emit zrArm(FTimes.FResponse);
}

void ZRPagingLink::zrHeadAnswered(bool aAck)
{
    if (!aAck && FTries <= MaxResends) {
        zrSendHead();
        return;
    }
    const qint64 vId = FQueue.takeFirst().FId;
    if (aAck)
        emit zrDelivered(vId);
    else
        emit zrRefused(vId);
    // The selected station takes the next block in the same exchange.
    if (!FQueue.isEmpty()) {
        FTries = 0;
        zrSendHead();
        return;
    }
    zrEndExchange();
}

void ZRPagingLink::zrFault()
{
    zrSetUp(false);
    zrEndExchange();
}

void ZRPagingLink::zrSetUp(bool aUp)
{
    if (FUp == aUp)
        return;
    FUp = aUp;
    emit zrUpChanged(aUp);
}

void ZRPagingLink::zrTakeBlock(const ZRPagingEvent &aEvent)
{
    ZRBlock vBlock;
    const bool vGood = aEvent.FKind == ZRPagingEvent::Block && zrParseBlock(aEvent.FBytes, &vBlock);
    emit zrWrite(QByteArray(1, vGood ? ACK : NAK));
    emit zrArm(FTimes.FResponse);
    if (vGood)
        emit zrBlockReceived(vBlock);
}

void ZRPagingLink::zrTimeout()
{
    switch (FState) {
    case State::Stopped:
        return;
    case State::Idle:
        if (FControl && !FQueue.isEmpty()) {
            zrSelectSystem();
        } else if (FControl) {
            FState = State::Polling;
            FTries = 1;
            emit zrWrite(zrPoll(FSystem));
            emit zrArm(FTimes.FResponse);
        } else {
            zrSetUp(false);
            emit zrArm(FTimes.FSilence);
        }
        return;
    case State::Selecting:
        // A polled station waits for its next poll rather than select into silence.
        if (!FControl) {
            zrEndExchange();
            return;
        }
        if (FTries > MaxResends) {
            zrFault();
            return;
        }
        zrSelectSystem();
        return;
    case State::Polling:
        if (FTries > MaxResends) {
            zrFault();
            return;
        }
        ++FTries;
        emit zrWrite(zrPoll(FSystem));
        emit zrArm(FTimes.FResponse);
        return;
    case State::AwaitingBlockAck:
        // Unanswered is not delivered: the block stays queued for the next exchange.
        if (FTries > MaxResends)
            zrFault();
        else
            zrSendHead();
        return;
    case State::ReceivingBlock:
        zrIdle();
        return;
    }
}

void ZRPagingLink::zrEvent(const ZRPagingEvent &aEvent)
{
    using K = ZRPagingEvent::Kind;
    if (!FControl && aEvent.FKind == K::Poll) {
        if (aEvent.FAddress != FStation)
            return;
        zrSetUp(true);
        FTries = 0;
        if (!FQueue.isEmpty())
            zrSelectSystem();
        else
            zrEndExchange();
        return;
    }
    if (aEvent.FKind == K::Select && (FState == State::Idle || FState == State::Polling)) {
        // Selected by the paging system (when it polled us or holds the turn): take its blocks.
        if (aEvent.FAddress != FStation)
            return;
        zrSetUp(true);
        FState = State::ReceivingBlock;
        emit zrWrite(QByteArray(1, ACK));
        emit zrArm(FTimes.FResponse);
        return;
    }
    switch (FState) {
    case State::Selecting:
        if (aEvent.FKind == K::Ack) {
            zrSetUp(true);
            FTries = 0;
            zrSendHead();
        } else if (aEvent.FKind == K::Nak || aEvent.FKind == K::Eot) {
            // Not ready: end the exchange and select again at the next turn.
            zrSetUp(true);
            emit zrWrite(QByteArray(1, EOT));
            FState = State::Idle;
            FTries = 0;
            emit zrArm(FControl ? FTimes.FPollInterval : FTimes.FSilence);
        }
        return;
    case State::AwaitingBlockAck:
        if (aEvent.FKind == K::Ack || aEvent.FKind == K::Nak) {
            zrSetUp(true);
            zrHeadAnswered(aEvent.FKind == K::Ack);
        } else if (aEvent.FKind == K::Eot) {
            zrIdle();
        }
        return;
    case State::Polling:
    case State::ReceivingBlock:
        if (aEvent.FKind == K::Block || aEvent.FKind == K::BadBlock) {
            zrSetUp(true);
            zrTakeBlock(aEvent);
        } else if (aEvent.FKind == K::Eot) {
            zrSetUp(true);
            zrIdle();
        }
        return;
    case State::Idle:
    case State::Stopped:
        return;
    }
}
