#pragma once

#include "store/ZRConnectionParams.h"

#include <QObject>
#include <QThread>

#include <atomic>

class ZRMonitorBoard;
class ZRSettings;

// Keeps the web monitor's list current on a thread of its own: an attachment and an event
// listener of its own, so the changes of T_DATE_LIST, this station's and the others', are read
// off the main thread. Nothing is read while no display is connected; with displays, one read
// serves them all, and the changes of a burst are gathered into one read. A lost database is
// shown as lost and tried again every few seconds.
class ZRMonitorFeed : public QObject
{
    Q_OBJECT

public:
    static constexpr int cRetryMSecs = 5000;
    // How long the changes of a burst are gathered before the list is read.
    static constexpr int cGatherMSecs = 50;

    ZRMonitorFeed(ZRConnectionParams aParams, const ZRSettings &aSettings, ZRMonitorBoard &aBoard,
                  QObject *aParent = nullptr);
    ~ZRMonitorFeed() override;

    void zrStart();
    // The lists read so far.
    int zrReads() const { return FReads; }

private:
    class ZRWorker;

    const ZRSettings &FSettings;
    ZRMonitorBoard &FBoard;
    std::atomic<int> FReads{0};
    QThread FThread;
    ZRWorker *FWorker = nullptr; // lives on FThread
};
