#include "platform/ZRServiceNotify.h"

#include <systemd/sd-daemon.h>

ZRServiceNotify::ZRServiceNotify(QObject *aParent)
    : QObject(aParent)
{
    uint64_t vUSecs = 0;
    // Pinged at half the time the unit allows, as the manual page advises.
    if (sd_watchdog_enabled(0, &vUSecs) > 0 && vUSecs > 0) {
        FWatchdog.setInterval(int(qMax<uint64_t>(1, vUSecs / 2000)));
        connect(&FWatchdog, &QTimer::timeout, this, [] { sd_notify(0, "WATCHDOG=1"); });
    }
}

void ZRServiceNotify::zrReady()
{
    sd_notify(0, "READY=1\nSTATUS=Station running");
    if (FWatchdog.interval() > 0)
        FWatchdog.start();
}

void ZRServiceNotify::zrStopping()
{
    // The last backup may take minutes: the watchdog keeps out of it, the stop timeout rules.
    FWatchdog.stop();
    sd_notify(0, "STOPPING=1\nSTATUS=Stopping: last backup");
}
