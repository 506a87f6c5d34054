#pragma once

#include "store/ZRField.h"

#include <QString>
#include <QVariant>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

// Prepares and runs one statement with positional ('?') parameters in aTransaction, fetching
// every row it returns. Values are bound as they are (QString, qint64, double, bool, QByteArray,
// date and time types, null) and converted by the server to the parameter's type; a QByteArray or
// QString given for a blob parameter is written as that blob.
ZRResultSet zrRunStatement(Firebird::IAttachment *aAttachment, Firebird::ITransaction *aTransaction,
                           const QString &aSQL, const QVariantList &aValues);
