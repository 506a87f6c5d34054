#include "views/Tf_StackCall.h"

#include "engine/calls/ZRCallScreen.h"
#include "engine/calls/ZRCallSettings.h"
#include "engine/sound/ZRSoundPlayThread.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "views/ZRCallBlock.h"
#include "views/ZRStackDistribution.h"
#include "views/ZRViewColor.h"

#include <QGridLayout>
#include <QVBoxLayout>

Tf_StackCall::Tf_StackCall(const ZRCallViewParts &aParts, QWidget *aParent)
    : Tf_BaseCall(aParts, aParent)
{
    setObjectName(QStringLiteral("f_StackCall"));
    auto *vArea = new QVBoxLayout(pnl_CallArea);
    vArea->setContentsMargins(0, 0, 0, 0);
    GridPanel_Content = new QWidget(pnl_CallArea);
    GridPanel_Content->setObjectName(QStringLiteral("GridPanel_Content"));
    vArea->addWidget(GridPanel_Content);
    FContentLayout = new QGridLayout(GridPanel_Content);
    FContentLayout->setContentsMargins(0, 0, 0, 0);
    FContentLayout->setSpacing(0);
    pnl_MainCall = new QWidget(GridPanel_Content);
    pnl_MainCall->setObjectName(QStringLiteral("pnl_MainCall"));
    new QVBoxLayout(pnl_MainCall);
    pnl_MainCall->layout()->setContentsMargins(0, 0, 0, 0);
    pnl_SubCall = new QWidget(GridPanel_Content);
    pnl_SubCall->setObjectName(QStringLiteral("pnl_SubCall"));
    GridPanel_SubCall = new QGridLayout(pnl_SubCall);
    GridPanel_SubCall->setObjectName(QStringLiteral("GridPanel_SubCall"));
    GridPanel_SubCall->setContentsMargins(0, 0, 0, 0);
    GridPanel_SubCall->setSpacing(0);
    FContentLayout->addWidget(pnl_MainCall, 0, 0);
    FContentLayout->addWidget(pnl_SubCall, 0, 1);
    FContentLayout->setColumnStretch(0, 60);
    FContentLayout->setColumnStretch(1, 40);
    // An appearance setting changed: the blocks are made again while the view is up.
    connect(&zrSettings(), &ZRSettings::zrMonitoringViewLayout, this, [this] {
        if (isVisible())
            zrGuard(QStringLiteral("oroutine_SetViewLayout"), [this] { oroutine_SetViewLayout(); });
    });
}

Tf_StackCall::~Tf_StackCall()
{
    zrClearBlocks();
}

void Tf_StackCall::zrClearBlocks()
{
    qDeleteAll(FCallBlocks);
    FCallBlocks.clear();
}

void Tf_StackCall::oroutine_SetViewLayout()
{
    Tf_BaseCall::oroutine_SetViewLayout();
    zrClearBlocks();
    const ZRSettings &vSettings = zrSettings();
    const int vTitle = vSettings.GI_PercentageHeight_TitleBar();
    GridPanel_Client->setRowStretch(0, vTitle);
    GridPanel_Client->setRowStretch(1, 100 - vTitle);
    const QColor vClient = ZRViewColor::zrQColor(vSettings.GS_ColorBackground_Client(), ZRColor::clWhite);
    for (QWidget *vPanel : {GridPanel_Content, pnl_MainCall, pnl_SubCall})
        ZRViewColor::zrSetBackground(vPanel, vClient);

    const ZRCallBlockSettings vBlocks = ZRCallBlockSettings::zrFrom(vSettings);
    const int vMain = vSettings.GI_PercentageWidth_MainCallArea();
    // A stretch of 0 gives the main area no width at all.
    FContentLayout->setColumnStretch(0, vMain);
    FContentLayout->setColumnStretch(1, 100 - vMain);
    pnl_MainCall->setVisible(vMain != 0);
    if (vMain != 0) {
        auto *vBlock = new ZRCallBlock(pnl_MainCall, true, ZRCallBlockLook::zrMainBorderWidth, vBlocks, zrEngine());
        pnl_MainCall->layout()->addWidget(vBlock);
        FCallBlocks << vBlock;
    }

    for (int i = 0; i < GridPanel_SubCall->columnCount(); ++i)
        GridPanel_SubCall->setColumnStretch(i, 0);
    for (int i = 0; i < GridPanel_SubCall->rowCount(); ++i)
        GridPanel_SubCall->setRowStretch(i, 0);
    const int vColumns = qMax(1, vSettings.GI_SubCallCount_Col());
    const int vRows = qMax(1, vSettings.GI_SubCallCount_Row());
    for (int vRow = 0; vRow < vRows; ++vRow) {
        GridPanel_SubCall->setRowStretch(vRow, 1);
        for (int vColumn = 0; vColumn < vColumns; ++vColumn) {
            GridPanel_SubCall->setColumnStretch(vColumn, 1);
            auto *vBlock = new ZRCallBlock(pnl_SubCall, false, 10, vBlocks, zrEngine());
            GridPanel_SubCall->addWidget(vBlock, vRow, vColumn);
            FCallBlocks << vBlock;
        }
    }
    oroutine_UpdateViewData();
}

