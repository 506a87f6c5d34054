#include "ZRPostQueueFixture.h"

#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

ZRPostQueueFixture::ZRPostQueueFixture()
    : FParams(FDatabase.zrCreate())
{
    ZRSchema::zrConnected(FConnection, FParams);
    ZRNotifier::zrSetInstance(&FNotifier);
}

ZRPostQueueFixture::~ZRPostQueueFixture()
{
    ZRNotifier::zrSetInstance(nullptr);
}

qint64 ZRPostQueueFixture::zrQueueRest(const QString &aAction, const QString &aData, const QString &aDateTime)
{
    const qint64 vId = FConnection.NextId(QStringLiteral("GEN_COMMON8"));
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral(
        "INSERT INTO T_RESTPOST (RTP_ZRID, RTP_BRANCH, RTP_DEVICE, RTP_ACTION, RTP_DATETIME, RTP_DATA, RTP_POSTED)\n"
        "VALUES (:RTP_ZRID, 'Unique', 'KDE', :RTP_ACTION, :RTP_DATETIME, :RTP_DATA, 'X')"));
    vQuery->setParam(QStringLiteral("RTP_ZRID"), vId);
    vQuery->setParam(QStringLiteral("RTP_ACTION"), aAction);
    vQuery->setParam(QStringLiteral("RTP_DATETIME"), aDateTime);
    vQuery->setParam(QStringLiteral("RTP_DATA"), aData);
    vQuery->zrExecSQL();
    return vId;
}

qint64 ZRPostQueueFixture::zrQueueCloud(const QString &aAction, const QString &aData, const QString &aDateTime)
{
    const qint64 vId = FConnection.NextId(QStringLiteral("GEN_COMMON8"));
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral(
        "INSERT INTO T_CLOUDPOST (CDP_ZRID, OWNER_USRIDX, CUS_IDX, CDP_ACTION, CDP_DATETIME, CDP_DATA, CDP_POSTED)\n"
        "VALUES (:CDP_ZRID, 12, 13, :CDP_ACTION, :CDP_DATETIME, :CDP_DATA, 'X')"));
    vQuery->setParam(QStringLiteral("CDP_ZRID"), vId);
    vQuery->setParam(QStringLiteral("CDP_ACTION"), aAction);
    vQuery->setParam(QStringLiteral("CDP_DATETIME"), aDateTime);
    vQuery->setParam(QStringLiteral("CDP_DATA"), aData);
    vQuery->zrExecSQL();
    return vId;
}

QString ZRPostQueueFixture::zrPosted(const QString &aSQL)
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(aSQL);
    vQuery->open();
    QString vPosted;
    for (vQuery->first(); !vQuery->eof(); vQuery->next())
        vPosted += vQuery->fieldByName(QStringLiteral("POSTED")).toString();
    return vPosted;
}

QString ZRPostQueueFixture::zrRestPosted()
{
    return zrPosted(QStringLiteral("SELECT RTP_POSTED AS POSTED FROM T_RESTPOST ORDER BY RTP_ZRID"));
}

QString ZRPostQueueFixture::zrCloudPosted()
{
    return zrPosted(QStringLiteral("SELECT CDP_POSTED AS POSTED FROM T_CLOUDPOST ORDER BY CDP_ZRID"));
}

QStringList ZRPostQueueFixture::zrNoticeTitles() const
{
    QStringList vTitles;
    for (const ZRNotification &vNotice : FNotifier.zrNotifications())
        vTitles.append(vNotice.Title);
    return vTitles;
}
