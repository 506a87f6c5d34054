#include "paging/ZRPagingQueue.h"

#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

const QString ZRPagingQueue::cSent = QStringLiteral("sent");
const QString ZRPagingQueue::cRefused = QStringLiteral("refused");
const QString ZRPagingQueue::cDropped = QStringLiteral("dropped");

ZRPagingQueue::ZRPagingQueue(ZRConnection &aConnection)
    : FConnection(aConnection)
{
}

qint64 ZRPagingQueue::zrAdd(const ZRPage &aPage)
{
    const qint64 vId = FConnection.NextId(QStringLiteral("GEN_COMMON8"));
    FConnection.zrRun(QStringLiteral("INSERT INTO T_PAGEPOST (PGP_ZRID, CAL_ZRID, PGP_STEP, PGP_ADDRESS, PGP_TEXT, "
                                     "PGP_PRIORITY, PGP_DATETIME, PGP_POSTED, PGP_RESULT) VALUES (:ID, :CALL, :STEP, "
                                     ":ADDRESS, :TEXT, :PRIORITY, :DUE, 'X', '')"),
                      {{QStringLiteral("ID"), vId},
                       {QStringLiteral("CALL"), aPage.FCallId},
                       {QStringLiteral("STEP"), aPage.FStep},
                       {QStringLiteral("ADDRESS"), aPage.FAddress},
                       {QStringLiteral("TEXT"), aPage.FText.left(200)},
                       {QStringLiteral("PRIORITY"), aPage.FPriority},
                       {QStringLiteral("DUE"), ZRTimeText::zrFromDateTime(aPage.FDue)}});
    return vId;
}

void ZRPagingQueue::zrMark(qint64 aId, const QString &aResult)
{
    FConnection.zrRun(QStringLiteral("UPDATE T_PAGEPOST SET PGP_POSTED='O', PGP_RESULT=:RESULT WHERE PGP_ZRID=:ID"),
                      {{QStringLiteral("ID"), aId}, {QStringLiteral("RESULT"), aResult}});
}

QList<ZRPagingQueue::ZRWaiting> ZRPagingQueue::zrWaiting()
{
    // The waiting index's own expression, so that the index serves it.
    const ZRResultSet vRows = FConnection.zrRun(
        QStringLiteral("SELECT PGP_ZRID, CAL_ZRID, PGP_STEP, PGP_ADDRESS, PGP_TEXT, PGP_PRIORITY, PGP_DATETIME "
                       "FROM T_PAGEPOST WHERE (%1)='X' ORDER BY PGP_ZRID")
            .arg(ZRSchema::zrQueueWaitingExpression(QStringLiteral("PGP_POSTED"))));
    QList<ZRWaiting> vWaiting;
    for (const ZRRecord &vRow : vRows.Rows) {
        ZRPage vPage;
        vPage.FCallId = vRow.at(1).toLongLong();
        vPage.FStep = vRow.at(2).toInt();
        vPage.FAddress = vRow.at(3).toString();
        vPage.FText = vRow.at(4).toString();
        vPage.FPriority = vRow.at(5).toInt();
        vPage.FDue = ZRTimeText::zrToDateTime(vRow.at(6).toString());
        vWaiting.append({vRow.at(0).toLongLong(), vPage});
    }
    return vWaiting;
}

QList<ZRPagingCall> ZRPagingQueue::zrOpenCalls()
{
    const ZRResultSet vRows = FConnection.zrRun(
        QStringLiteral("SELECT CAL_ZRID, CAL_CALL_TIME, CAL_SECTION, CAL_DISPLAY1, CAL_DISPLAY2 FROM T_DATE_LIST "
                       "WHERE CAL_STATUS IN (:NEW, :RECALL) ORDER BY CAL_ZRID"),
        {{QStringLiteral("NEW"), ZRCallStatus::cNew}, {QStringLiteral("RECALL"), ZRCallStatus::cRecall}});
    QList<ZRPagingCall> vCalls;
    vCalls.reserve(vRows.Rows.size());
    for (const ZRRecord &vRow : vRows.Rows)
        vCalls.append({vRow.at(0).toLongLong(), ZRTimeText::zrToDateTime(vRow.at(1).toString()),
                       vRow.at(2).toString().trimmed(),
                       (vRow.at(3).toString() + QLatin1Char(' ') + vRow.at(4).toString()).simplified()});
    return vCalls;
}

QHash<qint64, int> ZRPagingQueue::zrLastSteps()
{
    const ZRResultSet vRows = FConnection.zrRun(
        QStringLiteral("SELECT P.CAL_ZRID, MAX(P.PGP_STEP) FROM T_PAGEPOST P JOIN T_DATE_LIST C ON "
                       "C.CAL_ZRID=P.CAL_ZRID WHERE C.CAL_STATUS IN (:NEW, :RECALL) GROUP BY P.CAL_ZRID"),
        {{QStringLiteral("NEW"), ZRCallStatus::cNew}, {QStringLiteral("RECALL"), ZRCallStatus::cRecall}});
    QHash<qint64, int> vSteps;
    for (const ZRRecord &vRow : vRows.Rows)
        vSteps.insert(vRow.at(0).toLongLong(), vRow.at(1).toInt());
    return vSteps;
}
