#pragma once

#include <QString>

class ZRDataSet;
struct ZRLearnedBell;

// Rows of the bells data set (T_BELL columns) as the learning and the import make them.
namespace ZRBellRows {

// The row with this chip and key code ("BEL_CHIP;BEL_KEY16;"), -1 when there is none.
int zrFind(const ZRDataSet &aBells, const QString &aBEL_CHIP, const QString &aBEL_KEY16);

// Appends a row with aBEL_ZRID whose columns hold what T_BELL requires of a new bell (empty
// texts, zero numbers, map 0), so it can be saved whatever its maker leaves out.
int zrAppend(ZRDataSet &aBells, qint64 aBEL_ZRID);

// Appends a learned bell; what the learning leaves null is stored as an empty text.
int zrAppendLearned(ZRDataSet &aBells, const ZRLearnedBell &aBell);

} // namespace ZRBellRows
