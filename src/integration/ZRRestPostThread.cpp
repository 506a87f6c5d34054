#include "integration/ZRRestPostThread.h"

#include "store/ZRQuery.h"

ZRRestPostThread::ZRRestPostThread(const ZRConnectionParams &aParams, ZRURLSource aRestPostURL)
    : ZRPostThread(aParams, QStringLiteral("REST post"),
                   {QStringLiteral("T_RESTPOST"), QStringLiteral("RTP_ZRID"), QStringLiteral("RTP_POSTED")})
    , FRestPostURL(std::move(aRestPostURL))
{
}

ZRRestPostThread::~ZRRestPostThread()
{
    zrStop();
}

std::unique_ptr<ZRRestPostThread> ZRRestPostThread::StartRestPostThread(const ZRConnectionParams &aCommon,
                                                                        ZRURLSource aRestPostURL)
{
    if (!aCommon.zrIsLocal())
        return nullptr;
    auto vThread = std::make_unique<ZRRestPostThread>(aCommon, std::move(aRestPostURL));
    vThread->zrStart();
    return vThread;
}

QString ZRRestPostThread::zrIdempotencyKey(const QString &aInstallationId, const ZRQuery &aRow)
{
    return aRow.fieldByName(QStringLiteral("RTP_BRANCH")).toString().trimmed() + QLatin1Char('-') + aInstallationId +
           QLatin1Char('-') + aRow.fieldByName(QStringLiteral("RTP_ZRID")).toString();
}

ZRRESTClient &ZRRestPostThread::zrClientFor(const QString &aURL)
{
    if (!FClient || FClient->zrRootURL() != aURL)
        FClient.emplace(aURL);
    return *FClient;
}

ZRPostPass ZRRestPostThread::zrDeliverNext(ZRConnection &aConnection)
{
    const QString vURL = FRestPostURL();
    if (vURL.trimmed().isEmpty())
        return ZRPostPass::ppIdle;

    const auto vRow = zrClaimOldestWaiting(aConnection);
    if (!vRow)
        return ZRPostPass::ppIdle;

    const QByteArray vData = vRow->fieldByName(QStringLiteral("RTP_DATA")).toString().toUtf8().trimmed();
    ZRRESTClient &vClient = zrClientFor(vURL);
    vClient.zrApiURL(QString())
        .zrRequestMethod(ZRRequestMethod::Post)
        .zrAddBodyPair(QStringLiteral("Branch"), vRow->fieldByName(QStringLiteral("RTP_BRANCH")).toString())
        .zrAddBodyPair(QStringLiteral("Device"), vRow->fieldByName(QStringLiteral("RTP_DEVICE")).toString())
        .zrAddBodyPair(QStringLiteral("Action"), vRow->fieldByName(QStringLiteral("RTP_ACTION")).toString())
        .zrAddBodyPair(QStringLiteral("DateTime"), vRow->fieldByName(QStringLiteral("RTP_DATETIME")).toString())
        .zrAddBodyJson(QStringLiteral("Data"), vData.isEmpty() ? QByteArrayLiteral("null") : vData)
        // The body names no row: a slow endpoint that gets a row again tells it by this.
        .zrAddParam(QString::fromLatin1(cIdempotencyHeader), zrIdempotencyKey(zrInstallationId(), *vRow));
    if (!vClient.zrExecute(true, QString(), 200))
        return ZRPostPass::ppFailed;

    zrMarkDelivered(aConnection, *vRow);
    return ZRPostPass::ppDelivered;
}
