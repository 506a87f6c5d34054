#pragma once

#include "store/ZRConnectionParams.h"

// Builds a database in the first-generation layout that the schema upgrade brings over: T_BELL
// and T_DATE_LIST with the old column names (DAT_* with a four-digit-year DAT_DATETIME,
// BEL_INDEX, BEL_ID, BEL_CALLCOLOR, BEL_CALLSOUND, BEL_EXKEY, BEL_EXKEY16, BEL_MANAGER,
// CAL_COMPLETE_BELL_KEY16), no other table, NOT NULL old key columns, NULLs in old columns, and
// a handful of bells and calls.
namespace ZRFirstGeneration {

enum class ZRShape {
    // The oldest layout: the chip only in BEL_ID, the call's bell in DAT_BELL_CHIP_ID and
    // DAT_BELL_KEY_CODE.
    fgOldest,
    // As last shipped: BEL_CHIP beside BEL_ID with the unique key BEL_UK_CHIP_KEY16, the call's
    // bell already in CAL_BELL_CHIP and CAL_BELL_KEY16 under the foreign key CAL_FK_CHIP_KEY16,
    // and a T_CLOUDPOST whose CDP_ACTION is still VARCHAR(13).
    fgLastShipped,
    // The oldest layout with DAT_ACTION_TIME a CHAR(17) holding the whole time text
    // ("yy-mm-dd hh:mm:ss"), not a time of day: the cancel time's, or the call's while none.
    fgWholeActionTime,
};

// Creates the database file of aParams (which must not exist) in that layout.
void zrBuild(const ZRConnectionParams &aParams, ZRShape aShape = ZRShape::fgOldest);

} // namespace ZRFirstGeneration
