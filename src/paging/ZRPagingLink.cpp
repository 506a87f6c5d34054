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
    while (!FBuffer.isEmpty()) {
        const char vFirst = FBuffer.front();
        if (vFirst == ACK || vFirst == NAK || vFirst == EOT) {
            vEvents.append(ZRPagingEvent{vFirst == ACK   ? ZRPagingEvent::Ack
                                         : vFirst == NAK ? ZRPagingEvent::Nak
                                                         : ZRPagingEvent::Eot,
                                         0,
                                         {}});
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
        } else if (vFirst >= '1' && vFirst <= '9') {
            if (FBuffer.size() < 3)
                break;
            const char vKind = FBuffer.at(1);
            if (FBuffer.at(2) == ENQ && (vKind == 'P' || vKind == 'S')) {
                vEvents.append(ZRPagingEvent{vKind == 'P' ? ZRPagingEvent::Poll : ZRPagingEvent::Select, vFirst, {}});
                FBuffer.remove(0, 3);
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
    // An idle control station need not wait for its next poll.
    if (FControl && FState == State::Idle)
        zrIdle();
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
    if (FControl && !FQueue.isEmpty()) {
        FState = State::Selecting;
        FTries = 1;
        emit zrWrite(zrSelect(FSystem));
        emit zrArm(FTimes.FResponse);
        return;
    }
    FState = State::Idle;
    emit zrArm(FControl ? FTimes.FPollInterval : FTimes.FSilence);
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
    emit zrWrite(QByteArray(1, EOT));
    zrIdle();
}

void ZRPagingLink::zrFault()
{
    zrSetUp(false);
    emit zrWrite(QByteArray(1, EOT));
    FTries = 0;
    FState = State::Idle;
    emit zrArm(FControl ? FTimes.FPollInterval : FTimes.FSilence);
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
            zrIdle();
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
    case State::Polling:
        if (FTries > MaxResends) {
            zrFault();
            return;
        }
        ++FTries;
        emit zrWrite(FState == State::Selecting ? zrSelect(FSystem) : zrPoll(FSystem));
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
    if (!FControl && (aEvent.FKind == K::Poll || aEvent.FKind == K::Select)) {
        if (aEvent.FAddress != FStation)
            return;
        zrSetUp(true);
        if (aEvent.FKind == K::Select) {
            FState = State::ReceivingBlock;
            emit zrWrite(QByteArray(1, ACK));
            emit zrArm(FTimes.FResponse);
        } else if (!FQueue.isEmpty()) {
            FTries = 0;
            zrSendHead();
        } else {
            emit zrWrite(QByteArray(1, EOT));
            zrIdle();
        }
        return;
    }
    switch (FState) {
    case State::Selecting:
        zrSetUp(true);
        if (aEvent.FKind == K::Ack) {
            FTries = 0;
            zrSendHead();
        } else if (aEvent.FKind == K::Nak || aEvent.FKind == K::Eot) {
            // Busy: end the exchange and select again at the next interval.
            emit zrWrite(QByteArray(1, EOT));
            FState = State::Idle;
            emit zrArm(FTimes.FPollInterval);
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
