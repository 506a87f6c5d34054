#pragma once

#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"

#include <QString>

// Runs aWork, which writes in a transaction it opens and commits on aConnection. When the server
// refuses a write because another station or device changed the same row at the same time, the
// work is rolled back and run once more in a fresh transaction, which reads the row as the other
// left it and so decides again. Inside an open transaction nothing is retried here: only the
// outermost level can start afresh, and the conflict goes up to it. A second conflict raises
// ZRDatabaseError with aText (the person's words, never the server's).
//
//   zrRetryOnConflict(vConnection, QStringLiteral("The call was changed elsewhere"), [&] {
//       ZRTransaction vTransaction(vConnection);
//       ... read the row, write what its state asks for ...
//       vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
//   });
template <typename TWork> auto zrRetryOnConflict(ZRConnection &aConnection, const QString &aText, TWork &&aWork)
{
    if (aConnection.zrInTransaction() || aConnection.zrTransactionCount() > 0)
        return aWork();
    try {
        return aWork();
    } catch (const ZRDatabaseError &vError) {
        if (!vError.zrIsUpdateConflict())
            throw;
    }
    try {
        return aWork();
    } catch (const ZRDatabaseError &vError) {
        if (!vError.zrIsUpdateConflict())
            throw;
        throw ZRDatabaseError(ZRException(aText).message(), vError.zrCode());
    }
}
