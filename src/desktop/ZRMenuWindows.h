#pragma once

#include "desktop/ZRMonitoringWindow.h"

class QWidget;
class ZRStationCore;

// The windows the main menu opens, one factory each. The main window owns what they return and
// keeps it until the program ends.
namespace ZRMenuWindows {

// "DEVICE": Tf_Bell.
QWidget *zrCreateDeviceWindow(ZRStationCore &aCore);
// "MONITORING" with GS_UseMapView "0": Tf_StackCall.
ZRMonitoringWindow zrCreateStackView(ZRStationCore &aCore);
// "MONITORING" with GS_UseMapView "1": Tf_MapCall.
ZRMonitoringWindow zrCreateMapView(ZRStationCore &aCore);
// "STATISTICS": Tf_Statistics.
QWidget *zrCreateStatisticsWindow(ZRStationCore &aCore);

// What "ZRFB_DEVICE_STATUS_AIUD" does to the device window aDevice (null: not made yet): its bell
// list read again while it only browses.
void zrRefreshBellList(QWidget *aDevice);
// What "ZRFB_T_BELLALIAS_AIUD" does to it: the alias list read again while it only browses.
void zrRefreshAliases(QWidget *aDevice);

} // namespace ZRMenuWindows
