#pragma once

#include <QString>

class ZRQuery;

// The audited write behind ZRQuery::zrExecSQL: classifies the statement by its blank-padded text,
// runs it with its parameters in the connection's transaction, and records one change entry per
// row it inserted, modified or deleted. Before and after images are read with the statement's own
// condition and parameters; the after image of an update is read by the keys of the rows found
// before, so an update of the very column its condition tests is still audited.
class ZRAuditedWrite
{
public:
    explicit ZRAuditedWrite(ZRQuery &aQuery);
    void zrRun();

private:
    QString zrWord(const QString &aAfter, const QString &aBefore = QString()) const;
    QString zrCondition(qsizetype aFrom) const;
    void zrInsert();
    void zrUpdate();
    void zrDelete();
    QString zrInsertTable() const;

    ZRQuery &FQuery;
    QString FSQL;     // padded
    QString FKeyword; // the padded text upper-cased, same positions
};
