#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class ZRConnection;

// The writes of call rows that answer with the row as it now stands: the one place that builds
// them and their row images (the JSON objects the post queues carry). Every write names the
// statuses it expects the call to be in, so a call that another station or device changed
// meanwhile is left as that one left it.
namespace ZRCallRows {

// "UPDATE T_DATE_LIST SET <aAssignments> WHERE CAL_ZRID=:CAL_ZRID AND CAL_STATUS IN (<aExpected>)"
// through the audited write, answering the row image of every column; std::nullopt when the
// call does not exist or is in none of the expected statuses. Raises "Record Count: " + the
// statement when the id is not unique.
std::optional<QJsonObject> zrUpdateCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams,
                                        qint64 aCAL_ZRID, const QStringList &aExpected);
// The same update without reading the row back; true when the call was written.
bool zrWriteCall(ZRConnection &aConnection, const QStringList &aAssignments, QVariantMap aParams, qint64 aCAL_ZRID,
                 const QStringList &aExpected);
// The row image of every column of one call; std::nullopt when there is no such call.
std::optional<QJsonObject> zrReadCall(ZRConnection &aConnection, qint64 aCAL_ZRID);

// Why a call was not in the state a write expected, in a person's words ("The call was already
// completed on a mobile device by Kim."), read from the call as it now stands.
QString zrStateText(ZRConnection &aConnection, qint64 aCAL_ZRID);
// What a person is told when a call row met another write on it twice in a row.
QString zrConflictText();

// The JSON text of an array of row images, as the queues store it: always valid JSON.
QString zrJsonText(const QJsonArray &aRows);

} // namespace ZRCallRows
