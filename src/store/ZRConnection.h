#pragma once

#include "store/ZRConnectionParams.h"
#include "store/ZRField.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

class ZRQuery;

// Stops the client library's own threads before the program ends; no connection may be used
// afterwards. Ends the process without races between those threads and its exit.
void zrShutdownDatabaseClient();

// One attachment to the station's database with the access layer attached to it.
//
// Statements outside zrStartTransaction run in a transaction of their own that is committed at
// once. zrStartTransaction opens the connection's transaction or, when one is open, joins it:
// nesting is counted per connection and only the outermost zrCommit commits. The audit entries
// of the writes made in between are written to "LOG_DATA" by that commit, and the event named
// there is posted in the same transaction, so every station sees it exactly when the change is
// visible. A connection belongs to one thread at a time; each thread opens its own.
class ZRConnection
{
public:
    ZRConnection();
    ~ZRConnection();
    ZRConnection(const ZRConnection &) = delete;
    ZRConnection &operator=(const ZRConnection &) = delete;

    // Attaches with the defaults filled in and, on a local connection, bootstraps the objects every
    // installation needs.
    void zrConnected(const ZRConnectionParams &aParams);
    // Attaches only.
    void zrAttach(const ZRConnectionParams &aParams);
    // Creates the database file (UTF8, dialect 3) and stays attached to it.
    void zrCreate(const ZRConnectionParams &aParams);
    // Detaches; an open transaction is rolled back, a lost connection is let go quietly.
    void zrDisconnect();
    bool zrIsConnected() const { return FAttachment != nullptr; }
    const ZRConnectionParams &zrParams() const { return FParams; }

    bool IsLocalServer() const { return FParams.zrIsLocal(); }
    // The server answers.
    bool IsAlive();
    qint64 NextId(const QString &aGenerator = QStringLiteral("GEN_COMMON4"));
    std::unique_ptr<ZRQuery> NewQuery();

    void zrStartTransaction();
    void zrCommit(const QString &aEventName = QString());
    // Rolls back every open level and forgets their audit entries.
    void zrRollBack();
    int zrTransactionCount() const { return FTransactionCount; }
    bool zrInTransaction() const { return FTransaction != nullptr; }

    void RaiseEvent(const QString &aName);

    // Catalogue: the table's columns ("A,B,C"), its columns in order, and its single key column.
    QString TableColumns(const QString &aTable);
    QStringList zrTableFields(const QString &aTable);
    QString zrDBPKField(const QString &aTable);
    // The primary key's columns in key order (none when the table has no primary key).
    QStringList zrKeyFields(const QString &aTable);
    bool zrTableExists(const QString &aTable);

    // Runs one statement with named parameters (":NAME") as it is, in the open transaction or
    // a transaction of its own. Used by ZRQuery and the catalogue reads.
    ZRResultSet zrRun(const QString &aSQL, const QVariantMap &aParams = QVariantMap(), bool aParamCreate = true);

    // The audited write's pending entries, drained by the outermost zrCommit.
    void zrAddChange(const QString &aKey, const QJsonValue &aValue);
    const QJsonArray &zrPendingChanges() const { return FChanges; }

    Firebird::IAttachment *zrAttachment() const;

private:
    void zrOpen(const ZRConnectionParams &aParams, bool aCreate);
    void zrBeginTransaction(bool aExplicit);

    ZRConnectionParams FParams;
    Firebird::IAttachment *FAttachment = nullptr;
    Firebird::ITransaction *FTransaction = nullptr;
    int FTransactionCount = 0;
    QJsonArray FChanges;
    // Key columns by table: read on every audited write, changed only by DDL.
    QHash<QString, QStringList> FKeyFields;
};
