#pragma once

#include <QByteArray>
#include <QFlags>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <memory>

namespace httplib {
class Client;
}

enum class ZRRequestMethod { Get, Post, Put, Patch, Delete, Head, Options };

enum class ZRParamKind {
    HttpHeader, // a request header
    Query       // a query parameter appended to the URL
};

enum class ZRParamOption {
    None = 0,
    DoNotEncode = 1 // the value goes out exactly as given
};
Q_DECLARE_FLAGS(ZRParamOptions, ZRParamOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZRParamOptions)

// A JSON object that keeps its pairs in the order they were added: peers read the bodies of the
// station in a fixed order, and QJsonObject sorts its keys.
class ZRJsonObject
{
public:
    ZRJsonObject &zrAdd(const QString &aKey, const QJsonValue &aValue);
    // Nested object, its order kept.
    ZRJsonObject &zrAdd(const QString &aKey, const ZRJsonObject &aValue);
    // JSON text inserted as written (so the order of its objects is kept); must be valid JSON.
    ZRJsonObject &zrAddJson(const QString &aKey, const QByteArray &aJson);

    bool zrIsEmpty() const { return FPairs.isEmpty(); }
    QByteArray zrToJson() const;

private:
    QList<QPair<QString, QByteArray>> FPairs; // key, value as compact JSON text
};

// Reads a value by key anywhere in a JSON object: the key matches ignoring case and double and
// single quotes, in the object itself and in every object nested in it (arrays are lists of
// records and are not searched). A missing key and a key found twice are errors.
class ZRJsonKeyReader
{
public:
    ZRJsonKeyReader() = delete;

    // The value as it stands in the JSON.
    static QJsonValue zrValue(const QByteArray &aJson, const QString &aKey);
    // The value's text with every double and single quote removed.
    static QString zrText(const QByteArray &aJson, const QString &aKey);
    static qint64 zrInteger(const QByteArray &aJson, const QString &aKey);
};

// What both REST wrappers share: one endpoint root, one request at a time, one response.
// An object is used by one thread at a time; separate objects run on separate threads freely.
class ZRRESTBase
{
public:
    explicit ZRRESTBase(const QString &aRootURL);
    ~ZRRESTBase();
    ZRRESTBase(const ZRRESTBase &) = delete;
    ZRRESTBase &operator=(const ZRRESTBase &) = delete;
    ZRRESTBase(ZRRESTBase &&) noexcept;
    ZRRESTBase &operator=(ZRRESTBase &&) noexcept;

    // Document root of the cloud document store for a project: aStoreRoot is the store's REST
    // root (scheme, host, API version).
    static QString zrFirestoreRoot(const QString &aStoreRoot, const QString &aProjectId);

    QString zrRootURL() const { return FRootURL; }
    QString zrBaseURL() const { return FBaseURL; }

    // The last answer: status 0 and no content when no answer came.
    int zrStatusCode() const { return FStatusCode; }
    QString zrResponseContent() const { return QString::fromUtf8(FResponse); }

    // The trimmed text of the pair "result" of the answer.
    QString zrResponseInfo() const;
    // The answer read with ZRJsonKeyReader.
    QString zrResponseValue(const QString &aKey) const;
    qint64 zrResponseInteger(const QString &aKey) const;

protected:
    void zrSetApiURL(const QString &aPath);
    void zrSetMethod(ZRRequestMethod aMethod) { FMethod = aMethod; }
    ZRJsonObject &zrBody() { return FBody; }
    void zrSetParam(const QString &aName, const QString &aValue, ZRParamOptions aOptions, ZRParamKind aKind);

    // Sends the request; false with the reason in aError when the exchange failed or the server
    // answered 500 or more.
    bool zrPerform(std::chrono::milliseconds aTimeout, QString &aError);
    // The base URL as a notice may show it: no user information, no query.
    QString zrShownURL() const;

private:
    struct ZRParam
    {
        QString Name;
        QString Value;
        ZRParamOptions Options;
        ZRParamKind Kind;
    };

    void zrSend(std::chrono::milliseconds aTimeout);
    httplib::Client &zrClientFor(const QString &aOrigin);

    QString FRootURL;
    QString FBaseURL;
    ZRRequestMethod FMethod = ZRRequestMethod::Get;
    ZRJsonObject FBody;
    QList<ZRParam> FParams;
    int FStatusCode = 0;
    QByteArray FResponse;
    // Kept between requests to the same origin so the connection can be reused.
    QString FClientOrigin;
    std::unique_ptr<httplib::Client> FClient;
};

// The fluent chain both REST wrappers share; each call returns the wrapper itself.
template <typename TClient> class ZRRESTChain : public ZRRESTBase
{
public:
    using ZRRESTBase::ZRRESTBase;

    // Starts a request: clears the parameters and the body, sets the base URL to root + aPath.
    TClient &zrApiURL(const QString &aPath)
    {
        zrSetApiURL(aPath);
        return zrSelf();
    }
    TClient &zrRequestMethod(ZRRequestMethod aMethod)
    {
        zrSetMethod(aMethod);
        return zrSelf();
    }
    TClient &zrAddBodyPair(const QString &aKey, const QJsonValue &aValue)
    {
        zrBody().zrAdd(aKey, aValue);
        return zrSelf();
    }
    TClient &zrAddBodyPair(const QString &aKey, const ZRJsonObject &aValue)
    {
        zrBody().zrAdd(aKey, aValue);
        return zrSelf();
    }
    TClient &zrAddBodyPair(const QString &aKey, const QString &aValue)
    {
        return zrAddBodyPair(aKey, QJsonValue(aValue));
    }
    TClient &zrAddBodyPair(const QString &aKey, qint64 aValue) { return zrAddBodyPair(aKey, QJsonValue(aValue)); }
    // Would become an integer silently: pass a QJsonValue.
    TClient &zrAddBodyPair(const QString &aKey, double aValue) = delete;
    TClient &zrAddBodyPair(const QString &aKey, bool aValue) = delete;
    TClient &zrAddBodyJson(const QString &aKey, const QByteArray &aJson)
    {
        zrBody().zrAddJson(aKey, aJson);
        return zrSelf();
    }
    TClient &zrAddParam(const QString &aName, const QString &aValue, ZRParamOptions aOptions = {},
                        ZRParamKind aKind = ZRParamKind::HttpHeader)
    {
        zrSetParam(aName, aValue, aOptions, aKind);
        return zrSelf();
    }

private:
    TClient &zrSelf() { return static_cast<TClient &>(*this); }
};

// The station's REST calls that tell a person when they fail (post queue, document store mirror).
class ZRRESTClient : public ZRRESTChain<ZRRESTClient>
{
public:
    static constexpr std::chrono::milliseconds cTimeout{3000};

    explicit ZRRESTClient(const QString &aRootURL);

    // True when the exchange completed (whatever status below 500 came back), false when it
    // failed; with aShowNotice a failure or a status other than aExpectedStatus is notified, with
    // the given title and text or the standard ones when those are blank.
    bool zrExecute(bool aShowNotice = true, const QString &aNoticeTitle = QString(), int aExpectedStatus = 200,
                   const QString &aNoticeText = QString());
};
