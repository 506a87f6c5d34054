#pragma once

#include "store/ZRField.h"
#include "store/ZRFirebird.h"

#include <QString>
#include <QVariant>

#include <memory>

// One statement with positional ('?') parameters, prepared once on an attachment and run any
// number of times in any of its transactions, fetching every row it returns. Values are bound as
// they are (QString, qint64, double, bool, QByteArray, date and time types, null) and converted
// by the server to the parameter's type; a QByteArray or QString given for a blob parameter is
// sent as a VARCHAR the server stores into the blob, or written as a blob of its own when it is
// longer than a VARCHAR holds. The rows a statement changed are asked for only with aAffected.
class ZRPreparedStatement
{
public:
    ZRPreparedStatement(Firebird::IAttachment *aAttachment, Firebird::ITransaction *aTransaction, const QString &aSQL);
    ~ZRPreparedStatement();
    ZRPreparedStatement(const ZRPreparedStatement &) = delete;
    ZRPreparedStatement &operator=(const ZRPreparedStatement &) = delete;

    ZRResultSet zrRun(Firebird::IAttachment *aAttachment, Firebird::ITransaction *aTransaction,
                      const QVariantList &aValues, bool aAffected = false);
    // CREATE, ALTER, DROP and the like: run once, never kept.
    bool zrIsDefinition() const;

private:
    class ZROutput;

    ZRFirebird::ZRFbRef<Firebird::IStatement> FStatement;
    ZRFirebird::ZRFbRef<Firebird::IMessageMetadata> FInput;
    std::unique_ptr<ZROutput> FOutput;
    unsigned FType = 0;
};

// Prepares, runs and frees one statement.
ZRResultSet zrRunStatement(Firebird::IAttachment *aAttachment, Firebird::ITransaction *aTransaction,
                           const QString &aSQL, const QVariantList &aValues, bool aAffected = false);
