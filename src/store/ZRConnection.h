#pragma once

#include "store/ZRConnectionParams.h"
#include "store/ZRField.h"
#include "store/ZRFirebird.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class ZRPreparedStatement;
class ZRQuery;

// Stops the client library's own threads before the program ends; no connection may be used
// afterwards. Ends the process without races between those threads and its exit.
void zrShutdownDatabaseClient();

// One attachment to the station's database with the access layer attached to it.
//
// Statements outside zrStartTransaction run in a transaction of their own that is committed at
// once. zrStartTransaction opens the connection's transaction or, when one is open, joins it:
// nesting is counted per connection and only the outermost zrCommit commits. The audit entries
// of the writes made in between become one line ("yy-mm-dd hh:mm:ss" and their JSON) of ZR_LOG,
// written in that transaction so that no change is ever committed without its audit or the other
// way round, and copied to the text log "LOG_DATA" once committed. The event named there is
// posted in the same transaction, so every station sees it exactly when the change is visible. A connection belongs to
// one thread at a time; each thread opens its own.
//
// Statements are prepared once per connection and kept by their text; the kept ones are freed
// before any CREATE, ALTER, DROP or RECREATE runs (a prepared statement holds its tables) and
// whenever the server reports changed metadata, after which the statement is prepared again.
class ZRConnection
{
public:
    ZRConnection();
    ~ZRConnection();
    ZRConnection(const ZRConnection &) = delete;
    ZRConnection &operator=(const ZRConnection &) = delete;

    // Attaches with the defaults filled in. The objects every installation needs are the
    // schema's: ZRSchema::zrConnected attaches and bootstraps them on a local connection.
    void zrAttach(const ZRConnectionParams &aParams);
    // Creates the database file (UTF8, dialect 3) and stays attached to it.
    void zrCreate(const ZRConnectionParams &aParams);
    // Detaches; an open transaction is rolled back, a lost connection is let go quietly.
    void zrDisconnect();
    bool zrIsConnected() const { return bool(FAttachment); }
    const ZRConnectionParams &zrParams() const { return FParams; }

    bool IsLocalServer() const { return FParams.zrIsLocal(); }
    // The server answers.
    bool IsAlive();
    qint64 NextId(const QString &aGenerator = QStringLiteral("GEN_COMMON4"));
    std::unique_ptr<ZRQuery> NewQuery();

    // ReadOnly: a transaction that only reads starts without a write to the database (a
    // read-write one costs the header page's write, milliseconds on a busy disk). A level that
    // writes, opened inside it, ends it and carries on in a read-write one: the reads after
    // that see a newer state, and everything is committed by the outermost zrCommit.
    enum class ZRAccess { ReadWrite, ReadOnly };
    void zrStartTransaction(ZRAccess aAccess = ZRAccess::ReadWrite);
    void zrCommit(const QString &aEventName = QString());
    // Rolls back every open level and forgets their audit entries.
    void zrRollBack();
    int zrTransactionCount() const { return FTransactionCount; }
    bool zrInTransaction() const { return bool(FTransaction); }

    void RaiseEvent(const QString &aName);
    // RaiseEvent after rows of aTable were written without the audit: this station's own refresh
    // is told which rows (aIds), as after an audited commit, and the delivery of the event reads
    // nothing again here. Inside a transaction the rows go with its commit instead.
    void zrRaiseChanged(const QString &aName, const QString &aTable, const QList<qint64> &aIds);
    // Called after each commit of an explicit transaction that raised events, with their names
    // (each once) and the audit entries of the transaction, when the change is visible to every
    // station. A statement's own transaction raising one (outside zrStartTransaction) is not
    // reported.
    using ZRCommittedEvents = std::function<void(const QStringList &aNames, const QJsonArray &aChanges)>;
    void zrSetCommittedEvents(ZRCommittedEvents aCommitted) { FCommitted = std::move(aCommitted); }

    // Catalogue: the table's columns ("A,B,C"), its columns in order, and its single key column.
    QString TableColumns(const QString &aTable);
    QStringList zrTableFields(const QString &aTable);
    // The table's columns in order with their kinds.
    QList<ZRField> zrTableColumns(const QString &aTable);
    QString zrDBPKField(const QString &aTable);
    // The primary key's columns in key order (none when the table has no primary key).
    QStringList zrKeyFields(const QString &aTable);
    bool zrTableExists(const QString &aTable);

