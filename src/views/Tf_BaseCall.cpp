#include "views/Tf_BaseCall.h"

#include "common/ZRClock.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/sound/ZRSoundPlayThread.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "ui/ZRTranslation.h"
#include "views/ZRChartPanel.h"
#include "views/ZRDateRange.h"
#include "views/ZRLogPanel.h"
#include "views/ZRTitleBar.h"
#include "views/ZRViewColor.h"
#include "views/ZRViewStatements.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int cMinimumWidth = 1024;
constexpr int cMinimumHeight = 768;

} // namespace

Tf_BaseCall::Tf_BaseCall(const ZRCallViewParts &aParts, QWidget *aParent)
    : ZRForm(aParent)
    , FParts(aParts)
    , FGuard(QStringLiteral("Tf_BaseCall"))
{
    setObjectName(QStringLiteral("f_BaseCall"));
    // Before anything is built: a window of an unknown receiver mode never comes up.
    const QString vDevice = zrSettings().GS_Device();
    if (vDevice != QLatin1String("1") && vDevice != QLatin1String("2"))
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("Mode") + QStringLiteral(": ") + vDevice);

    FTickNow = ZRClock::zrNow();
    setMinimumSize(zrMinimumOnScreen(QSize(cMinimumWidth, cMinimumHeight)));
    ZRViewColor::zrSetBackground(this, ZRViewColor::zrQColor(ZRViewColor::clLight));

    GridPanel_Client = new QGridLayout(this);
    GridPanel_Client->setObjectName(QStringLiteral("GridPanel_Client"));
    GridPanel_Client->setContentsMargins(0, 0, 0, 0);
    GridPanel_Client->setSpacing(0);
    pnl_Title = new ZRTitleBar(this);
    pnl_Content = new QWidget(this);
    pnl_Content->setObjectName(QStringLiteral("pnl_Content"));
    auto *vContent = new QHBoxLayout(pnl_Content);
    vContent->setContentsMargins(0, 0, 0, 0);
    vContent->setSpacing(0);
    pnl_Log = new ZRLogPanel(fdc_Common(), zrEngine(), FGuard, pnl_Content);
    pnl_CallArea = new QWidget(pnl_Content);
    pnl_CallArea->setObjectName(QStringLiteral("pnl_CallArea"));
    pnl_Chart = new ZRChartPanel(fdc_Common(), pnl_Content);
    vContent->addWidget(pnl_Log);
    vContent->addWidget(pnl_CallArea, 1);
    vContent->addWidget(pnl_Chart);
    GridPanel_Client->addWidget(pnl_Title, 0, 0);
    GridPanel_Client->addWidget(pnl_Content, 1, 0);
    GridPanel_Client->setRowStretch(0, 5);
    GridPanel_Client->setRowStretch(1, 95);
    zrBuildStatusBar();
    GridPanel_Client->addWidget(StatusBar, 2, 0);
    zrWireKeys();
    connect(pnl_Title, &ZRTitleBar::zrDoubleClicked, this, &Tf_BaseCall::zrToggleMaximized);
    connect(pnl_Chart, &ZRChartPanel::zrDoubleClicked, this, &Tf_BaseCall::zrToggleMaximized);
    connect(pnl_Chart, &ZRChartPanel::zrRangeChanged, this,
            [this] { zrGuard(QStringLiteral("edt_DateFromChart"), [this] { btn_RefreshChartClick(); }); });
    connect(pnl_Log, &ZRLogPanel::zrCallShown, this, [this] { fdq_LogAfterScroll(); });
    // The commit's refresh reads only the last hours' counts; a deletion may be of any day.
    connect(pnl_Log, &ZRLogPanel::zrCallsDeleted, this, [this] { btn_RefreshChartClick(); });
    // The date editors take Shift and a letter for themselves, though no date has letters.
    for (QAbstractSpinBox *vEditor : findChildren<QAbstractSpinBox *>())
        vEditor->installEventFilter(this);

    Timer_UpdateViewData = new QTimer(this);
    Timer_UpdateViewData->setObjectName(QStringLiteral("Timer_UpdateViewData"));
    Timer_UpdateViewData->setInterval(zrTickMSecs);
    connect(Timer_UpdateViewData, &QTimer::timeout, this, &Tf_BaseCall::Timer_UpdateViewDataTimer);

    gWarningActive = false;
    FThread_SoundPlay =
        std::make_unique<ZRSoundPlayThread>(zrEngine().zrContext().zrSounds(), zrEngine().zrContext().zrPlayer());
    FThread_SoundPlay->zrStart();
}

Tf_BaseCall::~Tf_BaseCall()
{
    Timer_UpdateViewData->stop();
    if (FThread_SoundPlay)
        FThread_SoundPlay->zrStop();
    gWarningActive = false;
}

void Tf_BaseCall::zrBuildStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto *vPanel = new QLabel(StatusBar);
        vPanel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        vPanel->setFixedWidth(i < 2 ? 100 : 300);
        vPanel->setTextFormat(Qt::RichText);
        if (i < 2)
            ZRTranslation::zrKeepText(vPanel);
        StatusBar->addWidget(vPanel);
        FStatusPanels << vPanel;
    }
    FStatusPanels[2]->setText(QStringLiteral("Call-bell monitoring station"));
}

