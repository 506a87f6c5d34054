#include "engine/calls/ZRCallNotes.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "engine/calls/ZRCallRows.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRConflictRetry.h"
#include "store/ZRConnection.h"

namespace ZRCallNotes {

bool zrWriteCallColumn(ZRConnection &aConnection, qint64 aCAL_ZRID, const QString &aColumn, const QString &aValue,
                       const QString &aShownStatus)
{
    static const QStringList cColumns{
        QStringLiteral("CAL_COMPLETE_MEMO"),      QStringLiteral("CAL_CALVETRA_SECTION01"),
        QStringLiteral("CAL_CALVETRA_SECTION02"), QStringLiteral("CAL_CALVETRA_SECTION03"),
        QStringLiteral("CAL_CALVETRA_SECTION04"), QStringLiteral("CAL_CALVETRA_SECTION05")};
    // Only these names reach the statement's text.
    if (!cColumns.contains(aColumn))
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("ZRCallNotes.zrWriteCallColumn: ") + aColumn);
    QString vRefusal;
    const bool vWritten = zrRetryOnConflict(aConnection, ZRCallRows::zrConflictText(), [&] {
        ZRTransaction vTransaction(aConnection);
        const bool vDone = ZRCallRows::zrWriteCall(aConnection, {aColumn + QStringLiteral("=:VALUE")},
                                                   {{QStringLiteral("VALUE"), aValue}}, aCAL_ZRID,
                                                   ZRCallStatus::zrPhaseOf(aShownStatus));
        vRefusal = vDone ? QString() : ZRCallRows::zrStateText(aConnection, aCAL_ZRID);
        vTransaction.zrCommit();
        return vDone;
    });
    if (!vWritten) {
        const QString vWhat = aColumn == cColumns.first() ? QStringLiteral("memo") : QStringLiteral("section");
        ZRNotifier::zrInstance().zrShowMessage(QString(),
                                               QStringLiteral("The %1 was not saved. ").arg(vWhat) + vRefusal);
    }
    return vWritten;
}

} // namespace ZRCallNotes
