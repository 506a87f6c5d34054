#include "views/ZRMapCallArea.h"

#include "common/ZRClock.h"
#include "common/ZRColor.h"
#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/calls/ZRCallScreen.h"
#include "engine/sound/ZRSoundPlayThread.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "views/TBell.h"
#include "views/ZRCallBlockFlash.h"
#include "views/ZRMapDisplayStrip.h"
#include "views/ZRMapPage.h"
#include "views/ZRViewColor.h"
#include "views/ZRViewReport.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QColor zrFontColor(bool aUseBellColor, const QString &aBellColor, const QColor &aSetting)
{
    if (!aUseBellColor || !ZRColor::zrStringToColor(aBellColor))
        return aSetting;
    return ZRViewColor::zrQColor(aBellColor, ZRColor::clBlack);
}

ZRMapStripLook zrEmptyLook(const ZRMapViewSettings &aSettings)
{
    ZRMapStripLook vLook;
    vLook.BarMaximum = aSettings.SecondsCountDownDealingTime;
    return vLook;
}

} // namespace

ZRMapCallArea::ZRMapCallArea(ZRConnection &aConnection, ZRCallEngine &aEngine, ZRMapViewSettingsSource aSettings,
                             QWidget *aParent)
    : QWidget(aParent)
    , FConnection(aConnection)
    , FEngine(aEngine)
    , FSettings(std::move(aSettings))
{
    setObjectName(QStringLiteral("pnl_MapCallArea"));
    auto *vColumn = new QVBoxLayout(this);
    vColumn->setContentsMargins(0, 0, 0, 0);
    vColumn->setSpacing(0);
    FStrip = new ZRMapDisplayStrip;
    vColumn->addWidget(FStrip);
    FPages = new QTabWidget;
    FPages->setObjectName(QStringLiteral("pc_Map"));
    FPages->setDocumentMode(true);
    vColumn->addWidget(FPages, 1);
    connect(FPages, &QTabWidget::tabBarClicked, this, [this] { zrPause(); });
}

ZRMapCallArea::~ZRMapCallArea()
{
    // The icons live on the pages; forget them before the pages go.
    FIcons.clear();
}

ZRMapPage *ZRMapCallArea::zrPage(qint64 aTag) const
{
    for (int i = 0; i < FPages->count(); ++i) {
        auto *vPage = static_cast<ZRMapPage *>(FPages->widget(i));
        if (vPage->zrTag() == aTag)
            return vPage;
    }
    return nullptr;
}

void ZRMapCallArea::zrSetTabVisible(ZRMapPage *aPage, bool aVisible)
{
    FPages->setTabVisible(FPages->indexOf(aPage), aVisible);
}

void ZRMapCallArea::zrClearIcons()
{
    // Later, not now: the icon being double-clicked may be among them.
    for (TBell *vIcon : std::as_const(FIcons)) {
        vIcon->hide();
        vIcon->deleteLater();
    }
    FIcons.clear();
}

void ZRMapCallArea::oroutine_SetViewLayout(const QDateTime &)
{
    const ZRMapViewSettings vSettings = FSettings();
    FCarousel.zrReset();
    FStrip->zrShow(zrEmptyLook(vSettings));
    zrClearIcons();
    while (FPages->count() > 0) {
        QWidget *vPage = FPages->widget(0);
        FPages->removeTab(0);
        vPage->deleteLater();
    }
    auto zrAddPage = [this](qint64 aTag, const QString &aCaption, const QByteArray &aPicture) {
        auto *vPage = new ZRMapPage(aTag);
        vPage->zrSetPictureBytes(aPicture);
        connect(vPage, &ZRMapPage::zrClicked, this, [this] { zrPause(); });
        FPages->addTab(vPage, aCaption);
    };
    zrAddPage(0, QStringLiteral("Default"), vSettings.Logo);
    auto vMaps = FConnection.NewQuery();
    vMaps->setSQL(
        QStringLiteral("SELECT MAP_ZRID, MAP_NAME, MAP_IMAGE FROM T_MAP WHERE MAP_ZRID <> 0 ORDER BY MAP_ZRID"));
    vMaps->open();
    for (int i = 0; i < vMaps->recordCount(); ++i)
        zrAddPage(vMaps->value(i, QStringLiteral("MAP_ZRID")).toLongLong(),
                  vMaps->value(i, QStringLiteral("MAP_NAME")).toString().trimmed(),
                  vMaps->value(i, QStringLiteral("MAP_IMAGE")).toByteArray());
}

void ZRMapCallArea::oroutine_RebuildIcons(const QDateTime &aTickNow)
{
    zrClearIcons();
    for (int i = 0; i < FPages->count(); ++i)
        FPages->setTabVisible(i, static_cast<ZRMapPage *>(FPages->widget(i))->zrTag() == 0);
    FPages->setCurrentIndex(0);
    FCalls = ZRCallList();
    FCalls = ZRCallScreen::zrReadMapCalls(FConnection);
    const auto vSize = [this] { return FSettings().BellImage; };
    ZRMapPage *vLastPage = nullptr;
    for (const ZRCallRow &vCall : FCalls) {
        ZRMapPage *vPage = vCall.MAP_ZRID != 0 ? zrPage(vCall.MAP_ZRID) : nullptr;
        if (!vPage)
            continue;
        zrSetTabVisible(vPage, true);
        auto *vIcon = new TBell(vPage, ZRBellCall::zrFrom(vCall), vSize);
        connect(vIcon, &TBell::zrDoubleClicked, this, &ZRMapCallArea::zrCompleteByMouse);
        FIcons << vIcon;
        vLastPage = vPage;
    }
    if (vLastPage)
        FPages->setCurrentWidget(vLastPage);
    if (!FTickedSinceRebuild) {
        QList<qint64> vIds;
        for (const TBell *vIcon : std::as_const(FIcons))
            vIds << vIcon->FCAL_ZRID();
        zrShowStrip(FCarousel.zrKeep(vIds), aTickNow, FSettings());
        return;
    }
    FTickedSinceRebuild = false;
    FCarousel.zrReset();
    zrStep(aTickNow);
}

