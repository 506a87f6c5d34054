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

QList<qint64> ZRPagingQueue::zrAdd(const QList<ZRPage> &aPages)
{
    QList<qint64> vIds;
    if (aPages.isEmpty())
        return vIds;
    ZRTransaction vTransaction(FConnection);
    // One draw of the generator for the whole batch.
    const ZRResultSet vDrawn =
        FConnection.zrRun(QStringLiteral("SELECT GEN_ID(GEN_COMMON8, %1) FROM RDB$DATABASE").arg(aPages.size()));
    qint64 vId = vDrawn.Rows.at(0).at(0).toLongLong() - aPages.size();
    for (const ZRPage &vPage : aPages) {
        vIds.append(++vId);
        FConnection.zrRun(
            QStringLiteral("INSERT INTO T_PAGEPOST (PGP_ZRID, CAL_ZRID, PGP_STEP, PGP_ADDRESS, PGP_TEXT, "
                           "PGP_PRIORITY, PGP_DATETIME, PGP_POSTED, PGP_RESULT) VALUES (:ID, :CALL, :STEP, "
                           ":ADDRESS, :TEXT, :PRIORITY, :DUE, 'X', '')"),
            {{QStringLiteral("ID"), vId},
             {QStringLiteral("CALL"), vPage.FCallId},
             {QStringLiteral("STEP"), vPage.FStep},
             {QStringLiteral("ADDRESS"), vPage.FAddress},
             {QStringLiteral("TEXT"), vPage.FText.left(200)},
             {QStringLiteral("PRIORITY"), vPage.FPriority},
             {QStringLiteral("DUE"), ZRTimeText::zrFromDateTime(vPage.FDue)}});
    }
    vTransaction.zrCommit();
    return vIds;
}

void ZRPagingQueue::zrMark(const QList<std::pair<qint64, QString>> &aResults)
{
    if (aResults.isEmpty())
        return;
    ZRTransaction vTransaction(FConnection);
    for (const auto &[vId, vResult] : aResults)
        FConnection.zrRun(QStringLiteral("UPDATE T_PAGEPOST SET PGP_POSTED='O', PGP_RESULT=:RESULT WHERE PGP_ZRID=:ID"),
                          {{QStringLiteral("ID"), vId}, {QStringLiteral("RESULT"), vResult}});
    vTransaction.zrCommit();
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
