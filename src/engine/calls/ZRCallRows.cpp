#include "engine/calls/ZRCallRows.h"

#include "common/ZRException.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRRowImage.h"

#include <QJsonDocument>

namespace ZRCallRows {

namespace {

std::unique_ptr<ZRQuery> zrUpdate(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams,
                                  qint64 aCAL_ZRID, const QStringList &aExpected)
{
    if (aExpected.isEmpty())
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("ZRCallRows.zrUpdate: no expected status"));
    aParams.insert(QStringLiteral("CAL_ZRID"), aCAL_ZRID);
    QStringList vStatuses;
    for (qsizetype i = 0; i < aExpected.size(); ++i) {
        const QString vName = QStringLiteral("EXPECTED_STATUS%1").arg(i);
        vStatuses << QLatin1Char(':') + vName;
        aParams.insert(vName, aExpected.at(i));
    }
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("UPDATE T_DATE_LIST SET ") + aAssignments.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE CAL_ZRID=:CAL_ZRID AND CAL_STATUS IN (") +
                   vStatuses.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (auto i = aParams.cbegin(); i != aParams.cend(); ++i)
        vQuery->setParam(i.key(), i.value());
    vQuery->zrExecSQL();
    if (vQuery->recordCount() > 1)
        throw ZRException(QStringLiteral("Record Count: ") + vQuery->sql());
    return vQuery;
}

} // namespace

bool zrWriteCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams, qint64 aCAL_ZRID,
                 const QStringList &aExpected)
{
    return zrUpdate(aConnection, aAssignments, std::move(aParams), aCAL_ZRID, aExpected)->recordCount() == 1;
}

std::optional<QJsonObject> zrUpdateCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams,
                                        qint64 aCAL_ZRID, const QStringList &aExpected)
{
    // The audited write holds the row as the update left it.
    const auto vQuery = zrUpdate(aConnection, aAssignments, std::move(aParams), aCAL_ZRID, aExpected);
    if (vQuery->recordCount() == 0)
        return std::nullopt;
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

QString zrStateText(ZRConnection &aConnection, qint64 aCAL_ZRID)
{
    const ZRResultSet vRows = aConnection.zrRun(
        QStringLiteral(
            "SELECT CAL_STATUS, CAL_RECEIVE_USER, CAL_COMPLETE_USER FROM T_DATE_LIST WHERE CAL_ZRID=:CAL_ZRID"),
        {{QStringLiteral("CAL_ZRID"), aCAL_ZRID}});
    if (vRows.Rows.isEmpty())
        return QStringLiteral("The call no longer exists.");
    const QString vStatus = vRows.Rows.first().at(0).toString().trimmed();
    const auto vBy = [](const QVariant &aUser) {
        const QString vUser = aUser.toString().trimmed();
        return vUser.isEmpty() ? QString() : QStringLiteral(" by ") + vUser;
    };
    if (vStatus == ZRCallStatus::cNew || vStatus == ZRCallStatus::cRecall)
        return QStringLiteral("The call was called again meanwhile.");
    if (vStatus == ZRCallStatus::cReceived)
        return QStringLiteral("The call was taken on a mobile device") + vBy(vRows.Rows.first().at(1)) +
               QLatin1Char('.');
    if (vStatus == ZRCallStatus::cKeyComplete || vStatus == ZRCallStatus::cKeyFinal)
        return QStringLiteral("The call was already completed by a bell key.");
    if (vStatus == ZRCallStatus::cMouseComplete || vStatus == ZRCallStatus::cMouseFinal)
        return QStringLiteral("The call was already completed at a station.");
    if (vStatus == ZRCallStatus::cMobileComplete || vStatus == ZRCallStatus::cMobileFinal)
        return QStringLiteral("The call was already completed on a mobile device") + vBy(vRows.Rows.first().at(2)) +
               QLatin1Char('.');
    return QStringLiteral("The call was changed meanwhile.");
}

QString zrConflictText()
{
    return QStringLiteral("The call was being changed at another station or on a mobile device at the same time. "
                          "Please try again.");
}

QString zrJsonText(const QJsonArray &aRows)
{
    return QString::fromUtf8(QJsonDocument(aRows).toJson(QJsonDocument::Compact));
}

} // namespace ZRCallRows
