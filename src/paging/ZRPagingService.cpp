#include "paging/ZRPagingService.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "paging/ZRPagingQueue.h"

#include <QDateTime>
#include <QSet>

namespace {
QString zrDescribe(const ZRPage &aPage)
{
    return QStringLiteral("call %1 step %2 to %3 \"%4\"")
        .arg(aPage.FCallId)
        .arg(aPage.FStep + 1)
        .arg(aPage.FAddress, aPage.FText);
}
} // namespace

ZRPagingService::ZRPagingService(const ZRPagingSettings &aSettings, ZRPagingQueue *aQueue, ZRLog aLog,
                                 ZRPagingTimes aTimes, QObject *aParent)
    : QObject(aParent)
    , FSettings(aSettings)
    , FQueue(aQueue)
    , FLog(std::move(aLog))
    , FPort(aSettings, aTimes)
    , FLadder(aSettings)
{
    ZRPagingLink &vLink = FPort.zrLink();
    connect(&vLink, &ZRPagingLink::zrDelivered, this,
            [this](qint64 aId) { zrFinish(aId, ZRPagingQueue::cSent, QStringLiteral("Paging sent: ")); });
    connect(&vLink, &ZRPagingLink::zrRefused, this, [this](qint64 aId) {
        zrFinish(aId, ZRPagingQueue::cRefused, QStringLiteral("Paging refused by the paging system: "));
    });
    connect(&vLink, &ZRPagingLink::zrUpChanged, this, [this](bool aUp) {
        FLog(aUp ? QStringLiteral("Paging link up") : QStringLiteral("Paging link down"));
        zrNoteState();
    });
    connect(&FPort, &ZRPagingPort::zrPortProblem, this, [this](const QString &aMessage) {
        FLog(aMessage);
        zrNoteState();
    });
    FResultsTimer.setSingleShot(true);
    connect(&FResultsTimer, &QTimer::timeout, this, &ZRPagingService::zrWriteResults);
}

ZRPagingService::~ZRPagingService()
{
    zrWriteResults();
}

void ZRPagingService::zrRecord(qint64 aId, const QString &aResult)
{
    // Negative: a page the table could not take (see zrUpdate).
    if (!FQueue || aId < 0)
        return;
    FResults.append({aId, aResult});
    if (!FResultsTimer.isActive())
        FResultsTimer.start(cResultsMSecs);
}

void ZRPagingService::zrWriteResults()
{
    if (FResults.isEmpty())
        return;
    try {
        FQueue->zrMark(FResults);
        FResults.clear();
    } catch (const ZRError &vError) {
        // Tried again in a second; left waiting at the end, such a page goes out once more
        // after the restart: late, never lost.
        FLog(QStringLiteral("Paging: ") + vError.message());
        FResultsTimer.start(1000);
    }
}

QString ZRPagingService::zrState() const
{
    if (!FPort.zrIsOpen())
        return QStringLiteral("closed");
    return zrUp() ? QStringLiteral("up") : QStringLiteral("down");
}

void ZRPagingService::zrNoteState()
{
    const QString vState = zrState();
    if (vState != FLastState) {
        FLastState = vState;
        emit zrStateChanged(vState);
    }
}

QByteArray ZRPagingService::zrBlockOf(const ZRPage &aPage) const
{
    return ZRPagingFrame::zrCallBlock(aPage.FAddress, aPage.FText, aPage.FPriority, FSettings.FTextLength,
                                      FSettings.FSevenBit);
}

void ZRPagingService::zrFeedEverySecond(std::function<QList<ZRPagingCall>()> aOpenCalls)
{
    FOpenCalls = std::move(aOpenCalls);
    FFeed.setSingleShot(true);
    FFeed.setTimerType(Qt::PreciseTimer);
    FFeed.disconnect();
    connect(&FFeed, &QTimer::timeout, this, [this] {
        try {
            zrUpdate(FOpenCalls());
        } catch (const ZRError &vError) {
            // The next second tries again; what is in the queue table is not lost.
            FLog(QStringLiteral("Paging: ") + vError.message());
        }
        zrArmFeed();
    });
    zrArmFeed();
}

void ZRPagingService::zrArmFeed()
{
    // Just after every whole second: call times and rungs are whole seconds, so a rung is handed
    // to the line within milliseconds of its moment rather than up to a second late. An update
    // that ran past the next second is followed at once, so no second is left out; a clock that
    // jumped starts the count again.
    const qint64 vNow = QDateTime::currentMSecsSinceEpoch();
    FNextFeed += 1000;
    if (FNextFeed < vNow - 5000 || FNextFeed > vNow + 1000 + cFeedLagMSecs)
        FNextFeed = (vNow / 1000 + 1) * 1000 + cFeedLagMSecs;
    FFeed.start(int(qMax<qint64>(0, FNextFeed - vNow)));
}

