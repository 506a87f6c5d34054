#include "paging/ZRPagingService.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"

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

ZRPagingService::ZRPagingService(const ZRPagingSettings &aSettings, ZRLog aLog, ZRPagingTimes aTimes, QObject *aParent)
    : QObject(aParent)
    , FSettings(aSettings)
    , FLog(std::move(aLog))
    , FPort(aSettings, aTimes)
    , FLadder(aSettings)
{
    ZRPagingLink &vLink = FPort.zrLink();
    connect(&vLink, &ZRPagingLink::zrDelivered, this,
            [this](qint64 aId) { FLog(QStringLiteral("Paging sent: ") + zrDescribe(FPages.take(aId))); });
    connect(&vLink, &ZRPagingLink::zrRefused, this, [this](qint64 aId) {
        FLog(QStringLiteral("Paging refused by the paging system: ") + zrDescribe(FPages.take(aId)));
    });
    connect(&vLink, &ZRPagingLink::zrUpChanged, this, [this](bool aUp) {
        FLog(aUp ? QStringLiteral("Paging link up") : QStringLiteral("Paging link down"));
        emit zrUpChanged(aUp);
    });
    connect(&FPort, &ZRPagingPort::zrPortProblem, this, [this](const QString &aMessage) { FLog(aMessage); });
}

void ZRPagingService::zrFeedEverySecond(std::function<QList<ZRPagingCall>()> aOpenCalls)
{
    FFeed.disconnect();
    connect(&FFeed, &QTimer::timeout, this, [this, aOpenCalls] { zrUpdate(aOpenCalls()); });
    FFeed.start(1000);
}

void ZRPagingService::zrUpdate(const QList<ZRPagingCall> &aOpen)
{
    QSet<qint64> vOpen;
    for (const ZRPagingCall &vCall : aOpen) {
        vOpen.insert(vCall.FCallId);
        FLadder.zrOpen(vCall.FCallId, vCall.FOpened, vCall.FSection, vCall.FText,
                       FFirstUpdate ? ZRClock::zrNow() : QDateTime());
    }
    FFirstUpdate = false;
    for (qint64 vCallId : FLadder.zrCallIds())
        if (!vOpen.contains(vCallId))
            FLadder.zrEnd(vCallId);
    // A page of a call no longer open is stale: take it off the queue unless it is on the line.
    for (auto vPage = FPages.begin(); vPage != FPages.end();) {
        if (!vOpen.contains(vPage->FCallId) && FPort.zrLink().zrWithdraw(vPage.key())) {
            FLog(QStringLiteral("Paging dropped, the call is no longer open: ") + zrDescribe(*vPage));
            vPage = FPages.erase(vPage);
        } else {
            ++vPage;
        }
    }
    for (const ZRPage &vPage : FLadder.zrDue(ZRClock::zrNow())) {
        QByteArray vBlock;
        try {
            vBlock = ZRPagingFrame::zrCallBlock(vPage.FAddress, vPage.FText, vPage.FPriority, FSettings.FTextLength,
                                                FSettings.FSevenBit);
        } catch (const ZRException &vError) {
            FLog(QStringLiteral("Paging refused: ") + zrDescribe(vPage) + QStringLiteral(": ") + vError.detail());
            continue;
        }
        const qint64 vId = FNextId++;
        FPages.insert(vId, vPage);
        FPort.zrLink().zrEnqueue(vId, vBlock);
    }
}