void Tf_StackCall::oroutine_UpdateViewData()
{
    Tf_BaseCall::oroutine_UpdateViewData();
    FCallsOnScreen = ZRCallList();
    try {
        FCallsOnScreen = ZRCallScreen::zrReadStackCalls(fdc_Common(), zrSettings().GS_Position_NewCall());
    } catch (...) {
        // No call is shown that the database may no longer hold.
        zrFillBlocks();
        throw;
    }
    zrFillBlocks();
}

void Tf_StackCall::oroutine_UpdateCalls(const QList<qint64> &aCAL_ZRIDs)
{
    if (FCallsOnScreen.zrRows().Fields.isEmpty()) {
        oroutine_UpdateViewData();
        return;
    }
    Tf_BaseCall::oroutine_UpdateViewData();
    zrUpdateHeld([this, &aCAL_ZRIDs](const ZRCallSettings &aSettings) {
        ZRCallScreen::zrRefreshCalls(fdc_Common(), aSettings, aCAL_ZRIDs, FCallsOnScreen);
    });
}

void Tf_StackCall::oroutine_UpdateForeign()
{
    zrUpdateHeld([this](const ZRCallSettings &aSettings) {
        ZRCallScreen::zrRefreshForeign(fdc_Common(), aSettings, FChanges, FCallsOnScreen);
    });
    // Counted by the read of the versions, in the same state as the calls.
    zrShowOpenCount(FChanges.zrOpenCount());
}

void Tf_StackCall::zrUpdateHeld(const std::function<void(const ZRCallSettings &)> &aRead)
{
    ZRCallSettings vSettings = zrCallSettings(zrSettings());
    vSettings.GS_UseMapView = QStringLiteral("0");
    try {
        aRead(vSettings);
    } catch (...) {
        // The list was emptied: no block keeps a call the database may no longer hold.
        zrFillBlocks();
        throw;
    }
    zrFillBlocks();
}

void Tf_StackCall::zrFillBlocks()
{
    const bool vChipGroup = zrSettings().GB_UseChipGroup();
    const QList<ZRBlockCall> vCalls = zrDistributeCalls(FCallsOnScreen, int(FCallBlocks.size()), vChipGroup);
    for (int i = 0; i < FCallBlocks.size(); ++i)
        FCallBlocks.at(i)->zrShowCall(vCalls.value(i), vChipGroup, zrTickNow());
    if (!FCallBlocks.isEmpty()) {
        qsizetype vShown = 0;
        for (const ZRBlockCall &vCall : vCalls)
            vShown += vCall.CAL_ZRIDs.isEmpty() ? 1 : vCall.CAL_ZRIDs.size();
        FCallBlocks.last()->zrSetHiddenCount(int(qMax<qsizetype>(0, FCallsOnScreen.zrCount() - vShown)));
    }
}

void Tf_StackCall::oroutine_FlashViewData()
{
    QList<qint64> vChangedCalls;
    bool vAnyWarning = false;
    for (ZRCallBlock *vBlock : FCallBlocks) {
        bool vChanged = false;
        bool vWarning = false;
        vBlock->zrFlash(zrTickNow(), vChanged, vWarning);
        if (vChanged)
            vChangedCalls << vBlock->zrCallIds();
        vAnyWarning = vAnyWarning || vWarning;
    }
    // This view reads only the calls its tick wrote; the other stations read theirs.
    if (!vChangedCalls.isEmpty())
        fdc_Common().zrRaiseChanged(QStringLiteral("T_DATE_LIST_AIUD"), QStringLiteral("T_DATE_LIST"), vChangedCalls);
    gWarningActive = vAnyWarning;
}