void Tf_BaseCall::zrWireKeys()
{
    const auto vKey = [this](const QKeySequence &aKey, auto aAction) {
        auto *vShortcut = new QShortcut(aKey, this);
        vShortcut->setContext(Qt::WindowShortcut);
        connect(vShortcut, &QShortcut::activated, this, aAction);
    };
    vKey(QKeySequence(Qt::ALT | Qt::Key_Return), [this] { zrToggleMaximized(); });
    vKey(QKeySequence(Qt::ALT | Qt::Key_Enter), [this] { zrToggleMaximized(); });
    vKey(QKeySequence(Qt::Key_Escape), [this] {
        if (isMaximized())
            showNormal();
    });
    vKey(QKeySequence(Qt::SHIFT | Qt::Key_L), [this] {
        zrSettings().SetGB_VisibleLog(!zrSettings().GB_VisibleLog());
        zrShowPanel(pnl_Log, zrSettings().GB_VisibleLog());
        resizeEvent(nullptr);
    });
    vKey(QKeySequence(Qt::SHIFT | Qt::Key_M), [this] {
        zrSettings().SetGB_VisibleMemo(!zrSettings().GB_VisibleMemo());
        zrShowPanel(pnl_Log->zrMemoPanel(), zrSettings().GB_VisibleMemo());
    });
    vKey(QKeySequence(Qt::SHIFT | Qt::Key_C), [this] {
        zrSettings().SetGB_VisibleChart(!zrSettings().GB_VisibleChart());
        zrShowPanel(pnl_Chart, zrSettings().GB_VisibleChart());
        // A chart that was hidden was not kept up to date.
        zrGuard(QStringLiteral("btn_RefreshChart"), [this] { btn_RefreshChartClick(); });
    });
}

