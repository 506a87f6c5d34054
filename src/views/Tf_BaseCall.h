#pragma once

#include "common/ZRException.h"
#include "engine/calls/ZRCallView.h"
#include "ui/ZRForm.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTableView;
class QTimer;
class ZRCalcFieldsModel;
class ZRCallEngine;
class ZRConnection;
class ZRCountChart;
class ZRDataSet;
class ZRQuery;
class ZRSettings;
class ZRSoundPlayThread;

// What a monitoring view stands on; every piece outlives the view.
struct ZRCallViewParts
{
    ZRConnection &Connection;
    ZRSettings &Settings;
    ZRCallEngine &Engine;
};

// The monitoring window both call views derive from: the title bar with clock, title and call
// count; the call log with its date range, memo and five section fields; the bells with power
// or battery problems; the calls-per-hour and calls-per-day charts; a status bar; and the call
// area the derived view fills. It owns the one-second tick and the view's sound loop.
//
// The derived views fill three hooks: oroutine_FlashViewData (the tick's step),
// oroutine_SetViewLayout (appearance; call the base first) and oroutine_UpdateViewData (read the
// calls again; call the base first, which counts the open calls). zrOnCallsChanged is what the
// call-table change event does (the map view leaves the log out).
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

    // "ZRFB_T_DATE_LIST_AIUD": the calls, the log and the charts read again.
    virtual void zrOnCallsChanged();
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
    void zrReport(const QString &aHandler, const QString &aMessage);
    void zrReportCleared(const QString &aHandler) { FLastErrors.remove(aHandler); }
    // Runs a handler, reporting what it raises.
    template <typename F> void zrGuard(const QString &aHandler, F &&aHandlerBody);

    QGridLayout *GridPanel_Client = nullptr;
    QWidget *pnl_CallArea = nullptr;
    // Right before the log is read again (the map view rebuilds its icons there), and after the
    // log moved to another row (the map view shows that row's map).
    virtual void fdq_LogBeforeOpen() {}
    virtual void fdq_LogAfterScroll();
    // The log's value of the current row; '' without one.
    QString zrLogValue(const QString &aField) const;
    // The calls on screen in the view's order, read by the derived view's update.
    ZRCallList FCallsOnScreen;

private:
    void zrBuildTitle();
    void zrBuildLog();
    void zrBuildChart();
    void zrBuildStatusBar();
    void zrWireKeys();

    void zrToggleMaximized();
    // Shift+L, Shift+M or Shift+C.
    static bool zrIsPanelKey(const QKeyEvent &aKey);
    void zrShowPanel(QWidget *aPanel, bool aVisible);
    void zrMatchBorderToState();
    QSize zrMinimumOnScreen(const QSize &aMinimum) const;
    void zrFitTitleFonts();
    void zrKeepDatesOnToday();
    void zrSetCurrentLogRow(int aRow);
    void fdq_LogAfterOpen();
    void edt_MemoExit();
    void cbb_CalvetraSectionEnter(int aNumber);
    void cbb_CalvetraSectionExit(int aNumber);
    void dgrd_LogCellDblClick(int aRow);
    void DeleteOne1Click();
    void DeleteAll1Click();
    // In log order, in one transaction that raises the call event.
    void zrDeleteCalls(const QList<qint64> &aIds);
    void zrReopenDeviceStatus();
    qint64 zrCurrentCAL_ZRID() const;
    void zrWriteCallColumn(const QString &aColumn, const QString &aValue);

    ZRCallViewParts FParts;
    QDateTime FTickNow;
    QHash<QString, QString> FLastErrors;
    std::unique_ptr<ZRSoundPlayThread> FThread_SoundPlay;
    QTimer *Timer_UpdateViewData = nullptr;

    QWidget *pnl_Title = nullptr;
    QLabel *lbl_Clock = nullptr;
    QLabel *lbl_Title = nullptr;
    QLabel *lbl_CallCountLabel = nullptr;
    QLabel *lbl_CallCountCount = nullptr;
    QString FTitleText;
    QString FCallCountCaption;
    bool FFittingTitle = false;

    QWidget *pnl_Content = nullptr;
    QWidget *pnl_Log = nullptr;
    QPushButton *btn_RefreshLog = nullptr;
    QDateEdit *edt_DateFromLog = nullptr;
    QDateEdit *edt_DateToLog = nullptr;
    QSplitter *cxSplitter_Log = nullptr;
    QTableView *dgrd_Log = nullptr;
    QMenu *FLogMenu = nullptr;
    QWidget *pnl_CalvetraSection = nullptr;
    QList<QComboBox *> cbb_CalvetraSections;
    QWidget *pnl_DeviceStatus = nullptr;
    QTableView *dgrd_DeviceStatus = nullptr;
    QWidget *pnl_Memo = nullptr;
    QPlainTextEdit *edt_Memo = nullptr;
    QPushButton *btn_SaveMemo = nullptr;
    // What the memo and the section fields showed of the current row: leaving them unchanged
    // writes nothing.
    QString FMemoShown;
    QStringList FSectionShown;

    QWidget *pnl_Chart = nullptr;
    QDateEdit *edt_DateFromChart = nullptr;
    QDateEdit *edt_DateToChart = nullptr;
    QLabel *lbl_CallCountChart = nullptr;
    QLabel *lbl_ChartHourCaption = nullptr;
    QLabel *lbl_ChartDateCaption = nullptr;
    ZRCountChart *pnl_ChartHour = nullptr;
    ZRCountChart *pnl_ChartDate = nullptr;

    QStatusBar *StatusBar = nullptr;
    QList<QLabel *> FStatusPanels;

    std::unique_ptr<ZRQuery> fdq_Log;
    std::unique_ptr<ZRQuery> fdq_DeviceStatus;
    ZRDataSet *FLogData = nullptr;
    ZRCalcFieldsModel *FLogModel = nullptr;
    ZRDataSet *FDeviceStatusData = nullptr;
    ZRCalcFieldsModel *FDeviceStatusModel = nullptr;
};

template <typename F> void Tf_BaseCall::zrGuard(const QString &aHandler, F &&aHandlerBody)
{
    try {
        aHandlerBody();
        zrReportCleared(aHandler);
    } catch (const ZRError &vError) {
        zrReport(aHandler, vError.message());
    }
}
