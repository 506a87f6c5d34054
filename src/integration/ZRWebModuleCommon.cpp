#include "integration/ZRWebModuleCommon.h"

#include "common/ZRCounters.h"
#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallStatus.h"
#include "integration/ZRRESTClient.h"
#include "store/ZRConflictRetry.h"
#include "store/ZRDatabaseError.h"
#include "store/ZRQuery.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString cTrace = QStringLiteral("LOG");
const QByteArray cOK = QByteArrayLiteral("{\"result\": \"OK\"}");
const QByteArray cBadRequest = QByteArrayLiteral("{\"result\":\"ZR _ Bad Request\"}");
const QString cForbidden = QStringLiteral("ZR _ Forbidden");

// The primary code of a server refusal the answer names in its own words.
constexpr long cArithmetic = 335544321; // isc_arith_except: a text longer than its column
const QString cConflict = QStringLiteral("The call was changed on another device at the same time");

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
    // The statuses of the calls the action applies to; any other call is refused with NotApplied.
    QStringList Applies;
    QString NotApplied;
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

ZRWebResponse ZRWebModuleCommon::zrFailure(const QString &aText, int aStatus)
{
    return {aStatus, cJsonType,
            QJsonDocument(QJsonObject{{QStringLiteral("result"), aText}}).toJson(QJsonDocument::Compact)};
}

namespace {

// A message that may carry what a sender wrote: each of its lines cut short for the log.
QString zrLoggable(const QString &aMessage)
{
    QStringList vLines = aMessage.split(QLatin1Char('\r'));
    for (QString &vLine : vLines)
        vLine = ZRHttpLog::zrPrefix(vLine);
    return vLines.join(QLatin1Char('\r'));
}

// What the device is told about a failed action: the database's own text (SQL codes, internal
// names) stays in the log.
QString zrAnswerText(const std::exception &aError)
{
    const auto *vDatabase = dynamic_cast<const ZRDatabaseError *>(&aError);
    if (!vDatabase)
        return QString::fromUtf8(aError.what());
    if (vDatabase->zrIsUpdateConflict())
        return ZRException(cConflict).message();
    // A parameter longer than its column comes under the statement's error code.
    if (vDatabase->zrCode() == cArithmetic || vDatabase->message().contains(QLatin1String("string right truncation")))
        return ZRException(QStringLiteral("A text of the request is too long for the call")).message();
    return ZRException(QStringLiteral("Database error, see the station's log")).message();
}

// The answer to a failed action, its message in the trace.
ZRWebResponse zrTracedFailure(const std::exception &aError)
{
    AppendTextLog(cTrace, QStringLiteral("TWebModuleCommon.WebModuleException: \r") +
                              zrLoggable(QString::fromUtf8(aError.what())));
    return ZRWebModuleCommon::zrFailure(zrAnswerText(aError));
}

// A request field as the device sent it: a string exactly, a number as its digits.
QString zrFieldText(const QByteArray &aBody, const QString &aKey)
{
    const QJsonValue vValue = ZRJsonKeyReader::zrValue(aBody, aKey);
    switch (vValue.type()) {
    case QJsonValue::String:
        return vValue.toString();
    case QJsonValue::Double: {
        const qint64 vWhole = vValue.toInteger();
        return double(vWhole) == vValue.toDouble() ? QString::number(vWhole) : QString::number(vValue.toDouble());
    }
    case QJsonValue::Bool:
        return vValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QString();
    default:
        throw ZRException(QStringLiteral("%1 is not a text").arg(aKey));
    }
}

// A field's text read by aParse (toLongLong, toDouble); aKind names the number in the error.
template <typename TParse> auto zrParsedField(const QString &aText, const char *aKind, TParse aParse)
{
    const QString vText = aText.trimmed();
    bool vOk = false;
    const auto vValue = aParse(vText, &vOk);
    if (!vOk)
        throw ZRException(QStringLiteral("'%1' is not a valid %2").arg(vText, QLatin1String(aKind)));
    return vValue;
}

qint64 zrFieldInteger(const QByteArray &aBody, const QString &aKey)
{
    return zrParsedField(zrFieldText(aBody, aKey), "integer",
                         [](const QString &aText, bool *aOk) { return aText.toLongLong(aOk); });
}

double zrFieldNumber(const QByteArray &aBody, const QString &aKey)
{
    const QJsonValue vValue = ZRJsonKeyReader::zrValue(aBody, aKey);
    if (vValue.isDouble())
        return vValue.toDouble();
    return zrParsedField(zrFieldText(aBody, aKey), "number",
                         [](const QString &aText, bool *aOk) { return aText.toDouble(aOk); });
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
        FSetup.Refusals->zrAppend(cTrace, aRequest.RemoteAddress + QStringLiteral(" key"),
                                  QStringLiteral("TWebModuleCommon.") + aAction.Name +
                                      QStringLiteral(": ZR _ Bad Request from ") + aRequest.RemoteAddress);
        return {400, cJsonType, cBadRequest};
    }
    try {
        if (aRequest.Method != "PATCH")
            throw ZRException(QStringLiteral("Method not allowed: ") + QString::fromLatin1(aRequest.Method));
        const ZRCallRequest vCall = zrReadCallRequest(aAction, aRequest.Body);
        // Two parties on one call: the later one meets the earlier's write and, tried once more,
        // sees the call as the earlier left it and is answered as if it had come after.
        zrRetryOnConflict(zrConnection(), cConflict, [&] { zrChangeCall(aAction, vCall); });
        // A mobile device completed the call.
        if (aAction.Path == QLatin1String("/complete"))
            ZRCounters::zrAdd(ZRCounters::ZRCounter::zrCallsCompleted);
        // The row is committed and holds no lock while the document store answers (or not).
        zrMirrorCall(aAction, vCall);
        return {200, cJsonType, cOK};
    } catch (const std::exception &e) {
        zrForgetLostConnection();
        return zrTracedFailure(e);
    }
}

