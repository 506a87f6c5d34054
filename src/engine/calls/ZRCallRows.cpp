#include "engine/calls/ZRCallRows.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRRowImage.h"

#include <QJsonDocument>

namespace ZRCallRows {

void zrWriteCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams, qint64 aCAL_ZRID)
{
    aParams.insert(QStringLiteral("CAL_ZRID"), aCAL_ZRID);
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("UPDATE T_DATE_LIST SET ") + aAssignments.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE CAL_ZRID=:CAL_ZRID"));
    for (auto i = aParams.cbegin(); i != aParams.cend(); ++i)
        vQuery->setParam(i.key(), i.value());
    vQuery->zrExecSQL();
}

std::optional<QJsonObject> zrUpdateCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams,
                                        qint64 aCAL_ZRID)
{
    // The audited write cannot take a RETURNING clause (it reuses the condition for its images),
    // so the row is read back in the same transaction, which sees exactly what the update left.
    aConnection.zrStartTransaction();
    try {
        zrWriteCall(aConnection, aAssignments, std::move(aParams), aCAL_ZRID);
        std::optional<QJsonObject> vImage = zrReadCall(aConnection, aCAL_ZRID);
        aConnection.zrCommit();
        return vImage;
    } catch (...) {
        aConnection.zrRollBack();
        throw;
    }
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
