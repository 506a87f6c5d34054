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
#include "views/ZRBellPictures.h"
#include "views/ZRCallBlockFlash.h"
#include "views/ZRMapDisplayStrip.h"
#include "views/ZRMapPage.h"
#include "views/ZRViewColor.h"
#include "views/ZRViewReport.h"

#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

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

ZRMapPage *ZRMapCallArea::zrPageOf(const ZRCallRow &aCall) const
{
    return aCall.MAP_ZRID != 0 ? zrPage(aCall.MAP_ZRID) : nullptr;
}

void ZRMapCallArea::zrSetTabVisible(ZRMapPage *aPage, bool aVisible)
{
    const int vIndex = FPages->indexOf(aPage);
    if (FPages->isTabVisible(vIndex) != aVisible)
        FPages->setTabVisible(vIndex, aVisible);
}

namespace {

void zrRemoveIcon(TBell *aIcon)
{
    // Later, not now: the icon being double-clicked may be among them.
    aIcon->hide();
    aIcon->deleteLater();
}

bool zrIconBefore(const TBell *aIcon, qint64 aCAL_ZRID)
{
    return aIcon->FCAL_ZRID() < aCAL_ZRID;
}

} // namespace

void ZRMapCallArea::zrClearIcons()
{
    for (TBell *vIcon : std::as_const(FIcons))
        zrRemoveIcon(vIcon);
    FIcons.clear();
}

void ZRMapCallArea::zrShowNoCalls()
{
    FCalls = ZRCallList();
    zrClearIcons();
    for (int i = 0; i < FPages->count(); ++i)
        zrSetTabVisible(static_cast<ZRMapPage *>(FPages->widget(i)), i == 0);
    FPages->setCurrentIndex(0);
}

