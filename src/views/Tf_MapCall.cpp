#include "views/Tf_MapCall.h"

#include "settings/ZRSettings.h"
#include "views/ZRMapCallArea.h"

#include <QTableView>
#include <QVBoxLayout>

Tf_MapCall::Tf_MapCall(const ZRCallViewParts &aParts, QWidget *aParent)
    : Tf_BaseCall(aParts, aParent)
{
    setObjectName(QStringLiteral("f_MapCall"));
    auto *vArea = new QVBoxLayout(pnl_CallArea);
    vArea->setContentsMargins(0, 0, 0, 0);
    const ZRSettings &vSettings = zrSettings();
    FCallArea = new ZRMapCallArea(
        fdc_Common(), zrEngine(), [&vSettings] { return ZRMapViewSettings::zrFrom(vSettings); }, pnl_CallArea);
    vArea->addWidget(FCallArea);
    connect(&vSettings, &ZRSettings::zrBellImageSizeChanged, FCallArea, &ZRMapCallArea::zrRelayoutIcons);
    // A click on a log cell holds the strip, like a click on the maps.
    if (auto *vLog = findChild<QTableView *>(QStringLiteral("dgrd_Log")))
        connect(vLog, &QTableView::clicked, FCallArea, &ZRMapCallArea::zrPause);
}

Tf_MapCall::~Tf_MapCall() = default;

const QList<TBell *> &Tf_MapCall::olMapImage() const
{
    return FCallArea->olMapImage();
}

void Tf_MapCall::oroutine_FlashViewData()
{
    FCallArea->oroutine_FlashViewData(zrTickNow());
}

void Tf_MapCall::oroutine_SetViewLayout()
{
    Tf_BaseCall::oroutine_SetViewLayout();
    FCallArea->oroutine_SetViewLayout(zrTickNow());
    oroutine_UpdateViewData();
}

void Tf_MapCall::oroutine_UpdateViewData()
{
    Tf_BaseCall::oroutine_UpdateViewData();
    btn_RefreshLogClick();
}

void Tf_MapCall::zrOnCallsChanged()
{
    // The log goes with the icons (oroutine_UpdateViewData); the base adds the charts.
    oroutine_UpdateViewData();
    zrRefreshChartsChanged();
}

void Tf_MapCall::oroutine_UpdateCalls(const QList<qint64> &aCAL_ZRIDs)
{
    Tf_BaseCall::oroutine_UpdateViewData();
    FCallArea->zrReadCalls(aCAL_ZRIDs, zrTickNow());
}

ZRCallList Tf_MapCall::zrCallsOnScreen() const
{
    return FCallArea->zrCalls();
}

void Tf_MapCall::fdq_LogBeforeOpen()
{
    FCallArea->zrReadCalls(zrTickNow());
}

void Tf_MapCall::fdq_LogAfterScroll()
{
    Tf_BaseCall::fdq_LogAfterScroll();
    const QString vMap = zrLogValue(QStringLiteral("MAP_ZRID"));
    if (!vMap.isEmpty())
        FCallArea->zrShowMap(vMap.toLongLong());
}