void ZRPagingService::zrFinish(qint64 aId, const QString &aResult, const QString &aLogPrefix)
{
    const ZRPage vPage = FPages.take(aId);
    FLog(aLogPrefix + zrDescribe(vPage));
    zrRecord(aId, aResult);
}

void ZRPagingService::zrDrop(qint64 aId, const ZRPage &aPage)
{
    FLog(QStringLiteral("Paging dropped, the call is no longer open: ") + zrDescribe(aPage));
    zrRecord(aId, ZRPagingQueue::cDropped);
}

void ZRPagingService::zrHandOver(qint64 aId, const ZRPage &aPage)
{
    QByteArray vBlock;
    try {
        vBlock = zrBlockOf(aPage);
    } catch (const ZRException &vError) {
        FLog(QStringLiteral("Paging refused: ") + zrDescribe(aPage) + QStringLiteral(": ") + vError.detail());
        zrRecord(aId, ZRPagingQueue::cRefused);
        return;
    }
    FPages.insert(aId, aPage);
    FPort.zrLink().zrEnqueue(aId, vBlock);
    emit zrQueued(aPage);
}

void ZRPagingService::zrRestore(const QList<ZRPagingCall> &aOpen)
{
    QSet<qint64> vOpen;
    for (const ZRPagingCall &vCall : aOpen)
        vOpen.insert(vCall.FCallId);
    // Both read before anything is done: a database that fails here leaves the restore whole
    // for the next second.
    const QList<ZRPagingQueue::ZRWaiting> vWaiting = FQueue ? FQueue->zrWaiting() : QList<ZRPagingQueue::ZRWaiting>();
    const QHash<qint64, int> vLastSteps = FQueue ? FQueue->zrLastSteps() : QHash<qint64, int>();
    FFirstUpdate = false;
    for (const ZRPagingQueue::ZRWaiting &vPage : vWaiting) {
        if (vOpen.contains(vPage.FPage.FCallId))
            zrHandOver(vPage.FId, vPage.FPage);
        else
            zrDrop(vPage.FId, vPage.FPage);
    }
    const QDateTime vNow = ZRClock::zrNow();
    for (const ZRPagingCall &vCall : aOpen) {
        const auto vLast = vLastSteps.constFind(vCall.FCallId);
        FLadder.zrOpen(vCall.FCallId, vCall.FOpened, vCall.FSection, vCall.FText, vNow,
                       vLast == vLastSteps.cend() ? 0 : *vLast + 1);
    }
}

void ZRPagingService::zrUpdate(const QList<ZRPagingCall> &aOpen)
{
    // A reopened port comes back without a signal of its own.
    zrNoteState();
    if (FFirstUpdate)
        zrRestore(aOpen);
    QSet<qint64> vOpen;
    for (const ZRPagingCall &vCall : aOpen) {
        vOpen.insert(vCall.FCallId);
        FLadder.zrOpen(vCall.FCallId, vCall.FOpened, vCall.FSection, vCall.FText);
    }
    for (qint64 vCallId : FLadder.zrCallIds())
        if (!vOpen.contains(vCallId))
            FLadder.zrEnd(vCallId);
    // A page of a call no longer open is stale: take it off the queue unless it is on the line.
    for (auto vPage = FPages.begin(); vPage != FPages.end();) {
        if (!vOpen.contains(vPage->FCallId) && FPort.zrLink().zrWithdraw(vPage.key())) {
            zrDrop(vPage.key(), *vPage);
            vPage = FPages.erase(vPage);
        } else {
            ++vPage;
        }
    }
    const QList<ZRPage> vDue = FLadder.zrDue(ZRClock::zrNow());
    QList<qint64> vIds;
    try {
        if (FQueue && !vDue.isEmpty())
            vIds = FQueue->zrAdd(vDue);
    } catch (const ZRError &vError) {
        // The ladder has moved on: the pages go to the line all the same, only not durably.
        FLog(QStringLiteral("Paging: the queue table did not take %1 page(s): %2")
                 .arg(vDue.size())
                 .arg(vError.message()));
    }
    while (vIds.size() < vDue.size())
        vIds.append(FQueue ? -(FNextId++) : FNextId++);
    for (qsizetype i = 0; i < vDue.size(); ++i)
        zrHandOver(vIds.at(i), vDue.at(i));
}
