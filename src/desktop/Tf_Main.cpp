#include "desktop/Tf_Main.h"

#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "config/Tf_Config.h"
#include "desktop/Tf_About.h"
#include "desktop/ZRMainStatusBar.h"
#include "desktop/ZRMenuWindows.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "paging/ZRPagingService.h"
#include "station/StationVersion.h"
#include "station/ZRStationCore.h"
#include "store/ZRDataModule.h"
#include "ui/ZRWorkArea.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace {
const QString cCaption = QStringLiteral("QUOR Monitoring Program V2");
} // namespace

Tf_Main::Tf_Main(std::unique_ptr<ZRStationCore> aCore, QWidget *aParent)
    : ZRMainForm(aCore->zrMainFormSettings(), aParent)
    , FCore(std::move(aCore))
{
    setObjectName(QStringLiteral("f_Main"));
    setWindowTitle(cCaption);
    // Off the task bar: the station lives in the tray.
    setWindowFlag(Qt::Tool);

    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(12, 12, 12, 0);
    auto *vMenu = new QGridLayout;
    vMenu->setSpacing(8);
    const struct
    {
        const char *Name;
        const char *Caption;
        void (Tf_Main::*Click)();
    } vButtons[] = {{"mmi_Device", "DEVICE", &Tf_Main::mmi_DeviceClick},
                    {"mmi_Monitoring", "MONITORING", &Tf_Main::mmi_MonitoringClick},
                    {"mmi_Config", "CONFIG", &Tf_Main::mmi_ConfigClick},
                    {"mmi_Statistics", "STATISTICS", &Tf_Main::mmi_StatisticsClick},
                    {"mmi_About", "ABOUT", &Tf_Main::mmi_AboutClick},
                    {"mmi_Help", "HELP", &Tf_Main::mmi_HelpClick}};
    int vIndex = 0;
    for (const auto &vButton : vButtons) {
        vMenu->addWidget(
            zrAddMenuButton(QString::fromLatin1(vButton.Name), QString::fromLatin1(vButton.Caption), vButton.Click),
            vIndex / 3, vIndex % 3);
        ++vIndex;
    }
    vLayout->addLayout(vMenu);
    vLayout->addStretch();
    FStatusBar = new ZRMainStatusBar(this);
    vLayout->addWidget(FStatusBar);
    FStatusBar->zrSetPanel(3, cCaption + QStringLiteral(" ") + QStringLiteral(STATION_VERSION));

    mmi_ShowMonitoring = new QAction(QStringLiteral("&Show Monitoring"), this);
    mmi_ShowMonitoring->setObjectName(QStringLiteral("mmi_ShowMonitoring"));
    connect(mmi_ShowMonitoring, &QAction::triggered, this, &Tf_Main::mmi_MonitoringClick);
    zrInsertTrayAction(mmi_ShowMonitoring);
    mmi_Options = new QAction(QStringLiteral("&Options"), this);
    mmi_Options->setObjectName(QStringLiteral("mmi_Options"));
    connect(mmi_Options, &QAction::triggered, this, &Tf_Main::mmi_OptionsClick);
    zrInsertTrayAction(mmi_Options);
    resize(520, 200);
}

Tf_Main::~Tf_Main()
{
    // The windows stand on the core's connection and engine: they go first, then the core
    // stops the station in its order with the last backup.
    FCore->zrSetView(nullptr);
    if (FCore->zrDataModule())
        FCore->zrDataModule()->zrSetRefreshHooks(ZRRefreshHooks());
    FMonitoring = ZRMonitoringWindow();
    FMonitoringForm.reset();
    FDevice.reset();
    FConfig.reset();
    FStatistics.reset();
    FAbout.reset();
    FCore.reset();
}

QPushButton *Tf_Main::zrAddMenuButton(const QString &aName, const QString &aCaption, void (Tf_Main::*aClick)())
{
    auto *vButton = new QPushButton(aCaption, this);
    vButton->setObjectName(aName);
    vButton->setMinimumSize(150, 48);
    QFont vFont = vButton->font();
    vFont.setBold(true);
    vButton->setFont(vFont);
    connect(vButton, &QPushButton::clicked, this, aClick);
    return vButton;
}

