#include "monitor/ZRMonitorFeed.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "engine/calls/ZRCallScreen.h"
#include "monitor/ZRMonitorBoard.h"
#include "monitor/ZRMonitorList.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZREventListener.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <memory>

// The feed's work on its thread: attach, listen, read when asked.
class ZRMonitorFeed::ZRWorker : public QObject
{
public:
    ZRWorker(ZRConnectionParams aParams, ZRMonitorBoard &aBoard, std::atomic<int> &aReads, ZRMonitorLook aLook)
        : FParams(std::move(aParams))
        , FBoard(aBoard)
        , FReads(aReads)
        , FLook(std::move(aLook))
        , FRetry(this)
        , FGather(this)
    {
        FRetry.setSingleShot(true);
        FRetry.setInterval(cRetryMSecs);
        connect(&FRetry, &QTimer::timeout, this, &ZRWorker::zrStart);
        FGather.setSingleShot(true);
        FGather.setInterval(cGatherMSecs);
        connect(&FGather, &QTimer::timeout, this, &ZRWorker::zrRead);
    }

    void zrStart()
    {
        try {
            FListener.reset();
            FConnection = std::make_unique<ZRConnection>();
            FConnection->zrAttach(FParams);
            FListener = std::make_unique<ZREventListener>();
            connect(FListener.get(), &ZREventListener::zrAlert, this, &ZRWorker::zrChanged);
            // What changed before the server's first answer is not reported.
            connect(FListener.get(), &ZREventListener::zrReady, this, &ZRWorker::zrChanged);
            connect(FListener.get(), &ZREventListener::zrFailed, this, &ZRWorker::zrLost);
            FListener->zrStart(*FConnection, {QStringLiteral("ZRFB_T_DATE_LIST_AIUD")});
            FUp = true;
        } catch (const ZRError &vError) {
            zrLost(vError.message());
        }
    }

    // Back to aThread, stopped, for its owner to delete once this thread ended.
    void zrStop(QThread *aThread)
    {
        FUp = false;
        FGather.stop();
        FRetry.stop();
        FListener.reset();
        FConnection.reset();
        moveToThread(aThread);
    }

    void zrSetLook(const ZRMonitorLook &aLook)
    {
        FLook = aLook;
        zrChanged();
    }

    // A reader came while the list was stale.
    void zrDemanded()
    {
        if (FUp && !FGather.isActive())
            FGather.start();
    }

private:
    void zrChanged()
    {
        if (FBoard.zrMarkChanged())
            zrDemanded();
    }

    void zrRead()
    {
        if (!FUp)
            return;
        try {
            const quint64 vChanges = FBoard.zrChanges();
            const ZRCallList vCalls = ZRCallScreen::zrReadStackCalls(*FConnection, FLook.PositionNewCall);
            ++FReads;
            FBoard.zrPublish(FJson.zrJson(vCalls, FLook), vChanges);
        } catch (const ZRError &vError) {
            zrLost(vError.message());
        }
    }

    void zrLost(const QString &aMessage)
    {
        if (!FRetry.isActive())
            AppendTextLog(QStringLiteral("LOG"), QStringLiteral("Web monitor: database lost, retrying: ") +
                                                     QString(aMessage).replace(QLatin1Char('\r'), QLatin1Char(' ')));
        // The listener may be reporting this: zrStart replaces it.
        FUp = false;
        FGather.stop();
        // Lost is what there is to show: nobody waits for a read until the database is back.
        FBoard.zrPublish(
            QJsonDocument(QJsonObject{{QStringLiteral("DataBaseLost"), true}}).toJson(QJsonDocument::Compact),
            FBoard.zrChanges());
        FRetry.start();
    }

    ZRConnectionParams FParams;
    ZRMonitorBoard &FBoard;
    std::atomic<int> &FReads;
    ZRMonitorLook FLook;
    ZRMonitorJson FJson;
    std::unique_ptr<ZRConnection> FConnection;
    std::unique_ptr<ZREventListener> FListener;
    QTimer FRetry;
    QTimer FGather;
    bool FUp = false;
};

ZRMonitorFeed::ZRMonitorFeed(ZRConnectionParams aParams, const ZRSettings &aSettings, ZRMonitorBoard &aBoard,
                             QObject *aParent)
    : QObject(aParent)
    , FSettings(aSettings)
    , FBoard(aBoard)
{
    FThread.setObjectName(QStringLiteral("WebMonitorFeed"));
    FWorker = new ZRWorker(std::move(aParams), aBoard, FReads, ZRMonitorLook::zrFrom(aSettings));
    FWorker->moveToThread(&FThread);
    // The settings belong to the main thread: the look goes over as a copy. A new title or
    // colour shows without waiting for the next call.
    connect(&aSettings, &ZRSettings::zrSettingChanged, this, [this] {
        QMetaObject::invokeMethod(
            FWorker, [vWorker = FWorker, vLook = ZRMonitorLook::zrFrom(FSettings)] { vWorker->zrSetLook(vLook); });
    });
    FBoard.zrSetOnDemand([vWorker = FWorker] {
        QMetaObject::invokeMethod(
            vWorker, [vWorker] { vWorker->zrDemanded(); }, Qt::QueuedConnection);
    });
}

ZRMonitorFeed::~ZRMonitorFeed()
{
    FBoard.zrSetOnDemand({});
    if (FThread.isRunning()) {
        QMetaObject::invokeMethod(
            FWorker, [vWorker = FWorker, vHere = thread()] { vWorker->zrStop(vHere); }, Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
    }
    delete FWorker;
}

void ZRMonitorFeed::zrStart()
{
    if (FThread.isRunning())
        return;
    FThread.start();
    QMetaObject::invokeMethod(FWorker, [vWorker = FWorker] { vWorker->zrStart(); });
}
