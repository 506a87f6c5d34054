#pragma once

#include <QObject>
#include <QTimer>

// Tells the service manager how the station is (sd_notify): READY once it runs, a watchdog
// ping from the main thread's event loop while the unit asks for one (WatchdogSec), STOPPING
// when the stop begins. A main thread that hangs stops the pings, and systemd restarts the
// station. Outside a notify service every call does nothing.
class ZRServiceNotify : public QObject
{
    Q_OBJECT

public:
    explicit ZRServiceNotify(QObject *aParent = nullptr);

    void zrReady();
    void zrStopping();
    // The ping interval; 0 when no watchdog is asked for.
    int zrWatchdogMSecs() const { return FWatchdog.interval(); }

private:
    QTimer FWatchdog;
};
