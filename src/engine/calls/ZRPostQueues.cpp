#include "engine/calls/ZRPostQueues.h"

#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRAccount.h"
#include "engine/calls/ZRCallRows.h"
#include "store/ZRConnection.h"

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

void ZRPostQueues::QueueRestPost(const QString &aAction, const QJsonArray &aRows, const QDateTime &aTime, qint64 aId)
{
    const ZRCallSettings vSettings = FSettings();
    const QString vDevice = zrRestDevice(vSettings.GS_Device);
    FConnection.zrInsertWithCommit(
        QStringLiteral("T_RESTPOST"),
        {{QStringLiteral("RTP_ZRID"), aId > 0 ? aId : FConnection.NextId(QStringLiteral("GEN_COMMON8"))},
         {QStringLiteral("RTP_BRANCH"), vSettings.GS_Branch},
         {QStringLiteral("RTP_DEVICE"), vDevice},
         {QStringLiteral("RTP_ACTION"), aAction},
         {QStringLiteral("RTP_DATETIME"), ZRTimeText::zrFromDateTime(aTime)},
         {QStringLiteral("RTP_DATA"), ZRCallRows::zrJsonText(aRows)},
         {QStringLiteral("RTP_POSTED"), QStringLiteral("X")}});
}

void ZRPostQueues::QueueCloudPost(const QString &aAction, const QJsonArray &aRows, const QDateTime &aTime, qint64 aId)
{
    FConnection.zrInsertWithCommit(
        QStringLiteral("T_CLOUDPOST"),
        {{QStringLiteral("CDP_ZRID"), aId > 0 ? aId : FConnection.NextId(QStringLiteral("GEN_COMMON8"))},
         {QStringLiteral("OWNER_USRIDX"), FAccount.zrOwnerUserIndex()},
         {QStringLiteral("CUS_IDX"), FAccount.zrCustomerIndex()},
         {QStringLiteral("CDP_ACTION"), aAction},
         {QStringLiteral("CDP_DATETIME"), ZRTimeText::zrFromDateTime(aTime)},
         {QStringLiteral("CDP_DATA"), ZRCallRows::zrJsonText(aRows)},
         {QStringLiteral("CDP_POSTED"), QStringLiteral("X")}});
}
