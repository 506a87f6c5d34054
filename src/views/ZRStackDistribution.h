#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ZRCallList;

// What one block of the stack view shows of the calls on screen: one call, or in chip-group mode
// every call of one chip; no call (CAL_ZRID -1, no call time) empties the block.
struct ZRBlockCall
{
    qint64 CAL_ZRID = -1;
    QString BellChip;
    QString CallTime;
    QString CancelTime;
    QString Status;
    QString Display1;
    QString Display2;
    QString ReceiveUser;
    QString BellColorCall;
    // Chip-group mode: every call of the chip, the first one leading; empty in single mode.
    QStringList CAL_ZRIDs;
    QStringList CAL_Statuses;
    QStringList CAL_CallTimes;
    QStringList CAL_CancelTimes;

    bool operator==(const ZRBlockCall &) const = default;
};

// Lays the calls, in the on-screen statement's order, into aBlockCount blocks: one call per
// block, or in chip-group mode one block per chip whose Display1 lists every call of it on its
// own line. The walk stops when every block holds a call; later calls are not shown.
QList<ZRBlockCall> zrDistributeCalls(const ZRCallList &aCalls, int aBlockCount, bool aUseChipGroup);
