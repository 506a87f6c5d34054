#include "integration/ZRRestPostThread.h"

#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

ZRRestPostThread::ZRRestPostThread(const ZRConnectionParams &aParams, ZRURLSource aRestPostURL)
    : ZRPostThread(aParams, QStringLiteral("REST post"))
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

    auto vRow = aConnection.NewQuery();
    vRow->setSQL(QStringLiteral("SELECT FIRST 1 * FROM T_RESTPOST WHERE RTP_POSTED NOT IN ('o', 'O') ORDER BY RTP_ZRID"));
    vRow->open();
    if (vRow->eof())
        return ZRPostPass::ppIdle;

    const QByteArray vData = vRow->fieldByName(QStringLiteral("RTP_DATA")).toString().toUtf8().trimmed();
    ZRRESTClient &vClient = zrClientFor(vURL);
    vClient.zrApiURL(QString())
        .zrRequestMethod(ZRRequestMethod::Post)
        .zrAddBodyPair(QStringLiteral("Branch"), vRow->fieldByName(QStringLiteral("RTP_BRANCH")).toString())
        .zrAddBodyPair(QStringLiteral("Device"), vRow->fieldByName(QStringLiteral("RTP_DEVICE")).toString())
        .zrAddBodyPair(QStringLiteral("Action"), vRow->fieldByName(QStringLiteral("RTP_ACTION")).toString())
        .zrAddBodyPair(QStringLiteral("DateTime"), vRow->fieldByName(QStringLiteral("RTP_DATETIME")).toString())
        .zrAddBodyJson(QStringLiteral("Data"), vData.isEmpty() ? QByteArrayLiteral("null") : vData);
    if (!vClient.zrExecute(true, QString(), 200))
        return ZRPostPass::ppFailed;

    auto vMark = aConnection.NewQuery();
    vMark->setSQL(QStringLiteral("UPDATE T_RESTPOST SET RTP_POSTED = 'O' WHERE RTP_ZRID = :RTP_ZRID"));
    vMark->setParam(QStringLiteral("RTP_ZRID"), vRow->fieldByName(QStringLiteral("RTP_ZRID")));
    vMark->zrExecSQL();
    return ZRPostPass::ppDelivered;
}
