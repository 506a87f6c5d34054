#include "integration/ZRPostThread.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

ZRPostThread::ZRPostThread(const ZRConnectionParams &aParams, const QString &aName, const ZRPostQueueTable &aQueue)
    : FParams(aParams)
    , FName(aName)
    , FQueue(aQueue)
{
}

QString ZRPostThread::zrWaitingSQL(const ZRPostQueueTable &aQueue)
{
    return QStringLiteral("SELECT FIRST 1 * FROM %1 WHERE %2 = 'X' ORDER BY %3 + 0")
        .arg(aQueue.Table, ZRSchema::zrQueueWaitingExpression(aQueue.Posted), aQueue.Key);
}

std::unique_ptr<ZRQuery> ZRPostThread::zrOldestWaiting(ZRConnection &aConnection) const
{
    auto vRow = aConnection.NewQuery();
    // Neither "o" nor "O", as the waiting index holds it; the order is by an expression so that
    // the server does not walk the key index through every delivered row.
    vRow->setSQL(zrWaitingSQL(FQueue));
    vRow->open();
    return vRow;
}

void ZRPostThread::zrMarkDelivered(ZRConnection &aConnection, const ZRQuery &aRow) const
{
    auto vMark = aConnection.NewQuery();
    vMark->setSQL(QStringLiteral("UPDATE %1 SET %2 = 'O' WHERE %3 = :%3").arg(FQueue.Table, FQueue.Posted, FQueue.Key));
    vMark->setParam(FQueue.Key, aRow.fieldByName(FQueue.Key));
    vMark->zrExecSQL();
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
            vPass = zrDeliverNext(vConnection);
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
}