bool Tf_BaseCall::zrIsPanelKey(const QKeyEvent &aKey)
{
    const int vKey = aKey.key();
    return (aKey.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier &&
           (vKey == Qt::Key_L || vKey == Qt::Key_M || vKey == Qt::Key_C);
}

void Tf_BaseCall::zrShowPanel(QWidget *aPanel, bool aVisible)
{
    // The focus leaves a panel that goes: to the window, where the panel keys still reach it.
    const bool vHadFocus = !aVisible && aPanel->isAncestorOf(QApplication::focusWidget());
    aPanel->setVisible(aVisible);
    if (vHadFocus)
        setFocus(Qt::ShortcutFocusReason);
}

void Tf_BaseCall::zrSetMainStatus(const QString &aPanel0, const QString &aPanel1)
{
    FStatusPanels[0]->setText(aPanel0);
    FStatusPanels[zrSettings().GS_Device() == QLatin1String("2") ? 2 : 1]->setText(aPanel1);
}

void Tf_BaseCall::oroutine_SetViewLayout()
{
    const ZRSettings &vSettings = zrSettings();
    pnl_Title->zrSetColors(ZRViewColor::zrQColor(vSettings.GS_ColorBackground_TitleBar(), ZRColor::clMaroon),
                           ZRViewColor::zrQColor(vSettings.GS_ColorFont_Clock(), ZRColor::clWhite),
                           ZRViewColor::zrQColor(vSettings.GS_ColorFont_Title(), ZRColor::clWhite),
                           ZRViewColor::zrQColor(vSettings.GS_ColorFont_CallCount(), ZRColor::clWhite));
    pnl_Title->zrSetClock(FTickNow);
    pnl_Title->zrSetTitle(vSettings.GS_Title());
    pnl_Log->zrSetSectionsVisible(vSettings.GS_CalvetraSectionVisible() == QLatin1String("1"));
    pnl_Log->zrMemoPanel()->setVisible(vSettings.GB_VisibleMemo());
    pnl_Log->setVisible(vSettings.GB_VisibleLog());
    pnl_Chart->setVisible(vSettings.GB_VisibleChart());
    pnl_Log->zrSetGridBackground(ZRViewColor::zrQColor(vSettings.GS_ColorBackground_Client(), ZRColor::clWhite));
    resizeEvent(nullptr);
}

void Tf_BaseCall::oroutine_UpdateViewData()
{
    zrShowOpenCount(fdc_Common().zrRun(ZRViewStatements::zrOpenCallCountSQL()).Rows.value(0).value(0).toLongLong());
}

void Tf_BaseCall::zrShowOpenCount(qint64 aCount)
{
    pnl_Title->zrSetCount(aCount);
}

void Tf_BaseCall::oroutine_UpdateCalls(const QList<qint64> &)
{
    oroutine_UpdateViewData();
}

void Tf_BaseCall::oroutine_UpdateForeign()
{
    oroutine_UpdateViewData();
}

void Tf_BaseCall::zrOnCallsChanged()
{
    oroutine_UpdateForeign();
    btn_RefreshLogClick();
    zrRefreshChartsChanged();
}

void Tf_BaseCall::zrRefreshAll()
{
    oroutine_UpdateViewData();
    btn_RefreshLogClick();
    btn_RefreshChartClick();
}

void Tf_BaseCall::zrRefreshChartsChanged()
{
    if (zrSettings().GB_VisibleChart())
        pnl_Chart->zrRefreshChanged();
}

void Tf_BaseCall::zrOnOwnCallsChanged(const QList<qint64> &aCAL_ZRIDs)
{
    oroutine_UpdateCalls(aCAL_ZRIDs);
    if (pnl_Log->isVisibleTo(this))
        pnl_Log->zrMerge(aCAL_ZRIDs);
    // A new call joins this hour; a deletion of an earlier call shows within the minute.
    zrRefreshChartsChanged();
}

void Tf_BaseCall::zrOnDeviceStatusChanged()
{
    pnl_Log->zrRefreshDeviceStatus();
}

void Tf_BaseCall::btn_RefreshLogClick()
{
    fdq_LogBeforeOpen();
    pnl_Log->zrRefresh();
}

void Tf_BaseCall::btn_RefreshChartClick()
{
    if (zrSettings().GB_VisibleChart())
        pnl_Chart->zrRefresh();
}

QString Tf_BaseCall::zrLogValue(const QString &aField) const
{
    return pnl_Log->zrValue(aField);
}

void Tf_BaseCall::oroutine_FormShow()
{
    // The caption in the language of now; the texts fitted to the size the window comes up at.
    pnl_Title->zrRetranslate();
    if (!zrIsFirstShow())
        return;
    zrGuard(QStringLiteral("oroutine_SetViewLayout"), [this] { oroutine_SetViewLayout(); });
    pnl_Chart->zrDates().zrStart(3);
    fdq_LogBeforeOpen();
    pnl_Log->zrStart();
    zrGuard(QStringLiteral("btn_RefreshChart"), [this] { btn_RefreshChartClick(); });
    if (!Timer_UpdateViewData->isActive())
        Timer_UpdateViewData->start();
    if (!fdc_Common().IsLocalServer())
        FStatusPanels[1]->setText(QStringLiteral("<b>") + fdc_Common().zrParams().Server + QStringLiteral("</b>"));
}

void Tf_BaseCall::Timer_UpdateViewDataTimer()
{
    FTickNow = ZRClock::zrNow();
    pnl_Title->zrSetClock(FTickNow);
    zrGuard(Timer_UpdateViewData->objectName(), [this] { oroutine_FlashViewData(); });
    pnl_Log->zrKeepOnToday();
    pnl_Chart->zrDates().zrKeepOnToday();
    if (zrSettings().GB_VisibleChart())
        zrGuard(QStringLiteral("btn_RefreshChart"), [this] { pnl_Chart->zrRefreshIfDue(); });
}

void Tf_BaseCall::zrToggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void Tf_BaseCall::zrMatchBorderToState()
{
    const bool vFrameless = isMaximized();
    if (windowFlags().testFlag(Qt::FramelessWindowHint) == vFrameless)
        return;
    const Qt::WindowFlags vFlags = windowFlags() ^ Qt::FramelessWindowHint;
    // Setting the widget's flags would destroy and re-create the native window, and a window
    // manager that sees it unmapped between two state changes may keep it so: the border is
    // changed on the live window instead.
    if (QWindow *vWindow = windowHandle()) {
        overrideWindowFlags(vFlags);
        vWindow->setFlags(vFlags);
    } else {
        setWindowFlags(vFlags);
    }
}

QSize Tf_BaseCall::zrMinimumOnScreen(const QSize &aMinimum) const
{
    // A screen smaller than the designed minimum still shows the whole window, frame and all.
    const QScreen *vScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!vScreen)
        return aMinimum;
    const QRect vFrame = frameGeometry();
    const QSize vBorder = isMaximized() ? QSize() : vFrame.size() - geometry().size();
    return aMinimum.boundedTo(vScreen->availableSize() - vBorder);
}

void Tf_BaseCall::resizeEvent(QResizeEvent *aEvent)
{
    if (aEvent)
        ZRForm::resizeEvent(aEvent);
    setMinimumSize(zrMinimumOnScreen(
        QSize(cMinimumWidth + (pnl_Log->isVisibleTo(this) ? ZRLogPanel::zrWidth : 0), cMinimumHeight)));
    pnl_Title->zrFitFonts();
}

void Tf_BaseCall::changeEvent(QEvent *aEvent)
{
    ZRForm::changeEvent(aEvent);
    // Maximized borderless on the work area of its monitor, else with its border.
    if (aEvent->type() == QEvent::WindowStateChange && isWindow())
        zrMatchBorderToState();
}

bool Tf_BaseCall::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // A date editor takes Shift and a letter for itself, though no date has letters: the panel
    // keys go to the window.
    if (aEvent->type() == QEvent::ShortcutOverride && qobject_cast<QAbstractSpinBox *>(aWatched) &&
        zrIsPanelKey(*static_cast<QKeyEvent *>(aEvent))) {
        aEvent->ignore();
        return true;
    }
    return ZRForm::eventFilter(aWatched, aEvent);
}