void ZRWebModuleCommon::zrChangeCall(const ZRCallAction &aAction, const ZRCallRequest &aCall)
{
    ZRConnection &vConnection = zrConnection();
    ZRTransaction vTransaction(vConnection);
    const ZRResultSet vCall =
        vConnection.zrRun(QStringLiteral("SELECT CAL_STATUS FROM T_DATE_LIST WHERE CAL_ZRID=:CAL_ID"),
                          {{QStringLiteral("CAL_ID"), aCall.CAL_ID}});
    if (vCall.Rows.isEmpty())
        throw ZRException(QStringLiteral("Not Found Call ID"));
    if (!aAction.Applies.contains(vCall.Rows.first().value(0).toString().trimmed()) || !zrUpdateCall(aAction, aCall))
        throw ZRException(aAction.NotApplied);
    vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
}

ZRWebModuleCommon::ZRCallRequest ZRWebModuleCommon::zrReadCallRequest(const ZRCallAction &aAction,
                                                                      const QByteArray &aBody) const
{
    if (aBody.size() > cMaxBody)
        throw ZRError(zrBodyTooLarge());
    ZRCallRequest vCall;
    vCall.CAL_ID = zrFieldInteger(aBody, QStringLiteral("CAL_ID"));
    vCall.USR_ID = zrFieldNumber(aBody, QStringLiteral("USR_ID"));
    vCall.USR_NICKNAME = zrFieldText(aBody, QStringLiteral("USR_NICKNAME"));
    if (aAction.ReadsMemo)
        vCall.CAL_COMPLETE_MEMO = zrFieldText(aBody, QStringLiteral("CAL_COMPLETE_MEMO"));
    vCall.Now = ZRTimeText::zrNowText();
    return vCall;
}

