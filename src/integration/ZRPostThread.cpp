#include "integration/ZRPostThread.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QUuid>

namespace {

// The server's answers when another sender's claim is in the way.
bool zrIsClaimConflict(long aCode)
{
    // isc_unique_key_violation, isc_no_dup: another sender's claim is there already.
    return aCode == 335544665 || aCode == 335544349 || ZRDatabaseError::zrIsUpdateConflictCode(aCode);
}

const QString cClaimUntil = QStringLiteral("DATEADD(CAST(:MSECS AS INTEGER) MILLISECOND TO CURRENT_TIMESTAMP)");

} // namespace

ZRPostThread::ZRPostThread(const ZRConnectionParams &aParams, const QString &aName, const ZRPostQueueTable &aQueue)
    : FParams(aParams)
    , FName(aName)
    , FQueue(aQueue)
    , FSender(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

QString ZRPostThread::zrWaitingSQL(const ZRPostQueueTable &aQueue)
{
    return QStringLiteral("SELECT FIRST 1 * FROM %1 WHERE %2 = 'X' ORDER BY %3 + 0")
        .arg(aQueue.Table, ZRSchema::zrQueueWaitingExpression(aQueue.Posted), aQueue.Key);
}

std::unique_ptr<ZRQuery> ZRPostThread::zrClaimOldestWaiting(ZRConnection &aConnection) const
{
    auto vRow = aConnection.NewQuery();
    // Neither "o" nor "O", as the waiting index holds it; the order is by an expression so that
    // the server does not walk the key index through every delivered row.
    vRow->setSQL(zrWaitingSQL(FQueue));
    vRow->open();
    if (vRow->eof())
        return nullptr;
    const QVariant vKey = vRow->fieldByName(FQueue.Key);
    if (!zrClaim(aConnection, vKey))
        return nullptr;
    // Read again after the claim: another sender may have delivered it since the poll.
    vRow->setSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2 AND %3 = 'X'")
                     .arg(FQueue.Table, FQueue.Key, ZRSchema::zrQueueWaitingExpression(FQueue.Posted)));
    vRow->setParam(FQueue.Key, vKey);
    vRow->open();
    if (vRow->eof()) {
        zrReleaseClaims(aConnection);
        return nullptr;
    }
    return vRow;
}

bool ZRPostThread::zrClaim(ZRConnection &aConnection, const QVariant &aKey) const
{
    const QVariantMap vParams{{QStringLiteral("TABLE_NAME"), FQueue.Table},
                              {QStringLiteral("ZRID"), aKey},
                              {QStringLiteral("SENDER"), FSender},
                              {QStringLiteral("MSECS"), qint64(cClaim.count())}};
    try {
        ZRTransaction vTransaction(aConnection);
        aConnection.zrRun(QStringLiteral("DELETE FROM ZR_POSTCLAIM WHERE PCL_TABLE=:TABLE_NAME AND PCL_ZRID=:ZRID AND "
                                         "(PCL_SENDER=:SENDER OR PCL_UNTIL<CURRENT_TIMESTAMP)"),
                          vParams);
        aConnection.zrRun(QStringLiteral("INSERT INTO ZR_POSTCLAIM (PCL_TABLE, PCL_ZRID, PCL_SENDER, PCL_UNTIL) "
                                         "VALUES (:TABLE_NAME, :ZRID, :SENDER, ") +
                              cClaimUntil + QLatin1Char(')'),
                          vParams);
        vTransaction.zrCommit();
        return true;
    } catch (const ZRDatabaseError &vError) {
        if (!zrIsClaimConflict(vError.zrCode()))
            throw;
        return false;
    }
}

bool ZRPostThread::zrHoldClaim(ZRConnection &aConnection, const ZRQuery &aRow) const
{
    return aConnection
               .zrRun(QStringLiteral("UPDATE ZR_POSTCLAIM SET PCL_UNTIL=") + cClaimUntil +
                          QStringLiteral(" WHERE PCL_TABLE=:TABLE_NAME AND PCL_ZRID=:ZRID AND PCL_SENDER=:SENDER"),
                      {{QStringLiteral("TABLE_NAME"), FQueue.Table},
                       {QStringLiteral("ZRID"), aRow.fieldByName(FQueue.Key)},
                       {QStringLiteral("SENDER"), FSender},
                       {QStringLiteral("MSECS"), qint64(cClaim.count())}},
                      true, true)
               .Affected == 1;
}

void ZRPostThread::zrReleaseClaims(ZRConnection &aConnection) const
{
    aConnection.zrRun(QStringLiteral("DELETE FROM ZR_POSTCLAIM WHERE PCL_SENDER=:SENDER"),
                      {{QStringLiteral("SENDER"), FSender}});
}

void ZRPostThread::zrMarkDelivered(ZRConnection &aConnection, const ZRQuery &aRow) const
{
    ZRTransaction vTransaction(aConnection);
    auto vMark = aConnection.NewQuery();
    vMark->setSQL(QStringLiteral("UPDATE %1 SET %2 = 'O' WHERE %3 = :%3").arg(FQueue.Table, FQueue.Posted, FQueue.Key));
    vMark->setParam(FQueue.Key, aRow.fieldByName(FQueue.Key));
    vMark->zrExecSQL();
    zrReleaseClaims(aConnection);
    vTransaction.zrCommit();
}

ZRPostThread::~ZRPostThread()
{
    zrStop();
}

void ZRPostThread::zrStart()
{
    if (FThread.joinable())
        return;
    FThread = std::jthread([this](std::stop_token aStop) { zrRun(aStop); });
}

void ZRPostThread::zrStop()
{
    if (!FThread.joinable())
        return;
    FThread.request_stop();
    FThread.join();
}

void ZRPostThread::zrPause(std::stop_token aStop)
{
    std::unique_lock vLock(FPauseLock);
    FPauseWake.wait_for(vLock, aStop, cPause, [] { return false; });
}

void ZRPostThread::zrReport(const QString &aError)
{
    if (aError == FLastError)
        return;
    FLastError = aError;
    if (aError.isEmpty())
        AppendTextLog(QStringLiteral("LOG"), FName + QStringLiteral(": running again"));
    else
        AppendTextLog(QStringLiteral("LOG"), FName + QStringLiteral(": ") + aError);
}

void ZRPostThread::zrRun(std::stop_token aStop)
{
    ZRConnection vConnection;
    while (!aStop.stop_requested()) {
        ZRPostPass vPass = ZRPostPass::ppFailed;
        try {
            if (!vConnection.zrIsConnected())
                vConnection.zrAttach(FParams);
            if (FInstallationId.isEmpty())
                FInstallationId = ZRSchema::zrInstallationId(vConnection);
            vPass = zrDeliverNext(vConnection);
            // A row that did not go out is free for whoever tries next.
            if (vPass == ZRPostPass::ppFailed)
                zrReleaseClaims(vConnection);
            if (!FLastError.isEmpty())
                zrReport(QString());
        } catch (const ZRDatabaseError &e) {
            zrReport(e.message());
            vConnection.zrDisconnect();
        } catch (const ZRError &e) {
            zrReport(e.message());
        } catch (const std::exception &e) {
            zrReport(QString::fromLocal8Bit(e.what()));
        }
        if (vPass != ZRPostPass::ppDelivered)
            zrPause(aStop);
    }
    try {
        if (vConnection.zrIsConnected())
            zrReleaseClaims(vConnection);
    } catch (const ZRError &) {
        // a claim left behind runs out by itself
    }
}
