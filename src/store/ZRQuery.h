#pragma once

#include "store/ZRField.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class ZRConnection;

// A statement with named parameters (":NAME") on a connection, and the rows it read, all
// fetched, with a current record. Created by ZRConnection::NewQuery; the caller owns it.
class ZRQuery
{
public:
    explicit ZRQuery(ZRConnection &aConnection);

    ZRConnection &connection() const { return FConnection; }

    void setSQL(const QString &aSQL);
    const QString &sql() const { return FSQL; }
    // Names are matched without regard to case.
    void setParam(const QString &aName, const QVariant &aValue);
    QVariant param(const QString &aName) const;
    const QVariantMap &params() const { return FParams; }
    void clearParams() { FParams.clear(); }
    // Off for statements whose text holds ':' of its own (procedure bodies).
    void setParamCreate(bool aParamCreate) { FParamCreate = aParamCreate; }

    // Runs the statement and keeps every row it returns.
    void open();
    void close();
    void Reopen();
    bool active() const { return FActive; }
    // Runs a statement without auditing; the rows it changed.
    qint64 execSQL();
    // Runs a data-changing statement and records what it changed (see ZRAuditedWrite).
    ZRQuery &zrExecSQL();

    const QList<ZRField> &fields() const { return FResult.Fields; }
    int fieldIndex(const QString &aName) const { return FResult.zrFieldIndex(aName); }
    const QList<ZRRecord> &records() const { return FResult.Rows; }
    int recordCount() const { return int(FResult.Rows.size()); }
    QVariant value(int aRow, const QString &aField) const;

    // The current record: moved by first, next and locate; eof past the last one.
    int recNo() const { return FRecNo; }
    void first() { FRecNo = 0; }
    void next() { ++FRecNo; }
    bool eof() const { return FRecNo >= recordCount(); }
    bool locate(const QString &aField, const QVariant &aValue);
    QVariant fieldByName(const QString &aField) const;

    // The table edits of this query go to: the first table after FROM unless set.
    QString updateTable() const;
    void setUpdateTable(const QString &aTable) { FUpdateTable = aTable; }
    // The update table's columns from the catalogue, and its first key column.
    QStringList zrDBFieldsList() const;
    QString zrDBPkFieldsList() const;

    void zrSetResult(ZRResultSet aResult);

private:
    ZRConnection &FConnection;
    QString FSQL;
    QVariantMap FParams;
    bool FParamCreate = true;
    bool FActive = false;
    ZRResultSet FResult;
    int FRecNo = 0;
    QString FUpdateTable;
};