bool Tf_Main::zrStart(ZRLoginPrompt *aPrompt)
{
    if (!FCore->zrStart(aPrompt))
        return false;
    ZRSettings &vSettings = FCore->zrSettings();
    connect(&vSettings, &ZRSettings::zrMonitoringViewLayout, this, &Tf_Main::SetMonitoringViewLayout);
    connect(FCore.get(), &ZRStationCore::zrDataBaseLost, this, [this](const QString &aMessage) {
        // Said once the station has stopped: a box that waits here would hold the stop.
        FEndMessage = aMessage;
        zrTerminate(1);
    });
    FStatusBar->zrSetPanel(0, QStringLiteral("<b>") + FCore->zrAccount().EMail.toUpper() + QStringLiteral("</b>"));
    FStatusBar->zrSetPanel(1, ZRReceiverLink::zrLostStatus);
    FStatusBar->zrSetPanel(2, QString());
    zrWireReceiver();
    zrWirePaging();
    return true;
}

void Tf_Main::zrWirePaging()
{
    ZRPagingService *vPaging = FCore->zrPaging();
    if (!vPaging)
        return;
    const auto vShow = [this](const QString &aState) { FStatusBar->zrSetPaging(zrPagingStatusText(aState)); };
    vShow(vPaging->zrState());
    connect(vPaging, &ZRPagingService::zrStateChanged, this, vShow);
}

QString Tf_Main::zrPagingStatusText(const QString &aState)
{
    if (aState == QLatin1String("up"))
        return QStringLiteral("Paging up");
    if (aState == QLatin1String("down"))
        return QStringLiteral("Paging down: no answer");
    return QStringLiteral("Paging down: port closed");
}

void Tf_Main::zrWireReceiver()
{
    ZRReceiverLink *vLink = FCore->zrReceiverLink();
    if (!vLink)
        return;
    if (!vLink->zrStatusText().isEmpty())
        FStatusBar->zrSetPanel(1, vLink->zrStatusText());
    connect(vLink, &ZRReceiverLink::zrStatusChanged, this, [this](const QString &aText) {
        FStatusBar->zrSetPanel(1, aText);
        zrCopyStatusToView();
    });
}

void Tf_Main::zrSetRefreshHooks()
{
    if (!FCore->zrDataModule())
        return;
    ZRRefreshHooks vHooks;
    vHooks.RefreshCalls = FMonitoring.CallsChanged;
    vHooks.RefreshChangedCalls = FMonitoring.ChangedCalls;
    vHooks.RefreshDeviceStatus = FMonitoring.DeviceStatusChanged;
    vHooks.RefreshBellList = [this] { ZRMenuWindows::zrRefreshBellList(FDevice.get()); };
    vHooks.RefreshMaps = FMonitoring.MapsChanged;
    vHooks.RefreshAliases = [this] { ZRMenuWindows::zrRefreshAliases(FDevice.get()); };
    FCore->zrDataModule()->zrSetRefreshHooks(vHooks);
}

void Tf_Main::zrCopyStatusToView()
{
    if (FMonitoring.SetMainStatus)
        FMonitoring.SetMainStatus(FStatusBar->zrPanel(0), FStatusBar->zrPanel(1));
}

void Tf_Main::zrShowInFront(QWidget *aWindow)
{
    if (aWindow->isMinimized())
        aWindow->showNormal();
    else
        aWindow->show();
    aWindow->raise();
    aWindow->activateWindow();
}

void Tf_Main::mmi_DeviceClick()
{
    if (!FDevice) {
        FDevice.reset(ZRMenuWindows::zrCreateDeviceWindow(*FCore));
        ZRWorkArea::zrKeepInside(FDevice.get(), ZRWorkArea::ZRAnchor::Centre);
        zrSetRefreshHooks();
    }
    zrShowInFront(FDevice.get());
}

