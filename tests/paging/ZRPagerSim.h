#pragma once

#include "ZRPagerSimulator.h"
#include "ZRSimLine.h"

#include <QString>

// The paging system of the tests: the pager simulator on its own pseudo-terminal, polling the
// station every 50 ms when it is the control station.
struct ZRPagerSim
{
    explicit ZRPagerSim(bool aPolls, const QString &aLinkPath = QString())
        : FLine(aLinkPath)
        , FSim(&FLine, aPolls)
    {
        FLine.zrPlug();
        FSim.zrSetPollMSecs(50);
    }
    QString zrPath() const { return FLine.zrPath(); }

    ZRSimPty FLine;
    ZRPagerSimulator FSim;
};
