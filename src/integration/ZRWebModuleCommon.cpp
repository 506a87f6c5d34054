#include "integration/ZRWebModuleCommon.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "common/ZRTimeText.h"
#include "integration/ZRRESTClient.h"
#include "store/ZRQuery.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString cTrace = QStringLiteral("LOG");
const QByteArray cOK = QByteArrayLiteral("{\"result\": \"OK\"}");
const QByteArray cBadRequest = QByteArrayLiteral("{\"result\":\"ZR _ Bad Request\"}");

const QByteArray cTestPage =
    QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Monitoring station</title></head>"
                      "<body><p>The HTTP server of the monitoring station is running.</p></body></html>\n");

// Where a value of the document store mirror comes from.
enum class ZRFrom { Now, Nickname, UserId, Memo, Blank, Fixed };

struct ZRMirrorField
{
    QString Name;
    QString Kind; // "stringValue" or "doubleValue"
    ZRFrom From;
    QString Fixed = QString();
};

} // namespace

// One call action: how it changes the call row and what it mirrors, in the store's field order.
struct ZRWebModuleCommon::ZRCallAction
{
    QString Path;
    QString Name;
    bool ReadsMemo;
    QStringList Assignments;
    // Which calls the action applies to; any other call is left as it is, like an unknown id.
    QString Applies;
    QList<ZRMirrorField> Mirror;
};

struct ZRWebModuleCommon::ZRCallRequest
{
    qint64 CAL_ID = 0;
    double USR_ID = 0;
    QString USR_NICKNAME;
    QString CAL_COMPLETE_MEMO;
    QString Now;
};

bool ZRWebModuleSetup::zrMirrors() const
{
    return !DocumentStoreRoot.trimmed().isEmpty() && !DocumentStoreProject.trimmed().isEmpty();
}

ZRWebModuleCommon::ZRWebModuleCommon(const ZRWebModuleSetup &aSetup)
    : FSetup(aSetup)
{
}

ZRWebModuleCommon::~ZRWebModuleCommon() = default;

QString ZRWebModuleCommon::zrBodyTooLarge()
{
    return ZRException(QStringLiteral("Request body over %1 bytes").arg(cMaxBody)).message();
}

ZRWebResponse ZRWebModuleCommon::zrFailure(const QString &aText)
{
    return {400, cJsonType,
            QJsonDocument(QJsonObject{{QStringLiteral("result"), aText}}).toJson(QJsonDocument::Compact)};
}

namespace {

// The answer to a failed action, its message in the trace.
ZRWebResponse zrTracedFailure(const std::exception &aError)
{
    const QString vMessage = QString::fromUtf8(aError.what());
    AppendTextLog(cTrace, QStringLiteral("TWebModuleCommon.WebModuleException: \r") + vMessage);
    return ZRWebModuleCommon::zrFailure(vMessage);
}

} // namespace

ZRWebResponse ZRWebModuleCommon::zrHandle(const ZRWebRequest &aRequest)
{
    for (const ZRCallAction &vAction : zrCallActions())
        if (aRequest.Path == vAction.Path)
            return zrCallAction(vAction, aRequest);
    if (aRequest.Method == "POST")
        return waRoot(aRequest);
    return {200, QByteArrayLiteral("text/html; charset=utf-8"), cTestPage};
}

ZRWebResponse ZRWebModuleCommon::zrCallAction(const ZRCallAction &aAction, const ZRWebRequest &aRequest)
{
    if (!aRequest.AuthorizationKey || !FSetup.AccessKey->zrAccepts(*aRequest.AuthorizationKey)) {
        AppendTextLog(cTrace,
                      QStringLiteral("TWebModuleCommon.") + aAction.Name + QStringLiteral(": ZR _ Bad Request"));
        return {400, cJsonType, cBadRequest};
    }
    try {
        if (aRequest.Method != "PATCH")
            throw ZRException(QStringLiteral("Method not allowed: ") + QString::fromLatin1(aRequest.Method));
        const ZRCallRequest vCall = zrReadCallRequest(aAction, aRequest.Body);
        ZRConnection &vConnection = zrConnection();
        // The row and its mirror change together: a mirror that fails leaves the row as it was,
        // so the answer never reports a failure for a change that was made.
        vConnection.zrStartTransaction();
        try {
            zrUpdateCall(aAction, vCall);
            zrMirrorCall(aAction, vCall);
            vConnection.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
        } catch (...) {
            vConnection.zrRollBack();
            throw;
        }
        return {200, cJsonType, cOK};
    } catch (const std::exception &e) {
        zrForgetLostConnection();
        return zrTracedFailure(e);
    }
}

