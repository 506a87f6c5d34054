#include "engine/calls/ZRCallDeletion.h"

#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRSqlText.h"

#include <QStringList>

namespace ZRCallDeletion {

namespace {
// Well below the server's limit on the values of one IN list.
constexpr qsizetype cIdsAStatement = 500;

const QString cEvent = QStringLiteral("T_DATE_LIST_AIUD");

void deleteIn(ZRConnection &aConnection, const QString &aCondition, const QVariantMap &aParams)
{
    const auto vDelete = aConnection.NewQuery();
    vDelete->setSQL(QStringLiteral("DELETE FROM T_DATE_LIST WHERE ") + aCondition);
    for (auto vAt = aParams.cbegin(); vAt != aParams.cend(); ++vAt)
        vDelete->setParam(vAt.key(), vAt.value());
    vDelete->zrExecSQL();
}
} // namespace

void zrDeleteCalls(ZRConnection &aConnection, const QList<qint64> &aIds)
{
    if (aIds.isEmpty())
        return;
    ZRTransaction vTransaction(aConnection);
    for (qsizetype vFrom = 0; vFrom < aIds.size(); vFrom += cIdsAStatement) {
        const ZRSqlText::ZRInCondition vIn = ZRSqlText::zrInValues(
            QStringLiteral("CAL_ZRID"), QStringLiteral("CAL_ZRID"), aIds.mid(vFrom, cIdsAStatement));
        deleteIn(aConnection, vIn.Text, vIn.Params);
    }
    vTransaction.zrCommit(cEvent);
}

void zrDeleteWhere(ZRConnection &aConnection, const QString &aCondition, const QVariantMap &aParams)
{
    if (aCondition.trimmed().isEmpty())
        return;
    ZRTransaction vTransaction(aConnection);
    deleteIn(aConnection, aCondition, aParams);
    vTransaction.zrCommit(cEvent);
}

} // namespace ZRCallDeletion
