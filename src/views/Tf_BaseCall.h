#pragma once

#include "common/ZRException.h"
#include "engine/calls/ZRCallView.h"
#include "ui/ZRForm.h"
#include "views/ZRHandlerGuard.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QGridLayout;
class QKeyEvent;
class QLabel;
class QStatusBar;
class QTimer;
class ZRCallEngine;
class ZRChartPanel;
class ZRConnection;
class ZRLogPanel;
class ZRSettings;
class ZRSoundPlayThread;
class ZRTitleBar;

// What a monitoring view stands on; every piece outlives the view.
struct ZRCallViewParts
{
    ZRConnection &Connection;
    ZRSettings &Settings;
    ZRCallEngine &Engine;
};

// The monitoring window both call views derive from: the title bar (ZRTitleBar), the log panel
// (ZRLogPanel), the chart panel (ZRChartPanel), a status bar, and the call area the derived view
// fills. It owns the one-second tick and the view's sound loop.
//
// The derived views fill four hooks: oroutine_FlashViewData (the tick's step),
// oroutine_SetViewLayout (appearance; call the base first), oroutine_UpdateViewData (read the
// calls again; call the base first, which counts the open calls) and oroutine_UpdateCalls (only
// some calls read again; the whole list by default). zrOnCallsChanged is what the call-table
// change event does; with the calls of this station's own commit only those are read again.
class Tf_BaseCall : public ZRForm, public ZRCallView
{
    Q_OBJECT

public:
    static constexpr int zrTickMSecs = 1000;

    // Raises "Undefined Mode: " + the device mode when it is neither "1" nor "2".
    explicit Tf_BaseCall(const ZRCallViewParts &aParts, QWidget *aParent = nullptr);
    ~Tf_BaseCall() override;

    // The view in use for the engine.
    bool zrIsShown() const override { return isVisible(); }
    ZRCallList zrCallsOnScreen() const override { return FCallsOnScreen; }

    virtual void oroutine_FlashViewData() {}
    virtual void oroutine_SetViewLayout();
    virtual void oroutine_UpdateViewData();

    virtual void oroutine_UpdateCalls(const QList<qint64> &aCAL_ZRIDs);
    // Another station changed calls: only those read again; the whole list by default.
    virtual void oroutine_UpdateForeign();

    // "ZRFB_T_DATE_LIST_AIUD": what another station changed, the log's rows held and the
    // charts' last hours read again.
    virtual void zrOnCallsChanged();
    // Everything read whole.
    void zrRefreshAll();
    // This station's own commit changed these calls: only they are read again.
    void zrOnOwnCallsChanged(const QList<qint64> &aCAL_ZRIDs);
    // "ZRFB_DEVICE_STATUS_AIUD".
    void zrOnDeviceStatusChanged();

    void btn_RefreshLogClick();
    void btn_RefreshChartClick();
    // One tick now; the timer calls it every second.
    void Timer_UpdateViewDataTimer();

    // The first two panels of the main window's status bar, shown in this one's first panel and
    // (by device mode) its second or third.
    void zrSetMainStatus(const QString &aPanel0, const QString &aPanel1);
    // The time of the current tick.
    const QDateTime &zrTickNow() const { return FTickNow; }

protected:
    void oroutine_FormShow() override;
    void resizeEvent(QResizeEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

    ZRConnection &fdc_Common() const { return FParts.Connection; }
    ZRSettings &zrSettings() const { return FParts.Settings; }
    ZRCallEngine &zrEngine() const { return FParts.Engine; }
    // A failure of a handler, shown through the exception report; the same failure of the same
    // handler once until that handler works again, so a lost database does not flood the screen.
    void zrReport(const QString &aHandler, const QString &aMessage) { FGuard.zrReport(aHandler, aMessage); }
    // Runs a handler, reporting what it raises.
    template <typename F> void zrGuard(const QString &aHandler, F &&aHandlerBody)
    {
        FGuard.zrRun(aHandler, std::forward<F>(aHandlerBody));
    }

    QGridLayout *GridPanel_Client = nullptr;
    QWidget *pnl_CallArea = nullptr;
    // Right before the log is read again (the map view rebuilds its icons there), and after the
    // log moved to another call (the map view shows that call's map).
    virtual void fdq_LogBeforeOpen() {}
    virtual void fdq_LogAfterScroll() {}
    // Calls changed, here or at another station: the charts as far as that can change them.
    void zrRefreshChartsChanged();
    // The title bar's count of open calls.
    void zrShowOpenCount(qint64 aCount);
    // The log's value of the current row; '' without one.
    QString zrLogValue(const QString &aField) const;
    // The calls on screen in the view's order, read by the derived view's update.
    ZRCallList FCallsOnScreen;

private:
    void zrBuildStatusBar();
    void zrWireKeys();

    void zrToggleMaximized();
    // Shift+L, Shift+M or Shift+C.
    static bool zrIsPanelKey(const QKeyEvent &aKey);
    void zrShowPanel(QWidget *aPanel, bool aVisible);
    void zrMatchBorderToState();
    QSize zrMinimumOnScreen(const QSize &aMinimum) const;

    ZRCallViewParts FParts;
    ZRHandlerGuard FGuard;
    QDateTime FTickNow;
    std::unique_ptr<ZRSoundPlayThread> FThread_SoundPlay;
    QTimer *Timer_UpdateViewData = nullptr;

    ZRTitleBar *pnl_Title = nullptr;
    QWidget *pnl_Content = nullptr;
    ZRLogPanel *pnl_Log = nullptr;
    ZRChartPanel *pnl_Chart = nullptr;
    QStatusBar *StatusBar = nullptr;
    QList<QLabel *> FStatusPanels;
};
