#include "monitor/ZRMonitorFeed.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallScreen.h"
#include "monitor/ZRMonitorBoard.h"
#include "monitor/ZRMonitorList.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZREventListener.h"

#include <QJsonDocument>
#include <QJsonObject>

ZRMonitorFeed::ZRMonitorFeed(ZRConnectionParams aParams, const ZRSettings &aSettings, ZRMonitorBoard &aBoard,
                             QObject *aParent)
    : QObject(aParent)
    , FParams(std::move(aParams))
    , FSettings(aSettings)
    , FBoard(aBoard)
{
    FRetry.setSingleShot(true);
    FRetry.setInterval(cRetryMSecs);
    connect(&FRetry, &QTimer::timeout, this, &ZRMonitorFeed::zrStart);
    // A new title or colour shows without waiting for the next call.
    connect(&aSettings, &ZRSettings::zrSettingChanged, this, [this] {
        if (FConnection)
            zrPublish();
    });
}

ZRMonitorFeed::~ZRMonitorFeed()
{
    if (FListener)
        FListener->zrStop();
}

void ZRMonitorFeed::zrStart()
{
    try {
        zrAttach();
        zrPublish();
    } catch (const ZRError &vError) {
        zrLost(vError.message());
    }
}

void ZRMonitorFeed::zrAttach()
{
    FListener.reset();
    FConnection = std::make_unique<ZRConnection>();
    FConnection->zrAttach(FParams);
    FListener = std::make_unique<ZREventListener>();
    connect(FListener.get(), &ZREventListener::zrAlert, this, [this] { zrPublish(); });
    connect(FListener.get(), &ZREventListener::zrFailed, this, &ZRMonitorFeed::zrLost);
    FListener->zrStart(*FConnection, {QStringLiteral("ZRFB_T_DATE_LIST_AIUD")});
}

void ZRMonitorFeed::zrPublish()
{
    try {
        const ZRMonitorLook vLook = ZRMonitorLook::zrFrom(FSettings);
        const ZRCallList vCalls = ZRCallScreen::zrReadStackCalls(*FConnection, vLook.PositionNewCall);
        FBoard.zrPublish(ZRMonitorList::zrJson(vCalls, vLook));
    } catch (const ZRError &vError) {
        zrLost(vError.message());
    }
}

void ZRMonitorFeed::zrLost(const QString &aMessage)
{
    if (!FRetry.isActive())
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("Web monitor: database lost, retrying: ") +
                                                 QString(aMessage).replace(QLatin1Char('\r'), QLatin1Char(' ')));
    FBoard.zrPublish(QJsonDocument(QJsonObject{{QStringLiteral("DataBaseLost"), true}}).toJson(QJsonDocument::Compact));
    FRetry.start();
}
