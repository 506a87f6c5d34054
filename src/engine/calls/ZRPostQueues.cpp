#include "engine/calls/ZRPostQueues.h"

#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRAccount.h"
#include "engine/calls/ZRCallRows.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

ZRPostQueues::ZRPostQueues(ZRConnection &aConnection, ZRCallSettingsSource aSettings, const ZRAccount &aAccount)
    : FConnection(aConnection)
    , FSettings(std::move(aSettings))
    , FAccount(aAccount)
{
}

QString ZRPostQueues::zrRestDevice(const QString &aGS_Device)
{
    if (aGS_Device == QLatin1String("1"))
        return QStringLiteral("KDE");
    if (aGS_Device == QLatin1String("2"))
        return QStringLiteral("KDV");
    throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("Mode") + QStringLiteral(": ") + aGS_Device);
}

void ZRPostQueues::QueueRestPost(const QString &aAction, const QJsonArray &aRows, const QDateTime &aTime)
{
    const ZRCallSettings vSettings = FSettings();
    const QString vDevice = zrRestDevice(vSettings.GS_Device);
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral(
        "INSERT INTO T_RESTPOST (RTP_ZRID, RTP_BRANCH, RTP_DEVICE, RTP_ACTION, RTP_DATETIME, RTP_DATA, RTP_POSTED)\n"
        "VALUES (GEN_ID(GEN_COMMON8, 1), :RTP_BRANCH, :RTP_DEVICE, :RTP_ACTION, :RTP_DATETIME, :RTP_DATA, 'X')"));
    vQuery->setParam(QStringLiteral("RTP_BRANCH"), vSettings.GS_Branch);
    vQuery->setParam(QStringLiteral("RTP_DEVICE"), vDevice);
    vQuery->setParam(QStringLiteral("RTP_ACTION"), aAction);
    vQuery->setParam(QStringLiteral("RTP_DATETIME"), ZRTimeText::zrFromDateTime(aTime));
    vQuery->setParam(QStringLiteral("RTP_DATA"), ZRCallRows::zrJsonText(aRows));
    vQuery->zrExecSQL();
}

void ZRPostQueues::QueueCloudPost(const QString &aAction, const QJsonArray &aRows, const QDateTime &aTime)
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral(
        "INSERT INTO T_CLOUDPOST (CDP_ZRID, OWNER_USRIDX, CUS_IDX, CDP_ACTION, CDP_DATETIME, CDP_DATA, CDP_POSTED)\n"
        "VALUES (GEN_ID(GEN_COMMON8, 1), :OWNER_USRIDX, :CUS_IDX, :CDP_ACTION, :CDP_DATETIME, :CDP_DATA, 'X')"));
    vQuery->setParam(QStringLiteral("OWNER_USRIDX"), FAccount.zrOwnerUserIndex());
    vQuery->setParam(QStringLiteral("CUS_IDX"), FAccount.zrCustomerIndex());
    vQuery->setParam(QStringLiteral("CDP_ACTION"), aAction);
    vQuery->setParam(QStringLiteral("CDP_DATETIME"), ZRTimeText::zrFromDateTime(aTime));
    vQuery->setParam(QStringLiteral("CDP_DATA"), ZRCallRows::zrJsonText(aRows));
    vQuery->zrExecSQL();
}
