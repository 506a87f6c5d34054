#include "integration/ZRCloudPostThread.h"

#include "common/ZRException.h"
#include "integration/VDNRESTClient.h"
#include "integration/ZRRestPostThread.h"
#include "store/ZRQuery.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Sent as texts, in this order, after the account and call numbers and the action.
const QStringList cCallTexts = {
    QStringLiteral("CAL_ACTION_TIME"),
    QStringLiteral("CAL_CALL_TIME"),
    QStringLiteral("CAL_RECALL_TIME"),
    QStringLiteral("CAL_DISPLAY1"),
    QStringLiteral("CAL_DISPLAY2"),
    QStringLiteral("CAL_RECEIVE_TIME"),
    QStringLiteral("CAL_RECEIVE_USER"),
    QStringLiteral("CAL_COMPLETE_TIME"),
    QStringLiteral("CAL_COMPLETE_USER"),
    QStringLiteral("CAL_COMPLETE_MEMO"),
    QStringLiteral("CAL_STATUS"),
    QStringLiteral("CAL_STATE_BEFORERECEIVE"),
    QStringLiteral("CAL_SECTION"),
    QStringLiteral("CAL_CALVETRA_SECTION01"),
    QStringLiteral("CAL_CALVETRA_SECTION02"),
    QStringLiteral("CAL_CALVETRA_SECTION03"),
    QStringLiteral("CAL_CALVETRA_SECTION04"),
    QStringLiteral("CAL_CALVETRA_SECTION05"),
};

// Trimmed; the cloud service refuses empty texts, so an empty one travels as one blank.
QString zrUploadText(const QJsonValue &aValue)
{
    QString vText;
    if (aValue.isString())
        vText = aValue.toString().trimmed();
    else if (aValue.isDouble())
        vText = QString::fromUtf8(QJsonDocument(QJsonArray{aValue}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    else if (aValue.isBool())
        vText = aValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return vText.isEmpty() ? QStringLiteral(" ") : vText;
}

qint64 zrCallId(const QJsonValue &aValue)
{
    bool vOk = aValue.isDouble();
    qint64 vId = aValue.toInteger();
    if (aValue.isString())
        vId = aValue.toString().trimmed().toLongLong(&vOk);
    if (!vOk)
        throw ZRException(QStringLiteral("CAL_ZRID is not a number in T_CLOUDPOST.CDP_DATA"));
    return vId;
}

QJsonArray zrCallRows(const QString &aData)
{
    QJsonParseError vError;
    const QJsonDocument vDocument = QJsonDocument::fromJson(aData.toUtf8(), &vError);
    if (vError.error != QJsonParseError::NoError || !vDocument.isArray())
        throw ZRException(QStringLiteral("T_CLOUDPOST.CDP_DATA is not a JSON array"));
    return vDocument.array();
}
} // namespace

ZRCloudPostThread::ZRCloudPostThread(const ZRConnectionParams &aParams, const QString &aCloudRoot,
                                     const ZRAccount::ZRValues &aAccount)
    : ZRPostThread(aParams, QStringLiteral("Cloud post"),
                   {QStringLiteral("T_CLOUDPOST"), QStringLiteral("CDP_ZRID"), QStringLiteral("CDP_POSTED")})
    , FAccount(aAccount)
    , FClient(aCloudRoot)
{
}

ZRCloudPostThread::~ZRCloudPostThread()
{
    zrStop();
}

std::unique_ptr<ZRCloudPostThread> ZRCloudPostThread::StartCloudPostThread(const ZRConnectionParams &aCommon,
                                                                           const QString &aCloudRoot,
                                                                           const ZRAccount::ZRValues &aAccount)
{
    if (!aAccount.SignedIn || aAccount.LocalMode || aCloudRoot.trimmed().isEmpty() || !aCommon.zrIsLocal())
        return nullptr;
    auto vThread = std::make_unique<ZRCloudPostThread>(aCommon, aCloudRoot.trimmed(), aAccount);
    vThread->zrStart();
    return vThread;
}

ZRJsonObject ZRCloudPostThread::zrRequestData(const ZRAccount::ZRValues &aAccount, const QString &aAction,
                                              const QJsonObject &aCall)
{
    ZRJsonObject vData;
    vData.zrAdd(QStringLiteral("ADMIN_USRIDX"), aAccount.ADMIN_USRIDX)
        .zrAdd(QStringLiteral("OWNER_USRIDX"), aAccount.OWNER_USRIDX)
        .zrAdd(QStringLiteral("CUS_IDX"), aAccount.CUS_IDX)
        .zrAdd(QStringLiteral("APP_IDX"), aAccount.APP_IDX)
        .zrAdd(QStringLiteral("CAL_IDX"), zrCallId(aCall.value(QStringLiteral("CAL_ZRID"))))
        .zrAdd(QStringLiteral("CAL_BELL_CHIP"), zrUploadText(aCall.value(QStringLiteral("CAL_BELL_CHIP"))))
        .zrAdd(QStringLiteral("CAL_BELL_KEY16"), zrUploadText(aCall.value(QStringLiteral("CAL_BELL_KEY16"))))
        .zrAdd(QStringLiteral("CAL_ACTION"), zrUploadText(aAction));
    for (const QString &vKey : cCallTexts)
        vData.zrAdd(vKey, zrUploadText(aCall.value(vKey)));
    return vData;
}

ZRPostPass ZRCloudPostThread::zrDeliverNext(ZRConnection &aConnection)
{
    const auto vRow = zrClaimOldestWaiting(aConnection);
    if (!vRow)
        return ZRPostPass::ppIdle;

    const QString vAction = vRow->fieldByName(QStringLiteral("CDP_ACTION")).toString();
    const QJsonArray vCalls = zrCallRows(vRow->fieldByName(QStringLiteral("CDP_DATA")).toString());
    bool vFirst = true;
    for (const QJsonValue &vCall : vCalls) {
        // Each upload may wait its whole time-out: the claim must outlast the next one.
        if (!vFirst && !zrHoldClaim(aConnection, *vRow))
            return ZRPostPass::ppFailed;
        vFirst = false;
        const QJsonObject vCallRow = vCall.toObject();
        FClient.zrApiURL(QString::fromLatin1(cUploadPath))
            .zrRequestMethod(ZRRequestMethod::Post)
            .zrAddBodyPair(QStringLiteral("RequestData"), zrRequestData(FAccount, vAction, vCallRow))
            // A row sent again after a lost answer is told apart by the service, when it can.
            .zrAddParam(QString::fromLatin1(ZRRestPostThread::cIdempotencyHeader),
                        QStringLiteral("%1-%2-%3-%4")
                            .arg(FAccount.APP_IDX)
                            .arg(zrInstallationId(), vRow->fieldByName(QStringLiteral("CDP_ZRID")).toString())
                            .arg(zrCallId(vCallRow.value(QStringLiteral("CAL_ZRID")))));
        // Marked only when all went through: a row half sent is sent whole again.
        if (!FClient.vdnExecute() || FClient.zrStatusCode() != 200)
            return ZRPostPass::ppFailed;
    }

    zrMarkDelivered(aConnection, *vRow);
    return ZRPostPass::ppDelivered;
}
