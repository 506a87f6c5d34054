#pragma once

#include "store/ZRConnectionParams.h"

#include <QObject>
#include <QTimer>

#include <memory>

class ZRConnection;
class ZREventListener;
class ZRMonitorBoard;
class ZRSettings;

// Keeps the web monitor's list current on the main thread: an attachment and an event listener
// of its own, so every change of T_DATE_LIST, this station's and the others', reads the calls
// on screen once and puts them on the board. A lost database is shown as lost and tried again
// every few seconds.
class ZRMonitorFeed : public QObject
{
    Q_OBJECT

public:
    static constexpr int cRetryMSecs = 5000;

    ZRMonitorFeed(ZRConnectionParams aParams, const ZRSettings &aSettings, ZRMonitorBoard &aBoard,
                  QObject *aParent = nullptr);
    ~ZRMonitorFeed() override;

    void zrStart();
    // Reads the calls and publishes them now.
    void zrPublish();

private:
    void zrAttach();
    void zrLost(const QString &aMessage);

    ZRConnectionParams FParams;
    const ZRSettings &FSettings;
    ZRMonitorBoard &FBoard;
    std::unique_ptr<ZRConnection> FConnection;
    std::unique_ptr<ZREventListener> FListener;
    QTimer FRetry;
};
