#pragma once

#include "desktop/ZRMonitoringWindow.h"
#include "ui/ZRMainForm.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>

#include <memory>

class QAction;
class QPushButton;
class Tf_About;
class ZRLoginPrompt;
class ZRMainStatusBar;
class ZRStationCore;

// The main form "QUOR Monitoring Program V2": it owns the station core and hosts the menu
// buttons, the tray items, the status bar and the windows the menu opens, each created once and
// kept. It stays hidden and off the task bar until "&Options" shows it. The station's logic
// lives in the core and the windows; this only creates and wires them.
class Tf_Main : public ZRMainForm
{
    Q_OBJECT

public:
    // The status bar's text for a paging state of ZRPagingService::zrState.
    static QString zrPagingStatusText(const QString &aState);
    explicit Tf_Main(std::unique_ptr<ZRStationCore> aCore, QWidget *aParent = nullptr);
    ~Tf_Main() override;

    // The core's start-up, then the status bar and the wiring of the receiver and the settings.
    // False when the sign-in ends the station; raises ZRError with the text to show.
    bool zrStart(ZRLoginPrompt *aPrompt);

    ZRStationCore &zrCore() const { return *FCore; }
    ZRMainStatusBar *StatusBar() const { return FStatusBar; }

    void mmi_DeviceClick();
    void mmi_MonitoringClick();
    void mmi_ConfigClick();
    void mmi_StatisticsClick();
    void mmi_AboutClick();
    void mmi_HelpClick();
    // "&Options": the main form in front.
    void mmi_OptionsClick();

    // The stack view lays itself out again when it exists and is shown.
    void SetMonitoringViewLayout();

    // The windows the menu made; null before their first use.
    QWidget *zrMonitoringView() const { return FMonitoring.Form; }
    QWidget *zrDeviceWindow() const { return FDevice.get(); }
    QWidget *zrConfigWindow() const { return FConfig.get(); }
    QWidget *zrStatisticsWindow() const { return FStatistics.get(); }
    Tf_About *zrAboutWindow() const { return FAbout.get(); }

    // Ends the event loop with aExitCode; the destruction then stops the station in order.
    void zrTerminate(int aExitCode);
    // What ending the event loop does (tests keep theirs running).
    void zrSetTerminate(std::function<void(int)> aTerminate) { FTerminate = std::move(aTerminate); }
    // What the person is to read once the station has stopped ('' after an ordinary stop).
    const QString &zrEndMessage() const { return FEndMessage; }

signals:
    // The station is about to end with aExitCode.
    void zrTerminating(int aExitCode);

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QPushButton *zrAddMenuButton(const QString &aName, const QString &aCaption, void (Tf_Main::*aClick)());
    void zrWirePaging();
    void zrWireReceiver();
    // The change events' refreshes of the monitoring view and the device window.
    void zrSetRefreshHooks();
    void zrCopyStatusToView();
    static void zrShowInFront(QWidget *aWindow);

    std::unique_ptr<ZRStationCore> FCore;
    ZRMainStatusBar *FStatusBar = nullptr;
    QAction *mmi_ShowMonitoring = nullptr;
    QAction *mmi_Options = nullptr;
    ZRMonitoringWindow FMonitoring;
    std::unique_ptr<QWidget> FMonitoringForm;
    std::unique_ptr<QWidget> FDevice;
    std::unique_ptr<QWidget> FConfig;
    std::unique_ptr<QWidget> FStatistics;
    std::unique_ptr<Tf_About> FAbout;
    QString FEndMessage;
    bool FTerminating = false;
    std::function<void(int)> FTerminate = [](int aExitCode) { QCoreApplication::exit(aExitCode); };
};
