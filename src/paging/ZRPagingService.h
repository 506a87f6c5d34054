#pragma once

#include "paging/ZRPagingLadder.h"
#include "paging/ZRPagingPort.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

class ZRPagingQueue;

// Escalation onto the paging line: fed the open calls every second, it writes each due rung
// to the queue table, hands it to the line and marks it when the paging system answers; it
// logs every page sent, refused or dropped. A call that leaves the open list takes its pages
// not yet on the line with it. The first update sends what the queue still holds for calls
// that are open and drops the rest. Nothing here waits for the line.
class ZRPagingService : public QObject
{
    Q_OBJECT

public:
    using ZRLog = std::function<void(const QString &)>;

    // aQueue (not owned) may be null: the pages then live in memory only.
    ZRPagingService(const ZRPagingSettings &aSettings, ZRPagingQueue *aQueue, ZRLog aLog, ZRPagingTimes aTimes = {},
                    QObject *aParent = nullptr);
    // Records the results not written yet.
    ~ZRPagingService() override;

    void zrStart() { FPort.zrOpen(); }
    // Calls zrUpdate just after every whole second with what aOpenCalls gives; it must not wait.
    void zrFeedEverySecond(std::function<QList<ZRPagingCall>()> aOpenCalls);
    // The calls open now (ZRClock's now); calls missing from aOpen have been received or completed.
    void zrUpdate(const QList<ZRPagingCall> &aOpen);
    bool zrUp() const { return FPort.zrLink().zrUp(); }
    bool zrPortOpen() const { return FPort.zrIsOpen(); }
    const QString &zrPortName() const { return FSettings.FPortName; }
    // "up", "down" (open, the paging system does not answer) or "closed" (the port is not open).
    QString zrState() const;
    // Pages not settled yet: not answered, or their result not yet in the queue table.
    qsizetype zrPending() const { return FPages.size() + FResults.size(); }

    // A block of aPage for the line; raises ZRException when the page cannot be framed.
    QByteArray zrBlockOf(const ZRPage &aPage) const;

signals:
    void zrStateChanged(const QString &aState);
    // A page went onto the line (its block written); for the benchmark's figures.
    void zrQueued(const ZRPage &aPage);

private:
    void zrNoteState();
    void zrArmFeed();
    void zrRestore(const QList<ZRPagingCall> &aOpen);
    void zrHandOver(qint64 aId, const ZRPage &aPage);
    void zrFinish(qint64 aId, const QString &aResult, const QString &aLogPrefix);
    void zrRecord(qint64 aId, const QString &aResult);
    void zrWriteResults();
    void zrDrop(qint64 aId, const ZRPage &aPage);

    const ZRPagingSettings FSettings;
    ZRPagingQueue *const FQueue;
    const ZRLog FLog;
    ZRPagingPort FPort;
    ZRPagingLadder FLadder;
    QHash<qint64, ZRPage> FPages; // by queue id, until acknowledged, refused or dropped
    qint64 FNextId = 1;           // without a queue table
    bool FFirstUpdate = true;
    QString FLastState;
    // Results gathered for one write: a burst of ACKs costs one transaction, not one each.
    QList<std::pair<qint64, QString>> FResults;
    QTimer FResultsTimer;
    static constexpr int cResultsMSecs = 500;
    QTimer FFeed;
    std::function<QList<ZRPagingCall>()> FOpenCalls;
    qint64 FNextFeed = 0; // when the feed is due next, in ms since the epoch
    static constexpr int cFeedLagMSecs = 5;
};
