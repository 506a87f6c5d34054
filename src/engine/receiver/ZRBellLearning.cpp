#include "engine/receiver/ZRBellLearning.h"

#include "common/ZRException.h"
#include "engine/BellKeys.h"

ZRLearnedBell zrLearnedBellRow(const ZRLearningFrame &aFrame, const ZRStringList &aKeyList)
{
    ZRLearnedBell vBell;
    vBell.BEL_CHIP = aFrame.BellChip;
    vBell.BEL_RECEIVE = aFrame.Receive;
    vBell.BEL_KEY16 = aFrame.BellKey16;
    vBell.BEL_KEY = GetZRKey(aKeyList, aFrame.BellKey16);
    vBell.BEL_SEND = QStringLiteral("X");
    vBell.BEL_GROUP = aFrame.BellChip;
    const ZRLearnedKey vKey = func_GetLearnedKey(aFrame.BellKey16, vBell.BEL_KEY);
    vBell.BEL_TYPE = vKey.BEL_TYPE;
    vBell.BEL_TYPESTR = vKey.BEL_TYPESTR;
    vBell.BEL_PAIRCODE = vKey.BEL_PAIRCODE;
    vBell.BEL_SOUND = vKey.BEL_SOUND;
    vBell.BEL_MAIN_DISPLAY = aFrame.Display;
    vBell.BEL_PC_DISPLAY1 = aFrame.Display;
    vBell.BEL_COLOR = QStringLiteral("clRed");
    return vBell;
}

void zrLearnBell(const ZRLearningFrame &aFrame, const ZRStringList &aKeyList, ZRLearningTarget *aTarget)
{
    if (!aTarget || !aTarget->zrIsLearning())
        throw ZRError(QStringLiteral("not Assigned(f_Bell) or not f_Bell.Visible?!?!"));
    if (!aFrame.zrCarriesBell() || aTarget->zrHasBell(aFrame.BellChip, aFrame.BellKey16))
        return;
    ZRLearnedBell vBell = zrLearnedBellRow(aFrame, aKeyList);
    vBell.BEL_ZRID = aTarget->zrNextBellId();
    aTarget->zrAppendBell(vBell);
}