void ZRMapCallArea::oroutine_FlashViewData(const QDateTime &aTickNow)
{
    FTickedSinceRebuild = true;
    const bool vOdd = ZRCallBlockFlash::zrIsOddPhase(aTickNow);
    for (TBell *vIcon : std::as_const(FIcons))
        vIcon->zrFlash(vOdd);
    zrStep(aTickNow);
}

void ZRMapCallArea::zrShowStrip(int aShown, const QDateTime &aTickNow, const ZRMapViewSettings &aSettings)
{
    if (aShown >= 0)
        zrShowCall(*FIcons.at(aShown), aShown, aTickNow, aSettings);
    else
        FStrip->zrShow(zrEmptyLook(aSettings));
}

void ZRMapCallArea::zrStep(const QDateTime &aTickNow)
{
    if (!FCarousel.zrTick())
        return;
    const ZRMapViewSettings vSettings = FSettings();
    QList<qint64> vIds;
    for (const TBell *vIcon : std::as_const(FIcons))
        vIds << vIcon->FCAL_ZRID();
    zrShowStrip(FCarousel.zrChoose(vIds), aTickNow, vSettings);

    bool vDBChanged = false;
    bool vWarning = false;
    for (const TBell *vIcon : std::as_const(FIcons)) {
        const ZRBellCall &vCall = vIcon->zrCall();
        const ZRCallTick vTick = FEngine.zrProgress().zrFlashIcon(
            ZRCallState{vCall.CAL_ZRID, vCall.CAL_STATUS, vCall.CAL_CALL_TIME, vCall.CAL_COMPLETE_TIME}, aTickNow);
        vDBChanged = vDBChanged || vTick.DBChanged;
        vWarning = vWarning || vTick.Warning;
    }
    if (vDBChanged)
        FConnection.RaiseEvent(QStringLiteral("T_DATE_LIST_AIUD"));
    FWarning = vWarning;
    gWarningActive = vWarning;
}

void ZRMapCallArea::zrShowCall(const TBell &aIcon, int aIndex, const QDateTime &aTickNow,
                               const ZRMapViewSettings &aSettings)
{
    const ZRBellCall &vCall = aIcon.zrCall();
    const QDateTime vCallTime = ZRTimeText::zrToDateTime(vCall.CAL_CALL_TIME);
    const qint64 vSeconds = vCallTime.isValid() ? ZRTimeText::zrSecondsBetween(vCallTime, aTickNow) : 0;
    ZRMapStripLook vLook = zrEmptyLook(aSettings);
    vLook.IndexCount = ZRMapCarousel::zrIndexText(aIndex, int(FIcons.size()));
    vLook.Picture = ZRBellPictures::zrPictureForStatus(vCall.CAL_STATUS);
    if (vCallTime.isValid()) {
        vLook.CallTime = vCallTime.toString(QStringLiteral("hh:mm:ss"));
        vLook.DealingTime = ZRTimeText::zrElapsedText(qMax<qint64>(0, vSeconds));
    }
    vLook.Display1 = vCall.CAL_DISPLAY1;
    vLook.Display2 = vCall.CAL_DISPLAY2;
    vLook.Display1Color =
        zrFontColor(aSettings.ColorFontUseBellSettingDisplay1, vCall.BEL_COLOR, aSettings.ColorFontDisplay1);
    vLook.Display2Color =
        zrFontColor(aSettings.ColorFontUseBellSettingDisplay2, vCall.BEL_COLOR, aSettings.ColorFontDisplay2);
    vLook.BarPosition = qBound<qint64>(0, vSeconds, qint64(aSettings.SecondsCountDownDealingTime));
    FStrip->zrShow(vLook);
    if (ZRMapPage *vPage = zrPage(vCall.MAP_ZRID)) {
        zrSetTabVisible(vPage, true);
        FPages->setCurrentWidget(vPage);
    }
}

void ZRMapCallArea::zrShowMap(qint64 aMAP_ZRID)
{
    ZRMapPage *vPage = zrPage(aMAP_ZRID);
    if (vPage && FPages->isTabVisible(FPages->indexOf(vPage)))
        FPages->setCurrentWidget(vPage);
}

void ZRMapCallArea::zrRelayoutIcons()
{
    for (TBell *vIcon : std::as_const(FIcons))
        vIcon->oroutine_SetRlativePositionAndScale();
}

void ZRMapCallArea::zrCompleteByMouse(qint64 aCAL_ZRID)
{
    try {
        FEngine.zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), aCAL_ZRID, QString());
    } catch (const ZRError &vError) {
        ZRViewReport::zrReport(QStringLiteral("TBell"), QStringLiteral("img_Bell") + QString::number(aCAL_ZRID),
                               vError.message());
    }
}
