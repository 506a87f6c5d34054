#pragma once

#include "paging/ZRPagingSettings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// An open call as the ladder needs it: not received, not completed.
struct ZRPagingCall
{
    qint64 FCallId = 0;
    QDateTime FOpened;
    QString FSection;
    QString FText;
};

// A page the ladder wants on the line.
struct ZRPage
{
    qint64 FCallId = 0;
    int FStep = 0; // 0: the first rung
    QString FAddress;
    QString FText;
    int FPriority = 1; // the lowest for the first rung, one more for each further rung
    QDateTime FDue;    // when the rung was reached: the call's opening plus the rung's seconds
    bool operator==(const ZRPage &) const = default;
};

// The escalation of open calls: each rung of the call's ladder (by its section) is paged once,
// when its seconds since the call opened have passed. A call that is received or completed
// leaves the ladder; the rungs it did not reach are never paged.
class ZRPagingLadder
{
public:
    explicit ZRPagingLadder(ZRPagingSettings aSettings);

    // Again for an open call keeps its rungs already paged. A call found open at start
    // (aFoundAt valid) skips the rungs passed before the last one due then: they may have been
    // paged before the restart, and the call needs its current rung, not the whole climb again.
    // aNextStep: the first rung not written yet (after a restart: one after the last in the queue).
    void zrOpen(qint64 aCallId, const QDateTime &aOpened, const QString &aSection, const QString &aText,
                const QDateTime &aFoundAt = {}, int aNextStep = 0);
    void zrEnd(qint64 aCallId);
    bool zrIsOpen(qint64 aCallId) const { return FCalls.contains(aCallId); }
    QList<qint64> zrCallIds() const { return FCalls.keys(); }

    // The rungs due by aNow that were not handed out yet, oldest call first.
    QList<ZRPage> zrDue(const QDateTime &aNow);

    static QString zrPageText(const QString &aText, qint64 aWaitingSeconds);

private:
    struct Call
    {
        QDateTime FOpened;
        QString FSection;
        QString FText;
        int FNextStep = 0;
    };

    const ZRPagingSettings FSettings;
    QHash<qint64, Call> FCalls;
};