void Tf_Main::mmi_MonitoringClick()
{
    if (FMonitoring.Form) {
        // Already up: bring it back, wherever it went; also when the window system lost it
        // while Qt still counts it as shown.
        QWidget *vForm = FMonitoring.Form;
        if (vForm->isVisible() && vForm->windowHandle() && !vForm->windowHandle()->isExposed())
            vForm->hide();
        if (!vForm->isVisible() || vForm->isMinimized())
            vForm->showMaximized();
        zrShowInFront(vForm);
        return;
    }
    const bool vMapView = FCore->zrSettings().GS_UseMapView() == QLatin1String("1");
    ZRMonitoringWindow vWindow =
        vMapView ? ZRMenuWindows::zrCreateMapView(*FCore) : ZRMenuWindows::zrCreateStackView(*FCore);
    FMonitoring = vWindow;
    FMonitoringForm.reset(vWindow.Form);
    FCore->zrSetView(FMonitoring.View);
    FMonitoring.Form->installEventFilter(this);
    // Its normal size, when it leaves maximized, inside the screen too.
    ZRWorkArea::zrKeepInside(FMonitoring.Form, ZRWorkArea::ZRAnchor::Centre);
    zrSetRefreshHooks();
    zrCopyStatusToView();
    FMonitoring.Form->move(0, 0);
    FMonitoring.Form->showMaximized();
    FCore->zrCheckReceiverNow();
    FMonitoring.Form->raise();
    FMonitoring.Form->activateWindow();
}

void Tf_Main::mmi_ConfigClick()
{
    if (!FConfig) {
        const ZRAccount::ZRValues vAccount = FCore->zrAccount();
        auto *vConfig = new Tf_Config({FCore->zrSettings(), FCore->zrMainFormSettings(), FCore->zrCloudAccount(),
                                       vAccount.EMail, vAccount.LocalMode});
        connect(vConfig, &Tf_Config::zrTerminateRequested, this, &Tf_Main::zrTerminate);
        FConfig.reset(vConfig);
    }
    zrShowInFront(FConfig.get());
}

void Tf_Main::mmi_StatisticsClick()
{
    if (!FStatistics) {
        FStatistics.reset(ZRMenuWindows::zrCreateStatisticsWindow(*FCore));
        // At the left edge, its bottom on the bottom of the work area.
        ZRWorkArea::zrKeepInside(FStatistics.get(), ZRWorkArea::ZRAnchor::BottomLeft);
    }
    zrShowInFront(FStatistics.get());
}

void Tf_Main::mmi_AboutClick()
{
    if (!FAbout)
        FAbout = std::make_unique<Tf_About>();
    FAbout->zrShowModal();
}

void Tf_Main::mmi_HelpClick()
{
    const QString vManual =
        QDir(ZRStationFolder::zrSubPath(QStringLiteral("file"))).filePath(QStringLiteral("manual.html"));
    if (!QFileInfo::exists(vManual)) {
        ZRNotifier::zrInstance().zrShowMessage(cCaption, QStringLiteral("Manual not found: ") + vManual);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(vManual)))
        ZRNotifier::zrInstance().zrShowMessage(
            cCaption, QStringLiteral("No program on this desktop opens the manual: ") + vManual);
}

void Tf_Main::mmi_OptionsClick()
{
    zrShowInFront(this);
}

void Tf_Main::SetMonitoringViewLayout()
{
    if (FMonitoring.IsStackView && FMonitoring.Form && FMonitoring.Form->isVisible() && FMonitoring.SetViewLayout)
        FMonitoring.SetViewLayout();
}

bool Tf_Main::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // Without a tray nothing would bring a closed view back: it stays, and the main form comes
    // to the front with the menu and the way out.
    if (aWatched != FMonitoring.Form)
        return ZRMainForm::eventFilter(aWatched, aEvent);
    if (aEvent->type() == QEvent::Close && !FTerminating && !zrHasTray()) {
        aEvent->ignore();
        zrShowInFront(this);
        return true;
    }
    return false;
}

void Tf_Main::zrTerminate(int aExitCode)
{
    FTerminating = true;
    emit zrTerminating(aExitCode);
    zrAllowClose();
    FTerminate(aExitCode);
}

void Tf_Main::keyPressEvent(QKeyEvent *aEvent)
{
    // Alt+F4 does not close the main form.
    if (aEvent->key() == Qt::Key_F4 && (aEvent->modifiers() & Qt::AltModifier)) {
        aEvent->accept();
        return;
    }
    ZRMainForm::keyPressEvent(aEvent);
}
