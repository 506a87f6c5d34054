#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal on the main thread, so the station stops in order.
// The database client library swallows both unless the program installs its own handlers;
// a handler may only write, so it writes to a pipe the event loop watches.
class ZRSignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ZRSignalWatcher(QObject *aParent = nullptr);
    ~ZRSignalWatcher() override;

signals:
    // aSignal: the number that arrived (SIGTERM or SIGINT).
    void zrStopRequested(int aSignal);

private:
    void zrRead();

    QSocketNotifier *FNotifier = nullptr;
};
