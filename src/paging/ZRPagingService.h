#pragma once

#include "paging/ZRPagingLadder.h"
#include "paging/ZRPagingPort.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

// An open call as the ladder needs it: not received, not completed.
struct ZRPagingCall
{
    qint64 FCallId = 0;
    QDateTime FOpened;
    QString FSection;
    QString FText;
};

// Escalation onto the paging line: fed the open calls every second, it queues each due rung as
// a call block and logs every page sent, refused or dropped. A call that leaves the open list
// takes its pages not yet on the line with it. Nothing here waits for the line.
class ZRPagingService : public QObject
{
    Q_OBJECT

public:
    using ZRLog = std::function<void(const QString &)>;

    ZRPagingService(const ZRPagingSettings &aSettings, ZRLog aLog, ZRPagingTimes aTimes = {},
                    QObject *aParent = nullptr);

    void zrStart() { FPort.zrOpen(); }
    // Calls zrUpdate once a second with what aOpenCalls gives; it must not wait.
    void zrFeedEverySecond(std::function<QList<ZRPagingCall>()> aOpenCalls);
    // The calls open now (ZRClock's now); calls missing from aOpen have been received or completed.
    void zrUpdate(const QList<ZRPagingCall> &aOpen);
    bool zrUp() const { return FPort.zrLink().zrUp(); }
    qsizetype zrPending() const { return FPages.size(); }

signals:
    void zrUpChanged(bool aUp);

private:
    const ZRPagingSettings FSettings;
    const ZRLog FLog;
    ZRPagingPort FPort;
    ZRPagingLadder FLadder;
    QHash<qint64, ZRPage> FPages; // by queue id, until acknowledged or refused
    qint64 FNextId = 1;
    bool FFirstUpdate = true;
    QTimer FFeed;
};
