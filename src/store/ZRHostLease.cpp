#include "store/ZRHostLease.h"

#include "common/ZRException.h"
#include "common/ZRStationFolder.h"
#include "common/ZRTextLog.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUuid>

namespace {

// Tries when two stations take the lease at the same moment: the loser's update conflicts once,
// and the next try sees the winner.
constexpr int cTakeTries = 3;

QVariantMap zrPeriodParams(const QString &aToken, std::chrono::milliseconds aPeriod)
{
    return {{QStringLiteral("TOKEN"), aToken}, {QStringLiteral("MSECS"), qint64(aPeriod.count())}};
}

const QString cUntil = QStringLiteral("DATEADD(CAST(:MSECS AS INTEGER) MILLISECOND TO CURRENT_TIMESTAMP)");

// Who holds the lease as the row names them, and for how long yet.
struct ZRHolderRow
{
    QString Token;
    QString Machine;
    QString Folder;
    qint64 Process = 0;
    QString Since;
    qint64 LeftMSecs = 0;

    QString zrText() const
    {
        return QStringLiteral("the station on machine \"%1\" (station folder %2, process %3, hosting since %4)")
            .arg(Machine, Folder)
            .arg(Process)
            .arg(Since);
    }
};

ZRHolderRow zrReadHolder(ZRConnection &aConnection)
{
    const ZRResultSet vRow = aConnection.zrRun(
        QStringLiteral("SELECT HST_TOKEN, HST_MACHINE, HST_FOLDER, HST_PROCESS, CAST(HST_SINCE AS VARCHAR(24)), "
                       "DATEDIFF(MILLISECOND FROM CURRENT_TIMESTAMP TO HST_EXPIRES) FROM ZR_HOST WHERE HST_ZRID=0"));
    if (vRow.Rows.isEmpty())
        throw ZRException(QStringLiteral("ZR_HOST has no row 0: the schema upgrade has not run on this database"));
    const ZRRecord &vValues = vRow.Rows.at(0);
    return {vValues.at(0).toString().trimmed(), vValues.at(1).toString().trimmed(), vValues.at(2).toString().trimmed(),
            vValues.at(3).toLongLong(),         vValues.at(4).toString().left(19),  vValues.at(5).toLongLong()};
}

} // namespace

ZRHostHolder ZRHostHolder::zrThisProcess()
{
    return {QSysInfo::machineHostName(), ZRStationFolder::zrPath(), QCoreApplication::applicationPid()};
}

ZRHostLease::ZRHostLease(const ZRConnectionParams &aParams, ZRHostLeaseTiming aTiming, ZRHostHolder aHolder,
                         QObject *aParent)
    : QObject(aParent)
    , FParams(aParams)
    , FTiming(aTiming)
    , FHolder(std::move(aHolder))
    , FToken(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , FConnection(std::make_unique<ZRConnection>())
{
    FConnection->zrAttach(FParams);
    bool vTaken = false;
    for (int vTry = 0; vTry < cTakeTries && !vTaken; ++vTry) {
        try {
            vTaken = zrTake(*FConnection);
            break;
        } catch (const ZRDatabaseError &) {
            if (vTry + 1 == cTakeTries)
                throw;
        }
    }
    if (!vTaken) {
        const ZRHolderRow vHolder = zrReadHolder(*FConnection);
        throw ZRError(QStringLiteral("This database is hosted by %1.\rA second hosting station on it would double "
                                     "calls and deliveries: this station does not start.\rShould that station have "
                                     "ended, its lease runs out within %2 s.")
                          .arg(vHolder.zrText())
                          .arg(qMax<qint64>(vHolder.LeftMSecs, 0) / 1000 + 1));
    }
    FThread = std::jthread([this](std::stop_token aStop) { zrRun(aStop); });
}

ZRHostLease::~ZRHostLease()
{
    if (FThread.joinable()) {
        FThread.request_stop();
        FThread.join();
    }
    try {
        if (!FConnection->zrIsConnected())
            FConnection->zrAttach(FParams);
        zrRelease(*FConnection);
    } catch (const ZRError &vError) {
        // Not let go: it runs out by itself.
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("Hosting lease not let go: ") + vError.message());
    }
}

bool ZRHostLease::zrTake(ZRConnection &aConnection)
{
    QVariantMap vParams = zrPeriodParams(FToken, FTiming.Period);
    vParams.insert(QStringLiteral("MACHINE"), FHolder.Machine.left(255));
    vParams.insert(QStringLiteral("FOLDER"), FHolder.Folder.left(1000));
    vParams.insert(QStringLiteral("PROCESS"), FHolder.Process);
    return aConnection
               .zrRun(QStringLiteral("UPDATE ZR_HOST SET HST_TOKEN=:TOKEN, HST_MACHINE=:MACHINE, HST_FOLDER=:FOLDER, "
                                     "HST_PROCESS=:PROCESS, HST_SINCE=CURRENT_TIMESTAMP, HST_EXPIRES=") +
                          cUntil +
                          QStringLiteral(" WHERE HST_ZRID=0 AND (HST_TOKEN='' OR HST_EXPIRES<CURRENT_TIMESTAMP)"),
                      vParams, true, true)
               .Affected == 1;
}

bool ZRHostLease::zrRenew(ZRConnection &aConnection)
{
    // Still this holder's, even when it ran out meanwhile: nobody else took it.
    return aConnection
               .zrRun(QStringLiteral("UPDATE ZR_HOST SET HST_EXPIRES=") + cUntil +
                          QStringLiteral(" WHERE HST_ZRID=0 AND HST_TOKEN=:TOKEN"),
                      zrPeriodParams(FToken, FTiming.Period), true, true)
               .Affected == 1;
}

void ZRHostLease::zrRelease(ZRConnection &aConnection)
{
    aConnection.zrRun(QStringLiteral("UPDATE ZR_HOST SET HST_TOKEN='', HST_EXPIRES=CURRENT_TIMESTAMP "
                                     "WHERE HST_ZRID=0 AND HST_TOKEN=:TOKEN"),
                      {{QStringLiteral("TOKEN"), FToken}});
}

void ZRHostLease::zrRun(std::stop_token aStop)
{
    QString vLastError;
    while (!aStop.stop_requested()) {
        {
            std::unique_lock vLock(FWaitLock);
            FWake.wait_for(vLock, aStop, FTiming.Renew, [] { return false; });
        }
        if (aStop.stop_requested())
            return;
        try {
            if (!FConnection->zrIsConnected())
                FConnection->zrAttach(FParams);
            if (!zrRenew(*FConnection)) {
                const QString vMessage =
                    QStringLiteral("This station's hosting lease ran out and %1 hosts the database now: this "
                                   "station ends.\rApplication Terminate.")
                        .arg(zrReadHolder(*FConnection).zrText());
                QMetaObject::invokeMethod(
                    this, [this, vMessage] { emit zrLost(vMessage); }, Qt::QueuedConnection);
                return;
            }
            vLastError.clear();
        } catch (const ZRError &vError) {
            // The database watchdog ends the station when the server stays away.
            if (vError.message() != vLastError)
                AppendTextLog(QStringLiteral("LOG"), QStringLiteral("Hosting lease not renewed: ") + vError.message());
            vLastError = vError.message();
            FConnection->zrDisconnect();
        }
    }
}
