#include "desktop/ZRMenuWindows.h"

#include "devices/Tf_Bell.h"
#include "devices/ZRAliasTab.h"
#include "devices/ZRBellTab.h"
#include "station/ZRStationCore.h"
#include "statistics/Tf_Statistics.h"
#include "views/Tf_MapCall.h"
#include "views/Tf_StackCall.h"

namespace ZRMenuWindows {

QWidget *zrCreateDeviceWindow(ZRStationCore &aCore)
{
    return new Tf_Bell({aCore.fdc_Common(), aCore.zrSettings(), aCore.zrReceiverLink()});
}

ZRMonitoringWindow zrCreateStackView(ZRStationCore &aCore)
{
    return zrMonitoringWindow(new Tf_StackCall({aCore.fdc_Common(), aCore.zrSettings(), *aCore.zrCallEngine()}), true);
}

ZRMonitoringWindow zrCreateMapView(ZRStationCore &aCore)
{
    return zrMonitoringWindow(new Tf_MapCall({aCore.fdc_Common(), aCore.zrSettings(), *aCore.zrCallEngine()}), false);
}

QWidget *zrCreateStatisticsWindow(ZRStationCore &aCore)
{
    return new Tf_Statistics(aCore.fdc_Common(), aCore.zrSettings());
}

void zrRefreshBellList(QWidget *aDevice)
{
    auto *vBell = qobject_cast<Tf_Bell *>(aDevice);
    if (vBell && vBell->zrBellTab().zrBellEditMode() == Tf_Bell::cBrowse)
        vBell->zrBellTab().routine_RefreshBell();
}

void zrRefreshAliases(QWidget *aDevice)
{
    auto *vBell = qobject_cast<Tf_Bell *>(aDevice);
    if (vBell && vBell->zrAliasTab().zrBellAliasEditMode() == Tf_Bell::cBrowse)
        vBell->zrAliasTab().routine_RefreshBellAlias();
}

} // namespace ZRMenuWindows