    // Runs one statement with named parameters (":NAME") as it is, in the open transaction or
    // a transaction of its own. Used by ZRQuery and the catalogue reads. The rows it changed
    // (ZRResultSet::Affected) cost a round trip of their own and are asked for only with aAffected.
    ZRResultSet zrRun(const QString &aSQL, const QVariantMap &aParams = QVariantMap(), bool aParamCreate = true,
                      bool aAffected = false);
    // Runs one statement with positional ('?') parameters as it is: an EXECUTE BLOCK whose body
    // names its own variables with ':'.
    ZRResultSet zrRunPositional(const QString &aSQL, const QVariantList &aValues);
    // The server's plan for a statement (prepared, not run), as "PLAN ..." text.
    QString zrPlan(const QString &aSQL);
    // Frees every kept statement (the upgrade does before its definitions).
    void zrFreeStatements();
    int zrKeptStatements() const { return int(FStatements.size()); }
    // What this connection has asked of the server so far, for the benchmarks.
    struct ZRStatistics
    {
        qint64 Prepared = 0;
        qint64 Executed = 0;
        qint64 Transactions = 0;
    };
    const ZRStatistics &zrStatistics() const { return FStatistics; }

    // The audited write's pending entries, drained by the outermost zrCommit.
    void zrAddChange(const QString &aKey, const QJsonValue &aValue);
    // An audited insert of one row whose every value, its key included, the caller knows: its
    // change entry is recorded now, the row itself is written by the commit's own round trip.
    // Outside zrStartTransaction it is committed at once.
    void zrInsertWithCommit(const QString &aTable, const QVariantMap &aValues);
    const QJsonArray &zrPendingChanges() const { return FChanges; }

    Firebird::IAttachment *zrAttachment() const;

private:
    void zrOpen(const ZRConnectionParams &aParams, bool aCreate);
    ZRResultSet zrExecute(const QString &aText, const QVariantList &aValues, bool aAffected);
    // In the open transaction or in one of its own.
    ZRResultSet zrExecuteAnywhere(const QString &aText, const QVariantList &aValues, bool aAffected);
    ZRResultSet zrExecuteIn(Firebird::ITransaction *aTransaction, const QString &aText, const QVariantList &aValues,
                            bool aAffected);
    void zrForgetCatalogue();

    ZRConnectionParams FParams;
    ZRFirebird::ZRFbRef<Firebird::IAttachment> FAttachment;
    ZRFirebird::ZRFbRef<Firebird::ITransaction> FTransaction;
    int FTransactionCount = 0;
    bool FReadOnly = false;
    QJsonArray FChanges;
    QStringList FRaised; // the events of the open transaction
    struct ZRPendingInsert
    {
        QString Table;
        QStringList Columns;
        QVariantList Values;
        int Depth; // the level that asked for it
    };
    // Written by the outermost commit, or by the commit of a level around the one that asked.
    QList<ZRPendingInsert> FInserts;
    QStringList FUnposted; // events of inner levels, posted by the outermost commit
    void zrWriteBlock(const QList<ZRPendingInsert> &aInserts, const QString &aLine, const QStringList &aEvents);
    ZRCommittedEvents FCommitted;
    // Key columns and columns by table: read on every audited write, changed only by DDL.
    QHash<QString, QStringList> FKeyFields;
    QHash<QString, QList<ZRField>> FTableColumns;
    // Prepared statements by their text ('?' form).
    QHash<QString, std::shared_ptr<ZRPreparedStatement>> FStatements;
    ZRStatistics FStatistics;
};

// One level of a connection's transaction for one scope: started when made, committed by
// zrCommit, and rolled back (every level, as zrRollBack does) when the scope is left without it,
// which is when an exception passes through.
//
//   ZRTransaction vTransaction(vConnection);
//   ... writes ...
//   vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
class ZRTransaction
{
public:
    explicit ZRTransaction(ZRConnection &aConnection);
    ~ZRTransaction();
    ZRTransaction(const ZRTransaction &) = delete;
    ZRTransaction &operator=(const ZRTransaction &) = delete;

    void zrCommit(const QString &aEventName = QString());

private:
    ZRConnection &FConnection;
    bool FOpen = true;
};