void ZRMapCallArea::oroutine_SetViewLayout(const QDateTime &)
{
    const ZRMapViewSettings vSettings = FSettings();
    FCarousel.zrReset();
    FStrip->zrShow(zrEmptyLook(vSettings));
    zrClearIcons();
    // The icons went with the pages: the next read of some calls reads them all.
    FCalls = ZRCallList();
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

TBell *ZRMapCallArea::zrPlaceIcon(TBell *aHeld, ZRMapPage *aPage, const ZRCallRow &aCall)
{
    const ZRBellCall vCall = ZRBellCall::zrFrom(aCall);
    if (aHeld && aHeld->parentWidget() == aPage) {
        aHeld->zrSetCall(vCall);
        return aHeld;
    }
    // A bell moved to another map: its icon is made there.
    if (aHeld)
        zrRemoveIcon(aHeld);
    auto *vIcon = new TBell(aPage, vCall, [this] { return FSettings().BellImage; });
    connect(vIcon, &TBell::zrDoubleClicked, this, &ZRMapCallArea::zrCompleteByMouse);
    vIcon->zrFlash(FOddPhase);
    return vIcon;
}

void ZRMapCallArea::zrStackInOrder(qsizetype aIndex)
{
    // A later call's icon lies over an earlier one's, as when all were made in their order.
    const TBell *vIcon = FIcons.at(aIndex);
    for (qsizetype i = aIndex + 1; i < FIcons.size(); ++i) {
        if (FIcons.at(i)->parentWidget() == vIcon->parentWidget()) {
            FIcons.at(aIndex)->stackUnder(FIcons.at(i));
            return;
        }
    }
}

void ZRMapCallArea::zrReadCalls(const QDateTime &aTickNow)
{
    try {
        FCalls = ZRCallList();
        FCalls = ZRCallScreen::zrReadMapCalls(FConnection);
    } catch (...) {
        zrShowNoCalls();
        throw;
    }
    // The new rows against the held icons, both by CAL_ZRID. A kept icon takes its picture
    // file as it now reads, each file read once.
    std::optional<QImage> vPictures[2];
    const auto zrPictureOf = [&vPictures](ZRBellPicture aPicture) -> const QImage & {
        std::optional<QImage> &vPicture = vPictures[aPicture == ZRBellPicture::bpCancel ? 1 : 0];
        if (!vPicture)
            vPicture = ZRBellPictures::zrLoad(aPicture);
        return *vPicture;
    };
    QList<TBell *> vIcons;
    vIcons.reserve(FIcons.size() + 1);
    QList<qsizetype> vMade;
    qsizetype vHeld = 0;
    for (const ZRCallRow &vCall : FCalls) {
        while (vHeld < FIcons.size() && FIcons.at(vHeld)->FCAL_ZRID() < vCall.CAL_ZRID)
            zrRemoveIcon(FIcons.at(vHeld++));
        TBell *vIcon =
            vHeld < FIcons.size() && FIcons.at(vHeld)->FCAL_ZRID() == vCall.CAL_ZRID ? FIcons.at(vHeld++) : nullptr;
        ZRMapPage *vPage = zrPageOf(vCall);
        if (!vPage) {
            if (vIcon)
                zrRemoveIcon(vIcon);
            continue;
        }
        TBell *vShown = zrPlaceIcon(vIcon, vPage, vCall);
        if (vShown != vIcon)
            vMade << vIcons.size();
        else if (const auto vPicture = ZRBellPictures::zrPictureForStatus(vShown->FCAL_STATUS()))
            vShown->zrSetPicture(zrPictureOf(*vPicture));
        vIcons << vShown;
    }
    while (vHeld < FIcons.size())
        zrRemoveIcon(FIcons.at(vHeld++));
    FIcons = std::move(vIcons);
    for (const qsizetype vIndex : std::as_const(vMade))
        zrStackInOrder(vIndex);
    zrShowChange(aTickNow);
}

void ZRMapCallArea::zrReadCalls(const QList<qint64> &aCAL_ZRIDs, const QDateTime &aTickNow)
{
    if (FCalls.zrRows().Fields.isEmpty()) {
        zrReadCalls(aTickNow);
        return;
    }
    ZRCallSettings vMapView;
    vMapView.GS_UseMapView = QStringLiteral("1");
    try {
        ZRCallScreen::zrRefreshCalls(FConnection, vMapView, aCAL_ZRIDs, FCalls);
    } catch (...) {
        zrShowNoCalls();
        throw;
    }
    const QList<ZRCallRow> &vCalls = FCalls.zrCalls();
    for (const qint64 vId : QSet<qint64>(aCAL_ZRIDs.cbegin(), aCAL_ZRIDs.cend())) {
        const qsizetype vAt = std::lower_bound(FIcons.cbegin(), FIcons.cend(), vId, zrIconBefore) - FIcons.cbegin();
        TBell *vHeld = vAt < FIcons.size() && FIcons.at(vAt)->FCAL_ZRID() == vId ? FIcons.at(vAt) : nullptr;
        const auto vRow = std::lower_bound(vCalls.cbegin(), vCalls.cend(), vId,
                                           [](const ZRCallRow &aCall, qint64 aId) { return aCall.CAL_ZRID < aId; });
        ZRMapPage *vPage = vRow != vCalls.cend() && vRow->CAL_ZRID == vId ? zrPageOf(*vRow) : nullptr;
        if (!vPage) {
            if (vHeld) {
                zrRemoveIcon(vHeld);
                FIcons.removeAt(vAt);
            }
            continue;
        }
        TBell *vShown = zrPlaceIcon(vHeld, vPage, *vRow);
        if (vShown == vHeld)
            continue;
        if (vHeld)
            FIcons[vAt] = vShown;
        else
            FIcons.insert(vAt, vShown);
        zrStackInOrder(vAt);
    }
    zrShowChange(aTickNow);
}

QList<qint64> ZRMapCallArea::zrIconIds() const
{
    QList<qint64> vIds;
    vIds.reserve(FIcons.size());
    for (const TBell *vIcon : FIcons)
        vIds << vIcon->FCAL_ZRID();
    return vIds;
}

void ZRMapCallArea::zrShowChange(const QDateTime &aTickNow)
{
    QSet<const QWidget *> vWithIcons;
    for (const TBell *vIcon : std::as_const(FIcons))
        vWithIcons.insert(vIcon->parentWidget());
    for (int i = 0; i < FPages->count(); ++i) {
        auto *vPage = static_cast<ZRMapPage *>(FPages->widget(i));
        zrSetTabVisible(vPage, vPage->zrTag() == 0 || vWithIcons.contains(vPage));
    }
    if (FIcons.isEmpty())
        FPages->setCurrentIndex(0);
    if (!FTickedSinceRebuild) {
        zrShowStrip(FCarousel.zrKeep(zrIconIds()), aTickNow, FSettings());
        return;
    }
    FTickedSinceRebuild = false;
    FCarousel.zrReset();
    zrStep(aTickNow);
}

void ZRMapCallArea::oroutine_FlashViewData(const QDateTime &aTickNow)
{
    FTickedSinceRebuild = true;
    FOddPhase = ZRCallBlockFlash::zrIsOddPhase(aTickNow);
    for (TBell *vIcon : std::as_const(FIcons))
        vIcon->zrFlash(FOddPhase);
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
    zrShowStrip(FCarousel.zrChoose(zrIconIds()), aTickNow, FSettings());

    // The states first: a write of the step may reach this view before the step ends.
    QList<ZRCallState> vStates;
    vStates.reserve(FIcons.size());
    for (const TBell *vIcon : std::as_const(FIcons)) {
        const ZRBellCall &vCall = vIcon->zrCall();
        vStates << ZRCallState{vCall.CAL_ZRID, vCall.CAL_STATUS, vCall.CAL_CALL_TIME, vCall.CAL_COMPLETE_TIME};
    }
    QList<qint64> vChanged;
    bool vWarning = false;
    for (const ZRCallState &vState : std::as_const(vStates)) {
        const ZRCallTick vTick = FEngine.zrProgress().zrFlashIcon(vState, aTickNow);
        if (vTick.DBChanged)
            vChanged << vState.CAL_ZRID;
        vWarning = vWarning || vTick.Warning;
    }
    FWarning = vWarning;
    gWarningActive = vWarning;
    // This view reads only the calls its step wrote; the other stations read theirs.
    if (!vChanged.isEmpty())
        FConnection.zrRaiseChanged(QStringLiteral("T_DATE_LIST_AIUD"), QStringLiteral("T_DATE_LIST"), vChanged);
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
