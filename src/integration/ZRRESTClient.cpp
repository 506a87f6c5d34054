#include "integration/ZRRESTClient.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <httplib.h>

#include <csignal>
#include <mutex>

namespace {

// Compact JSON text of any value, scalars included.
QByteArray zrJsonText(const QJsonValue &aValue)
{
    const QByteArray vArray = QJsonDocument(QJsonArray{aValue}).toJson(QJsonDocument::Compact);
    return vArray.mid(1, vArray.size() - 2);
}

QJsonObject zrParseObject(const QByteArray &aJson)
{
    QJsonParseError vError;
    const QJsonDocument vDocument = QJsonDocument::fromJson(aJson, &vError);
    if (vError.error != QJsonParseError::NoError)
        throw ZRException(QStringLiteral("Invalid JSON: ") + vError.errorString());
    if (!vDocument.isObject())
        throw ZRException(QStringLiteral("Invalid JSON: an object is expected"));
    return vDocument.object();
}

QString zrUnquoted(QString aText)
{
    aText.remove(QLatin1Char('"'));
    aText.remove(QLatin1Char('\''));
    return aText;
}

// A string as it stands, anything else as its JSON text.
QString zrValueText(const QJsonValue &aValue)
{
    if (aValue.isString())
        return aValue.toString();
    return QString::fromUtf8(zrJsonText(aValue));
}

void zrCollect(const QJsonObject &aObject, const QString &aKey, QList<QJsonValue> &aFound)
{
    for (auto vPair = aObject.begin(); vPair != aObject.end(); ++vPair) {
        if (zrUnquoted(vPair.key()).compare(aKey, Qt::CaseInsensitive) == 0)
            aFound.append(vPair.value());
        if (vPair.value().isObject())
            zrCollect(vPair.value().toObject(), aKey, aFound);
    }
}

QJsonValue zrFindValue(const QByteArray &aJson, const QString &aKey)
{
    QList<QJsonValue> vFound;
    zrCollect(zrParseObject(aJson), zrUnquoted(aKey), vFound);
    if (vFound.isEmpty())
        throw ZRException(QStringLiteral("JSON Key Not Found: ") + aKey);
    if (vFound.size() > 1)
        throw ZRException(QStringLiteral("Duplicate JSON Key"));
    return vFound.first();
}

const char *zrMethodName(ZRRequestMethod aMethod)
{
    switch (aMethod) {
    case ZRRequestMethod::Get:
        return "GET";
    case ZRRequestMethod::Post:
        return "POST";
    case ZRRequestMethod::Put:
        return "PUT";
    case ZRRequestMethod::Patch:
        return "PATCH";
    case ZRRequestMethod::Delete:
        return "DELETE";
    case ZRRequestMethod::Head:
        return "HEAD";
    case ZRRequestMethod::Options:
        return "OPTIONS";
    }
    return "GET";
}

bool zrCarriesBody(ZRRequestMethod aMethod)
{
    return aMethod == ZRRequestMethod::Post || aMethod == ZRRequestMethod::Put || aMethod == ZRRequestMethod::Patch;
}

QString zrErrorText(httplib::Error aError)
{
    switch (aError) {
    case httplib::Error::Connection:
        return QStringLiteral("Could not connect to the server");
    case httplib::Error::ConnectionTimeout:
        return QStringLiteral("Connection timed out");
    case httplib::Error::Read:
        return QStringLiteral("No answer from the server in time");
    case httplib::Error::Write:
        return QStringLiteral("Could not send the request");
    case httplib::Error::SSLConnection:
        return QStringLiteral("Secure connection failed");
    case httplib::Error::SSLLoadingCerts:
        return QStringLiteral("Could not load the trusted certificates");
    case httplib::Error::SSLServerVerification:
        return QStringLiteral("Server certificate not trusted");
    case httplib::Error::Compression:
        return QStringLiteral("Could not decompress the answer");
    default:
        return QStringLiteral("HTTP client error ") + QString::fromStdString(httplib::to_string(aError));
    }
}

std::string zrStd(const QString &aText)
{
    return aText.toStdString();
}

// A TLS write to a peer that just closed raises SIGPIPE, which would end the station; a handler
// someone else installed is left alone.
void zrIgnoreBrokenPipes()
{
    static std::once_flag sOnce;
    std::call_once(sOnce, [] {
        struct sigaction vCurrent
        {
        };
        if (::sigaction(SIGPIPE, nullptr, &vCurrent) == 0 && vCurrent.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
    });
}

QString zrEncodedUnless(const QString &aText, ZRParamOptions aOptions)
{
    if (aOptions.testFlag(ZRParamOption::DoNotEncode))
        return aText;
    return QString::fromLatin1(QUrl::toPercentEncoding(aText));
}

} // namespace

ZRJsonObject &ZRJsonObject::zrAdd(const QString &aKey, const QJsonValue &aValue)
{
    FPairs.append({aKey, zrJsonText(aValue)});
    return *this;
}

ZRJsonObject &ZRJsonObject::zrAdd(const QString &aKey, const ZRJsonObject &aValue)
{
    FPairs.append({aKey, aValue.zrToJson()});
    return *this;
}

ZRJsonObject &ZRJsonObject::zrAddJson(const QString &aKey, const QByteArray &aJson)
{
    QJsonParseError vError;
    QJsonDocument::fromJson(aJson, &vError);
    if (vError.error != QJsonParseError::NoError)
        throw ZRException(QStringLiteral("Invalid JSON: ") + vError.errorString());
    FPairs.append({aKey, aJson.trimmed()});
    return *this;
}

QByteArray ZRJsonObject::zrToJson() const
{
    QByteArray vText("{");
    for (qsizetype i = 0; i < FPairs.size(); ++i) {
        if (i > 0)
            vText += ',';
        vText += zrJsonText(FPairs[i].first) + ':' + FPairs[i].second;
    }
    return vText + '}';
}

QJsonValue ZRJsonKeyReader::zrValue(const QByteArray &aJson, const QString &aKey)
{
    return zrFindValue(aJson, aKey);
}

QString ZRJsonKeyReader::zrText(const QByteArray &aJson, const QString &aKey)
{
    return zrUnquoted(zrValueText(zrFindValue(aJson, aKey)));
}

qint64 ZRJsonKeyReader::zrInteger(const QByteArray &aJson, const QString &aKey)
{
    const QString vText = zrText(aJson, aKey).trimmed();
    bool vOk = false;
    const qint64 vValue = vText.toLongLong(&vOk);
    if (!vOk)
        throw ZRException(QStringLiteral("'%1' is not a valid integer").arg(vText));
    return vValue;
}

ZRRESTBase::ZRRESTBase(const QString &aRootURL)
    : FRootURL(aRootURL)
    , FBaseURL(aRootURL)
{
}

ZRRESTBase::~ZRRESTBase() = default;
ZRRESTBase::ZRRESTBase(ZRRESTBase &&) noexcept = default;
ZRRESTBase &ZRRESTBase::operator=(ZRRESTBase &&) noexcept = default;

QString ZRRESTBase::zrFirestoreRoot(const QString &aStoreRoot, const QString &aProjectId)
{
    QString vRoot = aStoreRoot.trimmed();
    while (vRoot.endsWith(QLatin1Char('/')))
        vRoot.chop(1);
    return vRoot + QStringLiteral("/projects/") + QString::fromLatin1(QUrl::toPercentEncoding(aProjectId.trimmed())) +
           QStringLiteral("/databases/(default)/documents");
}

QString ZRRESTBase::zrResponseInfo() const
{
    const QJsonObject vObject = zrParseObject(FResponse);
    const auto vResult = vObject.constFind(QStringLiteral("result"));
    if (vResult == vObject.constEnd())
        throw ZRException(QStringLiteral("JSON Key Not Found: result"));
    return zrValueText(*vResult).trimmed();
}

QString ZRRESTBase::zrResponseValue(const QString &aKey) const
{
    return ZRJsonKeyReader::zrText(FResponse, aKey);
}

qint64 ZRRESTBase::zrResponseInteger(const QString &aKey) const
{
    return ZRJsonKeyReader::zrInteger(FResponse, aKey);
}

void ZRRESTBase::zrSetApiURL(const QString &aPath)
{
    FParams.clear();
    FBody = ZRJsonObject();
    FBaseURL = FRootURL + aPath;
}

void ZRRESTBase::zrSetParam(const QString &aName, const QString &aValue, ZRParamOptions aOptions, ZRParamKind aKind)
{
    // A line break in a header would start a header of its own.
    const QString vBoth = aName + aValue;
    if (aKind == ZRParamKind::HttpHeader && (vBoth.contains(QLatin1Char('\r')) || vBoth.contains(QLatin1Char('\n'))))
        throw ZRException(QStringLiteral("Line break in the header ") + aName);
    FParams.append({aName, aValue, aOptions, aKind});
}

QString ZRRESTBase::zrShownURL() const
{
    return QUrl(FBaseURL, QUrl::TolerantMode).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

bool ZRRESTBase::zrPerform(std::chrono::milliseconds aTimeout, QString &aError)
{
    try {
        zrSend(aTimeout);
        return true;
    } catch (const ZRError &e) {
        aError = e.message();
    } catch (const std::exception &e) {
        aError = QString::fromLocal8Bit(e.what());
    }
    return false;
}

httplib::Client &ZRRESTBase::zrClientFor(const QString &aOrigin)
{
    if (!FClient || FClientOrigin != aOrigin) {
        zrIgnoreBrokenPipes();
        FClient = std::make_unique<httplib::Client>(zrStd(aOrigin));
        FClientOrigin = aOrigin;
        FClient->enable_server_certificate_verification(true);
        FClient->set_keep_alive(true);
        // Headers and body go out as separate writes; without this each request on a kept
        // connection waits for the peer's delayed acknowledgement (about 40 ms).
        FClient->set_tcp_nodelay(true);
    }
    return *FClient;
}

void ZRRESTBase::zrSend(std::chrono::milliseconds aTimeout)
{
    FStatusCode = 0;
    FResponse.clear();

    const QUrl vURL(FBaseURL, QUrl::TolerantMode);
    const QString vScheme = vURL.scheme().toLower();
    if (!vURL.isValid() || vURL.host().isEmpty() ||
        (vScheme != QLatin1String("http") && vScheme != QLatin1String("https")))
        throw ZRError(QStringLiteral("Invalid URL"));
    QString vHost = vURL.host(QUrl::FullyEncoded);
    if (vHost.contains(QLatin1Char(':')))
        vHost = QLatin1Char('[') + vHost + QLatin1Char(']');
    const int vPort = vURL.port(vScheme == QLatin1String("https") ? 443 : 80);

    QString vTarget = vURL.path(QUrl::FullyEncoded);
    if (vTarget.isEmpty())
        vTarget = QStringLiteral("/");
    QStringList vQuery;
    if (vURL.hasQuery())
        vQuery.append(vURL.query(QUrl::FullyEncoded));

    httplib::Request vRequest;
    vRequest.method = zrMethodName(FMethod);
    vRequest.headers = {
        {"Accept", "application/json"}, {"Accept-Charset", "UTF-8"}, {"Content-Type", "application/json"}};
    for (const ZRParam &vParam : std::as_const(FParams)) {
        const QString vValue = zrEncodedUnless(vParam.Value, vParam.Options);
        if (vParam.Kind == ZRParamKind::HttpHeader) {
            vRequest.headers.erase(zrStd(vParam.Name));
            vRequest.headers.emplace(zrStd(vParam.Name), zrStd(vValue));
        } else {
            vQuery.append(zrEncodedUnless(vParam.Name, vParam.Options) + QLatin1Char('=') + vValue);
        }
    }
    if (!vQuery.isEmpty())
        vTarget += QLatin1Char('?') + vQuery.join(QLatin1Char('&'));
    vRequest.path = zrStd(vTarget);
    if (zrCarriesBody(FMethod) || !FBody.zrIsEmpty())
        vRequest.body = FBody.zrToJson().toStdString();

    httplib::Client &vClient =
        zrClientFor(vScheme + QStringLiteral("://") + vHost + QLatin1Char(':') + QString::number(vPort));
    vClient.set_connection_timeout(aTimeout);
    vClient.set_read_timeout(aTimeout);
    vClient.set_write_timeout(aTimeout);

    const httplib::Result vResult = vClient.send(vRequest);
    if (!vResult)
        throw ZRError(zrErrorText(vResult.error()));
    FStatusCode = vResult->status;
    FResponse = QByteArray::fromStdString(vResult->body);
    if (FStatusCode >= 500)
        throw ZRError(QStringLiteral("%1 %2").arg(FStatusCode).arg(QString::fromStdString(vResult->reason)));
}

ZRRESTClient::ZRRESTClient(const QString &aRootURL)
    : ZRRESTChain(aRootURL)
{
}

bool ZRRESTClient::zrExecute(bool aShowNotice, const QString &aNoticeTitle, int aExpectedStatus,
                             const QString &aNoticeText)
{
    QString vError;
    if (!zrPerform(cTimeout, vError)) {
        if (aShowNotice)
            ZRNotifier::zrInstance().zrNotify(
                aNoticeTitle.trimmed().isEmpty() ? QStringLiteral("Exception On REST API(") + vError + QLatin1Char(')')
                                                 : aNoticeTitle,
                aNoticeText.trimmed().isEmpty() ? QStringLiteral("URL: ") + zrShownURL() : aNoticeText);
        return false;
    }
    if (aShowNotice && zrStatusCode() != aExpectedStatus)
        ZRNotifier::zrInstance().zrNotify(
            aNoticeTitle.trimmed().isEmpty() ? QStringLiteral("Wrong Response Status Code On REST API") : aNoticeTitle,
            aNoticeText.trimmed().isEmpty()
                ? QStringLiteral("Status Code: ") + QString::number(zrStatusCode()) + QLatin1Char('\r') +
                      QStringLiteral("Response Content: ") + zrResponseContent()
                : aNoticeText);
    return true;
}
