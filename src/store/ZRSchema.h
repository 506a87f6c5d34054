#pragma once

#include "store/ZRConnectionParams.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class ZRConnection;

// The one place that holds the database's objects: tables in their current form, keys,
// generators, the event procedure and the default rows, with the bootstrap every local connection
// runs and the creation of a new database.
namespace ZRSchema {

struct ZRGenerator
{
    QString Name;
    qint64 FirstValue;
};

struct ZRTable
{
    QString Name;
    QString Create; // CREATE TABLE with every column, without keys
};

struct ZRKey
{
    QString Name;
    QString Table;
    bool Primary;
    QString Add; // ALTER TABLE ... ADD CONSTRAINT ...
};

// Indexes for the views' queries over years of calls; they change no column.
struct ZRIndex
{
    QString Name;
    QString Table;
    QString Create;
};

struct ZRTrigger
{
    QString Name;
    QString Create; // CREATE OR ALTER TRIGGER
};

// The seconds from a call to its completion as the statistics count them, from the two time
// texts: 0 without a completion time, or when either text is no time ("yy-mm-dd hh:mm:ss" of a
// real day; the year after "20").
QString zrDealingSecondsExpression(const QString &aCallTime, const QString &aCompleteTime);
// Keeps T_DATE_LIST.CAL_DEALING_SECONDS on every insert and update, whichever station writes: the
// statistics read the stored seconds instead of working them out of the texts of every call.
const ZRTrigger &zrDealingSecondsTrigger();
// A column the database works out of a row's other columns (CAL_DEALING_SECONDS). Row images
// leave it out: the audit, the REST and cloud payloads and the views carry the call's columns as
// their receivers know them.
bool zrIsDerivedColumn(const QString &aColumn);

// The waiting mark of a queue row as one value an index can hold: 'O' for a delivered row ("o"
// or "O"), 'X' for any other. The poll for waiting rows is an equality on this expression.
QString zrQueueWaitingExpression(const QString &aPostedColumn);

// The type of ZR_CONFIG.CNF_INSTALLATION as created and as the upgrade adds it.
QString zrInstallationColumnType();
// Row 0 of ZR_HOST: no station holds the lease.
QString zrHostRowInsert();
// The id of this database's installation (ZR_CONFIG.CNF_INSTALLATION), made once on its first
// start: it tells apart the idempotency keys of installations whose queue numbers are alike, and
// it travels with the database (a backup put back, another machine taking over) so that a row sent
// again keeps its key.
QString zrInstallationId(ZRConnection &aConnection);

// In the order they are created.
const QList<ZRGenerator> &zrGenerators();
const QList<ZRTable> &zrTables();
const QList<ZRKey> &zrKeys();
const QList<ZRIndex> &zrIndexes();
const ZRTable &zrTable(const QString &aName);
const ZRKey &zrKey(const QString &aName);
// Keys " 1" .. "24" with their default aliases.
const QList<std::pair<QString, QString>> &zrDefaultAliases();
QString zrEventProcedureName();
QString zrEventProcedureBody();

// Catalogue tests, user objects only.
bool zrGeneratorExists(ZRConnection &aConnection, const QString &aName);
bool zrConstraintExists(ZRConnection &aConnection, const QString &aName, bool aPrimary);
bool zrIndexExists(ZRConnection &aConnection, const QString &aName);
bool zrTriggerExists(ZRConnection &aConnection, const QString &aName);

// Generators, the event procedure, ZR_CONFIG and ZR_LOG with their keys, and the ZR_CONFIG row,
// each only when missing. Run by every local connect.
void zrBootstrap(ZRConnection &aConnection);
// Attaches aConnection with the defaults filled in and, on a local connection, bootstraps.
void zrConnected(ZRConnection &aConnection, const ZRConnectionParams &aParams);

// Creates the database file of aParams (UTF8, dialect 3) with every table, key, index, generator,
// the procedure and the default rows. Answers what it created, one line per object.
QStringList zrCreateDatabase(const ZRConnectionParams &aParams);

// For the hosting station: creates the database when its file does not exist yet. Answers what
// it created (nothing when the file was there or the connection is not local).
QStringList zrCreateMissingDatabase(const ZRConnectionParams &aParams);

// The explicit form for an operator: refuses a database that exists or a server that is not
// this machine's, else creates it like zrCreateDatabase.
QStringList zrCreateStationDatabase(const ZRConnectionParams &aParams);

} // namespace ZRSchema
