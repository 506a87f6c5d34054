#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class ZRCallView;

// The monitoring view in use as the main window drives it: the stack view Tf_StackCall or the
// map view Tf_MapCall. Empty (no Form) until the main window opens one.
struct ZRMonitoringWindow
{
    QWidget *Form = nullptr;
    // The same window as the call engine sees it.
    ZRCallView *View = nullptr;
    // Only the stack view is laid out again when a layout setting changes.
    bool IsStackView = false;
    std::function<void()> SetViewLayout;
    // "ZRFB_T_DATE_LIST_AIUD" and "ZRFB_DEVICE_STATUS_AIUD".
    std::function<void()> CallsChanged;
    // This station's own commit: only the calls it changed.
    std::function<void(const QList<qint64> &)> ChangedCalls;
    std::function<void()> DeviceStatusChanged;
    // "ZRFB_T_MAP_AIUD": the map view builds its pages again; empty for the stack view.
    std::function<void()> MapsChanged;
    // The main window's status panels 0 and 1, copied into the view's.
    std::function<void(const QString &, const QString &)> SetMainStatus;
};

// The hooks of a view built on Tf_BaseCall.
template <class TView> ZRMonitoringWindow zrMonitoringWindow(TView *aView, bool aIsStackView)
{
    ZRMonitoringWindow vWindow;
    vWindow.Form = aView;
    vWindow.View = aView;
    vWindow.IsStackView = aIsStackView;
    vWindow.SetViewLayout = [aView] { aView->oroutine_SetViewLayout(); };
    vWindow.CallsChanged = [aView] { aView->zrOnCallsChanged(); };
    vWindow.ChangedCalls = [aView](const QList<qint64> &aCAL_ZRIDs) { aView->zrOnOwnCallsChanged(aCAL_ZRIDs); };
    vWindow.DeviceStatusChanged = [aView] { aView->zrOnDeviceStatusChanged(); };
    if (!aIsStackView)
        vWindow.MapsChanged = [aView] { aView->oroutine_SetViewLayout(); };
    vWindow.SetMainStatus = [aView](const QString &aPanel0, const QString &aPanel1) {
        aView->zrSetMainStatus(aPanel0, aPanel1);
    };
    return vWindow;
}
