#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class ZRConnection;

// The writes of call rows that answer with the row as it now stands: the one place that builds
// them and their row images (the JSON objects the post queues carry).
namespace ZRCallRows {

// "UPDATE T_DATE_LIST SET <aAssignments> WHERE CAL_ZRID=:CAL_ZRID" through the audited write,
// answering the row image of every column; std::nullopt when the call does not exist. Raises
// "Record Count: " + the statement when the id is not unique.
std::optional<QJsonObject> zrUpdateCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams,
                                        qint64 aCAL_ZRID);
// The same update without reading the row back.
void zrWriteCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams, qint64 aCAL_ZRID);
// The row image of every column of one call; std::nullopt when there is no such call.
std::optional<QJsonObject> zrReadCall(ZRConnection &aConnection, qint64 aCAL_ZRID);

// The JSON text of an array of row images, as the queues store it: always valid JSON.
QString zrJsonText(const QJsonArray &aRows);

} // namespace ZRCallRows
