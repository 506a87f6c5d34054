#pragma once

#include "paging/ZRPagingLadder.h"

#include <QHash>
#include <QList>

class ZRConnection;

// The pages in the database (T_PAGEPOST): a row when its rung is reached, posted once the
// paging system acknowledged it, refused it or it was dropped. What is waiting after a restart
// is read back from here. Raises ZRError when the database does.
class ZRPagingQueue
{
public:
    explicit ZRPagingQueue(ZRConnection &aConnection);

    // The new page's row id.
    qint64 zrAdd(const ZRPage &aPage);
    // aResult: "sent", "refused" or "dropped".
    void zrMark(qint64 aId, const QString &aResult);

    struct ZRWaiting
    {
        qint64 FId = 0;
        ZRPage FPage;
    };
    // The pages not posted yet, in the order they were written.
    QList<ZRWaiting> zrWaiting();
    // Every call open now (new or recall), oldest first, its text Display1 and Display2.
    QList<ZRPagingCall> zrOpenCalls();
    // Of every call still open (new or recall): its highest rung with a row.
    QHash<qint64, int> zrLastSteps();

    static const QString cSent;
    static const QString cRefused;
    static const QString cDropped;

private:
    ZRConnection &FConnection;
};
