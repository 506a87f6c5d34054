#include "engine/calls/ZRCallRows.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRRowImage.h"

#include <QJsonDocument>

namespace ZRCallRows {

namespace {

std::unique_ptr<ZRQuery> zrUpdate(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams,
                                  qint64 aCAL_ZRID)
{
    aParams.insert(QStringLiteral("CAL_ZRID"), aCAL_ZRID);
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("UPDATE T_DATE_LIST SET ") + aAssignments.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE CAL_ZRID=:CAL_ZRID"));
    for (auto i = aParams.cbegin(); i != aParams.cend(); ++i)
        vQuery->setParam(i.key(), i.value());
    vQuery->zrExecSQL();
    return vQuery;
}

} // namespace

void zrWriteCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams, qint64 aCAL_ZRID)
{
    zrUpdate(aConnection, aAssignments, std::move(aParams), aCAL_ZRID);
}

std::optional<QJsonObject> zrUpdateCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams,
                                        qint64 aCAL_ZRID)
{
    // The audited write holds the row as the update left it.
    const auto vQuery = zrUpdate(aConnection, aAssignments, std::move(aParams), aCAL_ZRID);
    if (vQuery->recordCount() == 0)
        return std::nullopt;
    if (vQuery->recordCount() > 1)
        throw ZRException(QStringLiteral("Record Count: ") + vQuery->sql());
    return ZRRowImage::zrImage(vQuery->fields(), vQuery->records().first());
}

std::optional<QJsonObject> zrReadCall(ZRConnection &aConnection, qint64 aCAL_ZRID)
{
    auto vQuery = aConnection.NewQuery();
    const QString vSQL = QStringLiteral("SELECT * FROM T_DATE_LIST WHERE CAL_ZRID=:CAL_ZRID");
    vQuery->setSQL(vSQL);
    vQuery->setParam(QStringLiteral("CAL_ZRID"), aCAL_ZRID);
    vQuery->open();
    if (vQuery->recordCount() == 0)
        return std::nullopt;
    if (vQuery->recordCount() > 1)
        throw ZRException(QStringLiteral("Record Count: ") + vSQL);
    return ZRRowImage::zrImage(vQuery->fields(), vQuery->records().first());
}

QString zrJsonText(const QJsonArray &aRows)
{
    return QString::fromUtf8(QJsonDocument(aRows).toJson(QJsonDocument::Compact));
}

} // namespace ZRCallRows
