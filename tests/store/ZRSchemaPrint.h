#pragma once

#include <QString>
#include <QStringList>

class ZRConnection;

// A database's schema and rows as sorted text lines, so two databases compare with one QCOMPARE.
namespace ZRSchemaPrint {

// Every row aSQL reads, its values joined by "|"; NULL shows as <null>.
QStringList zrLines(ZRConnection &aConnection, const QString &aSQL);

// One line per column of every user table (type, sub-type, length, scale, character set,
// nullability), per constraint with its columns and the key it refers to, and per index with
// its columns. Columns retired under UNUSE_ names are left out; zrRetiredColumns lists them.
QStringList zrSchema(ZRConnection &aConnection);

// "TABLE.COLUMN|nullable" (or "|not null") for every UNUSE_ column.
QStringList zrRetiredColumns(ZRConnection &aConnection);

// Every row of aTable, one line each, ordered by aOrder; NULL shows as <null>.
QStringList zrRows(ZRConnection &aConnection, const QString &aTable, const QString &aOrder);

// The table formats and generator values: what any DDL or identifier draw changes.
QStringList zrVersions(ZRConnection &aConnection);

} // namespace ZRSchemaPrint