ZRWebModuleCommon::ZRCallRequest ZRWebModuleCommon::zrReadCallRequest(const ZRCallAction &aAction,
                                                                      const QByteArray &aBody) const
{
    if (aBody.size() > cMaxBody)
        throw ZRError(zrBodyTooLarge());
    ZRCallRequest vCall;
    vCall.CAL_ID = ZRJsonKeyReader::zrInteger(aBody, QStringLiteral("CAL_ID"));
    const QString vUserId = ZRJsonKeyReader::zrText(aBody, QStringLiteral("USR_ID")).trimmed();
    bool vNumber = false;
    vCall.USR_ID = vUserId.toDouble(&vNumber);
    if (!vNumber)
        throw ZRException(QStringLiteral("'%1' is not a valid number").arg(vUserId));
    vCall.USR_NICKNAME = ZRJsonKeyReader::zrText(aBody, QStringLiteral("USR_NICKNAME"));
    if (aAction.ReadsMemo)
        vCall.CAL_COMPLETE_MEMO = ZRJsonKeyReader::zrText(aBody, QStringLiteral("CAL_COMPLETE_MEMO"));
    vCall.Now = ZRTimeText::zrNowText();
    return vCall;
}

void ZRWebModuleCommon::zrUpdateCall(const ZRCallAction &aAction, const ZRCallRequest &aCall)
{
    auto vQuery = zrConnection().NewQuery();
    vQuery->setSQL(QStringLiteral("UPDATE T_DATE_LIST SET ") + aAction.Assignments.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE CAL_ZRID=:CAL_ID AND ") + aAction.Applies);
    vQuery->setParam(QStringLiteral("CAL_ID"), aCall.CAL_ID);
    // Names the statement does not use are left unbound.
    vQuery->setParam(QStringLiteral("NOW"), aCall.Now);
    vQuery->setParam(QStringLiteral("USR_NICKNAME"), aCall.USR_NICKNAME);
    vQuery->setParam(QStringLiteral("CAL_COMPLETE_MEMO"), aCall.CAL_COMPLETE_MEMO);
    vQuery->zrExecSQL();
}

void ZRWebModuleCommon::zrMirrorCall(const ZRCallAction &aAction, const ZRCallRequest &aCall)
{
    if (!FSetup.zrMirrors())
        return;
    if (!FStore)
        FStore = std::make_unique<ZRRESTClient>(
            ZRRESTBase::zrFirestoreRoot(FSetup.DocumentStoreRoot, FSetup.DocumentStoreProject));
    QStringList vMask;
    ZRJsonObject vFields;
    for (const ZRMirrorField &vField : aAction.Mirror) {
        QJsonValue vValue;
        switch (vField.From) {
        case ZRFrom::Now:
            vValue = aCall.Now;
            break;
        case ZRFrom::Nickname:
            vValue = aCall.USR_NICKNAME + QLatin1Char(' ');
            break;
        case ZRFrom::UserId:
            vValue = aCall.USR_ID;
            break;
        case ZRFrom::Memo:
            vValue = aCall.CAL_COMPLETE_MEMO;
            break;
        case ZRFrom::Blank:
            vValue = QStringLiteral(" ");
            break;
        case ZRFrom::Fixed:
            vValue = vField.Fixed;
            break;
        }
        vMask << QStringLiteral("updateMask.fieldPaths=") + vField.Name;
        vFields.zrAdd(vField.Name, ZRJsonObject().zrAdd(vField.Kind, vValue));
    }
    FStore
        ->zrApiURL(QStringLiteral("/ZAV/COM_ID:") + QStringLiteral("-1") + QStringLiteral("/T_CALL/CAL_ID:") +
                   QString::number(aCall.CAL_ID) + QLatin1Char('?') + vMask.join(QLatin1Char('&')))
        .zrRequestMethod(ZRRequestMethod::Patch)
        .zrAddBodyPair(QStringLiteral("fields"), vFields);
    if (!FStore->zrExecute() || FStore->zrStatusCode() != 200) {
        const QString vContent = FStore->zrResponseContent();
        throw ZRException(vContent.isEmpty() ? QStringLiteral("No answer from the document store") : vContent);
    }
}

ZRWebResponse ZRWebModuleCommon::waRoot(const ZRWebRequest &aRequest)
{
    try {
        if (aRequest.Body.size() > cMaxBody)
            throw ZRError(zrBodyTooLarge());
        const QByteArray &vBody = aRequest.Body;
        AppendTextLog(cTrace, QStringLiteral("TWebModuleCommon.waRoot: ") + QString::fromUtf8(vBody));
        const QString vKeyNumber = ZRJsonKeyReader::zrText(vBody, QStringLiteral("Keycode"));
        const QString vChip = ZRJsonKeyReader::zrText(vBody, QStringLiteral("Bell chip ID"));
        // The summary names what a device left out rather than refusing the press for it.
        QString vSummary;
        for (const char *vKey : {"asset_code", "device", "version", "name", "Keycode", "Bell chip ID", "Display ID"}) {
            QString vValue;
            try {
                vValue = ZRJsonKeyReader::zrText(vBody, QString::fromLatin1(vKey));
            } catch (const ZRError &) {
            }
            vSummary += QString::fromLatin1(vKey) + QStringLiteral(": ") + vValue + QLatin1Char('\r');
        }
        AppendTextLog(cTrace, vSummary);
        ZRBellPress vPress;
        vPress.BellChip = vChip;
        vPress.BellKey16 = GetZRValue(FSetup.KeyList, vKeyNumber.trimmed());
        vPress.RawKey16 = vPress.BellKey16;
        vPress.NoPower = QStringLiteral("0");
        vPress.LowBattery = QStringLiteral("0");
        if (FSetup.DoBell)
            FSetup.DoBell(vPress);
        return {200, QByteArray(), QByteArray()};
    } catch (const std::exception &e) {
        return zrTracedFailure(e);
    }
}

ZRConnection &ZRWebModuleCommon::zrConnection()
{
    if (!FConnection.zrIsConnected())
        FConnection.zrAttach(FSetup.Connection);
    return FConnection;
}

void ZRWebModuleCommon::zrForgetLostConnection()
{
    // A lost attachment is let go, so the next request attaches again.
    if (!FConnection.zrIsConnected())
        return;
    bool vAlive = false;
    try {
        vAlive = FConnection.IsAlive();
    } catch (const std::exception &) {
    }
    if (!vAlive)
        FConnection.zrDisconnect();
}

const QList<ZRWebModuleCommon::ZRCallAction> &ZRWebModuleCommon::zrCallActions()
{
    static const QList<ZRCallAction> vActions{
        {QStringLiteral("/receive"),
         QStringLiteral("waReceive"),
         false,
         {QStringLiteral("CAL_ACTION_TIME=:NOW"), QStringLiteral("CAL_RECEIVE_TIME=:NOW"),
          QStringLiteral("CAL_RECEIVE_USER=:USR_NICKNAME"),
          // A second receipt keeps the state from before the first, so the cancel still restores it.
          QStringLiteral("CAL_STATE_BEFORERECEIVE=CASE WHEN CAL_STATUS='8' THEN CAL_STATE_BEFORERECEIVE "
                         "ELSE CAL_STATUS END"),
          QStringLiteral("CAL_STATUS='8'")},
         QStringLiteral("CAL_STATUS IN ('0','1','8')"),
         {{QStringLiteral("CAL_RECEIVE_TIME"), QStringLiteral("stringValue"), ZRFrom::Now},
          {QStringLiteral("CAL_RECEIVE_USER"), QStringLiteral("stringValue"), ZRFrom::Nickname},
          {QStringLiteral("CAL_USRID"), QStringLiteral("doubleValue"), ZRFrom::UserId},
          {QStringLiteral("CAL_STATUS"), QStringLiteral("stringValue"), ZRFrom::Fixed, QStringLiteral("8")}}},
        {QStringLiteral("/receive_cancel"),
         QStringLiteral("waReceiveCancel"),
         false,
         {QStringLiteral("CAL_RECEIVE_TIME=''"), QStringLiteral("CAL_RECEIVE_USER=''"),
          QStringLiteral("CAL_STATUS=CAL_STATE_BEFORERECEIVE"), QStringLiteral("CAL_STATE_BEFORERECEIVE=''")},
         // Only a received call has a state to go back to.
         QStringLiteral("CAL_STATUS='8'"),
         {{QStringLiteral("CAL_RECEIVE_TIME"), QStringLiteral("stringValue"), ZRFrom::Blank},
          {QStringLiteral("CAL_RECEIVE_USER"), QStringLiteral("stringValue"), ZRFrom::Blank},
          {QStringLiteral("CAL_USRID"), QStringLiteral("doubleValue"), ZRFrom::UserId},
          {QStringLiteral("CAL_STATUS"), QStringLiteral("stringValue"), ZRFrom::Fixed, QStringLiteral("0")}}},
        {QStringLiteral("/complete"),
         QStringLiteral("waComplete"),
         true,
         {QStringLiteral("CAL_ACTION_TIME=:NOW"), QStringLiteral("CAL_COMPLETE_TIME=:NOW"),
          QStringLiteral("CAL_COMPLETE_USER=:USR_NICKNAME"), QStringLiteral("CAL_COMPLETE_MEMO=:CAL_COMPLETE_MEMO"),
          QStringLiteral("CAL_STATUS='7'")},
         // Only open calls can be completed.
         QStringLiteral("CAL_STATUS IN ('0','1','8')"),
         {{QStringLiteral("CAL_COMPLETE_TIME"), QStringLiteral("stringValue"), ZRFrom::Now},
          {QStringLiteral("CAL_COMPLETE_USER"), QStringLiteral("stringValue"), ZRFrom::Nickname},
          {QStringLiteral("CAL_USRID"), QStringLiteral("doubleValue"), ZRFrom::UserId},
          {QStringLiteral("CAL_COMPLETE_MEMO"), QStringLiteral("stringValue"), ZRFrom::Memo},
          {QStringLiteral("CAL_STATUS"), QStringLiteral("stringValue"), ZRFrom::Fixed, QStringLiteral("2")}}},
    };
    return vActions;
}
