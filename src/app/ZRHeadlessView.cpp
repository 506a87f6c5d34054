#include "app/ZRHeadlessView.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "common/ZRExceptionReport.h"
#include "engine/calls/ZRCallProgress.h"
#include "engine/sound/ZRSoundList.h"
#include "engine/sound/ZRSoundPlayer.h"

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
    try {
        FCalls.zrRefresh();
        FLastError.clear();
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

void ZRHeadlessView::zrReport(const QString &aName, const QString &aMessage)
{
    if (aMessage == FLastError)
        return;
    FLastError = aMessage;
    zrReportException(QStringLiteral("ZRHeadlessView"), aName, aMessage);
}
