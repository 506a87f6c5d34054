#pragma once

#include "integration/ZRHttpServer.h"
#include "monitor/ZRMonitorAuth.h"
#include "monitor/ZRMonitorBoard.h"
#include "monitor/ZRMonitorFeed.h"

#include <memory>

// The live web monitor of the open calls on the station's HTTP server: the page "/monitor",
// the event stream "/monitor/events" and the list "/monitor/calls", read-only, for whoever
// holds the installation's MonitorKey. Off while the key is empty.
//
//   ZRWebMonitor vMonitor(vInstallation.MonitorKey(), vCommon.zrParams(), vSettings);
//   vConfig.Routes << vMonitor.zrRoutes();
//   vConfig.Threads += ZRMonitorBoard::cMaxStreams;
//   vMonitor.zrStart();
//   ...
//   vMonitor.zrStop();                 // before the server stops
class ZRWebMonitor
{
public:
    ZRWebMonitor(const QString &aKey, const ZRConnectionParams &aParams, const ZRSettings &aSettings);

    bool zrIsOn() const { return FAuth->zrIsOn(); }
    ZRHttpRouteMount zrRoutes() const;
    void zrStart() { FFeed.zrStart(); }
    void zrStop() { FBoard->zrStop(); }
    const ZRMonitorBoard &zrBoard() const { return *FBoard; }
    // The lists the feed has read.
    int zrReads() const { return FFeed.zrReads(); }

private:
    std::shared_ptr<const ZRMonitorAuth> FAuth;
    std::shared_ptr<ZRMonitorBoard> FBoard;
    ZRMonitorFeed FFeed;
};