bool ZRWebModuleCommon::zrUpdateCall(const ZRCallAction &aAction, const ZRCallRequest &aCall)
{
    auto vQuery = zrConnection().NewQuery();
    vQuery->setSQL(QStringLiteral("UPDATE T_DATE_LIST SET ") + aAction.Assignments.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE CAL_ZRID=:CAL_ID AND ") +
                   ZRCallStatus::zrInSQL(QStringLiteral("CAL_STATUS"), aAction.Applies));
    vQuery->setParam(QStringLiteral("CAL_ID"), aCall.CAL_ID);
    // Names the statement does not use are left unbound.
    vQuery->setParam(QStringLiteral("NOW"), aCall.Now);
    vQuery->setParam(QStringLiteral("USR_NICKNAME"), aCall.USR_NICKNAME);
    vQuery->setParam(QStringLiteral("CAL_COMPLETE_MEMO"), aCall.CAL_COMPLETE_MEMO);
    vQuery->zrExecSQL();
    return vQuery->recordCount() == 1;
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
    // Field devices send no key: where the press comes from is what is checked.
    if (!FSetup.DeviceAddresses.zrContains(aRequest.RemoteAddress)) {
        FSetup.Refusals->zrAppend(cTrace, aRequest.RemoteAddress + QStringLiteral(" press"),
                                  QStringLiteral("TWebModuleCommon.waRoot: bell press refused from ") +
                                      aRequest.RemoteAddress);
        return zrFailure(cForbidden, 403);
    }
    try {
        if (aRequest.Body.size() > cMaxBody)
            throw ZRError(zrBodyTooLarge());
        const QByteArray &vBody = aRequest.Body;
        const QString vKeyNumber = zrFieldText(vBody, QStringLiteral("Keycode"));
        const QString vChip = zrFieldText(vBody, QStringLiteral("Bell chip ID"));
        AppendTextLog(cTrace, QStringLiteral("TWebModuleCommon.waRoot: ") + ZRHttpLog::zrPrefix(vBody));
        // The summary names what a device left out rather than refusing the press for it.
        QString vSummary;
        for (const char *vKey : {"asset_code", "device", "version", "name", "Keycode", "Bell chip ID", "Display ID"}) {
            QString vValue;
            try {
                vValue = ZRHttpLog::zrPrefix(zrFieldText(vBody, QString::fromLatin1(vKey)), 64);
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
        // A device that keeps sending what cannot be read fills no log.
        FSetup.Refusals->zrAppend(cTrace, aRequest.RemoteAddress + QStringLiteral(" press failed"),
                                  QStringLiteral("TWebModuleCommon.WebModuleException: \r") +
                                      zrLoggable(QString::fromUtf8(e.what())));
        return zrFailure(zrAnswerText(e));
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
          QStringLiteral("CAL_STATE_BEFORERECEIVE=CASE WHEN CAL_STATUS=") +
              ZRCallStatus::zrSQL(ZRCallStatus::cReceived) +
              QStringLiteral(" THEN CAL_STATE_BEFORERECEIVE ELSE CAL_STATUS END"),
          QStringLiteral("CAL_STATUS=") + ZRCallStatus::zrSQL(ZRCallStatus::cReceived)},
         ZRCallStatus::zrOpenStatuses(),
         QStringLiteral("Call is not open"),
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
         {ZRCallStatus::cReceived},
         QStringLiteral("Call is not received"),
         {{QStringLiteral("CAL_RECEIVE_TIME"), QStringLiteral("stringValue"), ZRFrom::Blank},
          {QStringLiteral("CAL_RECEIVE_USER"), QStringLiteral("stringValue"), ZRFrom::Blank},
          {QStringLiteral("CAL_USRID"), QStringLiteral("doubleValue"), ZRFrom::UserId},
          {QStringLiteral("CAL_STATUS"), QStringLiteral("stringValue"), ZRFrom::Fixed, QStringLiteral("0")}}},
        {QStringLiteral("/complete"),
         QStringLiteral("waComplete"),
         true,
         {QStringLiteral("CAL_ACTION_TIME=:NOW"), QStringLiteral("CAL_COMPLETE_TIME=:NOW"),
          QStringLiteral("CAL_COMPLETE_USER=:USR_NICKNAME"), QStringLiteral("CAL_COMPLETE_MEMO=:CAL_COMPLETE_MEMO"),
          QStringLiteral("CAL_STATUS=") + ZRCallStatus::zrSQL(ZRCallStatus::cMobileComplete)},
         // Only open calls can be completed.
         ZRCallStatus::zrOpenStatuses(),
         QStringLiteral("Call is not open"),
         {{QStringLiteral("CAL_COMPLETE_TIME"), QStringLiteral("stringValue"), ZRFrom::Now},
          {QStringLiteral("CAL_COMPLETE_USER"), QStringLiteral("stringValue"), ZRFrom::Nickname},
          {QStringLiteral("CAL_USRID"), QStringLiteral("doubleValue"), ZRFrom::UserId},
          {QStringLiteral("CAL_COMPLETE_MEMO"), QStringLiteral("stringValue"), ZRFrom::Memo},
          {QStringLiteral("CAL_STATUS"), QStringLiteral("stringValue"), ZRFrom::Fixed, QStringLiteral("2")}}},
    };
    return vActions;
}
