#pragma once

#include "store/ZRField.h"

#include <QHash>
#include <QString>

class ZRConnection;
class ZRQuery;

// The audited write behind ZRQuery::zrExecSQL: classifies the statement by its blank-padded text,
// runs it with its parameters in the connection's transaction, and records one change entry per
// row it inserted, modified or deleted. Before images are read with the statement's own condition
// and parameters. An insert returns its row with RETURNING; an update of one row returns it the
// same way, one of several rows is read again by the keys found before, so an update of the very
// column its condition tests is still audited. The query then holds the rows as they stand after
// an insert or update.
class ZRAuditedWrite
{
public:
    explicit ZRAuditedWrite(ZRQuery &aQuery);
    void zrRun();

    // The change entries of rows a statement of its own wrote (aAfter: every column of the table,
    // as RETURNING gives them; aBefore: the same columns before an update), recorded exactly as
    // the audited write records its own.
    static void zrRecordInserted(ZRConnection &aConnection, const QString &aTable, const ZRResultSet &aAfter);
    static void zrRecordModified(ZRConnection &aConnection, const QString &aTable, const ZRResultSet &aBefore,
                                 const ZRResultSet &aAfter);

private:
    QString zrWord(const QString &aAfter, const QString &aBefore = QString()) const;
    QString zrCondition(qsizetype aFrom) const;
    void zrInsert();
    void zrUpdate();
    void zrDelete();
    QString zrInsertTable() const;
    QHash<QString, QString> zrInsertParams() const;

    ZRQuery &FQuery;
    QString FSQL;     // padded
    QString FKeyword; // the padded text upper-cased, same positions
};
