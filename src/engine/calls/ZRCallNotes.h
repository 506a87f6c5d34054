#pragma once

#include <QString>

class ZRConnection;

// What a person writes into a call of the log: the completion memo and the five section columns.
namespace ZRCallNotes {

// Writes aValue into aColumn (CAL_COMPLETE_MEMO or CAL_CALVETRA_SECTION01 to 05, anything else
// raises) of the call while it is still in the phase of aShownStatus, the status the person saw:
// open, or the same completion. A call that another station or device completed, took or
// deleted meanwhile keeps what that one wrote, and the person is told why in a message.
// Answers whether the value was written.
bool zrWriteCallColumn(ZRConnection &aConnection, qint64 aCAL_ZRID, const QString &aColumn, const QString &aValue,
                       const QString &aShownStatus);

} // namespace ZRCallNotes
