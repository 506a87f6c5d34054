#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class ZRConnection;

// Deletes calls from the history: one transaction on the connection, every row audited, the
// calls' change event with the commit, so every view drops them at once. A caller's open
// transaction takes them in (the event goes with its commit).
//
//   ZRCallDeletion::zrDeleteCalls(fdc_Common(), {vCAL_ZRID});
//   ZRCallDeletion::zrDeleteWhere(vConnection, "CAL_STATUS = :STATUS", {{"STATUS", "0"}});
namespace ZRCallDeletion {

// The calls with these ids, a few hundred to a statement.
void zrDeleteCalls(ZRConnection &aConnection, const QList<qint64> &aIds);

// Every call that meets aCondition, in one statement: a condition on T_DATE_LIST's own columns
// (not qualified by a table name; subqueries may name other tables) with named parameters
// bound from aParams. An empty condition deletes nothing.
void zrDeleteWhere(ZRConnection &aConnection, const QString &aCondition, const QVariantMap &aParams);

} // namespace ZRCallDeletion
