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

    // The new pages' row ids, in aPages' order; one transaction for all.
    QList<qint64> zrAdd(const QList<ZRPage> &aPages);
    // Posts each row with its result ("sent", "refused" or "dropped"); one transaction for all.
    void zrMark(const QList<std::pair<qint64, QString>> &aResults);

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
