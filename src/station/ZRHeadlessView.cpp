#include "station/ZRHeadlessView.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "engine/calls/ZRCallProgress.h"
#include "engine/sound/ZRSoundList.h"
#include "engine/sound/ZRSoundPlayer.h"
#include "station/ZRExceptionReport.h"
#include "station/ZRStationLog.h"

#include <QStringList>
#include <QTimer>

ZRHeadlessView::ZRHeadlessView(ZRConnection &aConnection, ZRCallSettingsSource aSettings, ZRCallProgress &aProgress,
                               QObject *aParent)
    : QObject(aParent)
    , FCalls(aConnection, std::move(aSettings))
    , FProgress(aProgress)
    , FSoundLoop(zrSoundList(), zrSoundPlayer())
{
    FCalls.zrSetShown(false);
    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("Timer_FlashView"));
    FTimer->setInterval(zrTickMSecs);
    connect(FTimer, &QTimer::timeout, this, &ZRHeadlessView::zrTick);
}

ZRHeadlessView::~ZRHeadlessView()
{
    FTimer->stop();
    FSoundLoop.zrStop();
    gWarningActive = false;
}

void ZRHeadlessView::zrShow()
{
    FCalls.zrSetShown(true);
    zrRefresh();
    FSoundLoop.zrStart();
    FTimer->start();
}

void ZRHeadlessView::zrRefresh()
{
    zrRead([this] { FCalls.zrRefresh(); });
}

void ZRHeadlessView::zrRefreshForeign()
{
    zrRead([this] { FCalls.zrRefreshForeign(); });
}

void ZRHeadlessView::zrRefreshCalls(const QList<qint64> &aCAL_ZRIDs)
{
    zrRead([this, &aCAL_ZRIDs] { FCalls.zrRefreshCalls(aCAL_ZRIDs); });
}

void ZRHeadlessView::zrRead(const std::function<void()> &aRead)
{
    try {
        aRead();
        FLastError.clear();
        if (!FReportCalls)
            return;
        const QString vCalls = zrCallsText(FCalls.zrCallsOnScreen());
        if (vCalls != FLastCalls)
            zrStationLog(vCalls);
        FLastCalls = vCalls;
    } catch (const ZRError &vError) {
        zrReport(QStringLiteral("oroutine_UpdateViewData"), vError.message());
    }
}

void ZRHeadlessView::zrTick()
{
    try {
        const ZRCallProgress::ZRViewTick vTick =
            FProgress.oroutine_FlashViewData(FCalls.zrCallsOnScreen(), ZRClock::zrNow());
        gWarningActive = vTick.Warning;
        FLastError.clear();
    } catch (const ZRError &vError) {
        zrReport(FTimer->objectName(), vError.message());
    }
}

QString ZRHeadlessView::zrCallsText(const ZRCallList &aCalls)
{
    QStringList vCalls;
    for (const ZRCallRow &vCall : aCalls) {
        const QString vDisplay =
            vCall.CAL_DISPLAY1 + (vCall.CAL_DISPLAY2.isEmpty() ? QString() : QLatin1Char(' ') + vCall.CAL_DISPLAY2);
        vCalls.append(QStringLiteral("%1 (%2)").arg(vDisplay, vCall.CAL_STATUS));
    }
    return QStringLiteral("Calls on screen: ") +
           (vCalls.isEmpty() ? QStringLiteral("none") : vCalls.join(QStringLiteral(", ")));
}

void ZRHeadlessView::zrReport(const QString &aName, const QString &aMessage)
{
    if (aMessage == FLastError)
        return;
    FLastError = aMessage;
    zrReportException(QStringLiteral("ZRHeadlessView"), aName, aMessage);
}
