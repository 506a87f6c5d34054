#include "views/ZRStackDistribution.h"

#include "engine/calls/ZRCallView.h"

#include <algorithm>

namespace {

// The display texts as stored: a blank at the start of Display2 is what keeps the two apart
// when chip-group mode joins them.
ZRBlockCall zrFillOf(const ZRCallList &aCalls, int aRow)
{
    const ZRCallRow &vCall = aCalls.zrCall(aRow);
    ZRBlockCall vFill;
    vFill.CAL_ZRID = vCall.CAL_ZRID;
    vFill.BellChip = vCall.CAL_BELL_CHIP;
    vFill.CallTime = vCall.CAL_CALL_TIME;
    vFill.CancelTime = vCall.CAL_COMPLETE_TIME;
    vFill.Status = vCall.CAL_STATUS;
    vFill.Display1 = aCalls.zrValue(aRow, QStringLiteral("CAL_DISPLAY1")).toString();
    vFill.Display2 = aCalls.zrValue(aRow, QStringLiteral("CAL_DISPLAY2")).toString();
    vFill.ReceiveUser = vCall.CAL_RECEIVE_USER;
    vFill.BellColorCall = vCall.BEL_COLOR;
    return vFill;
}

void zrAddToGroup(ZRBlockCall &aFill, const ZRBlockCall &aCall)
{
    aFill.CAL_ZRIDs << QString::number(aCall.CAL_ZRID);
    aFill.CAL_Statuses << aCall.Status;
    aFill.CAL_CallTimes << aCall.CallTime;
    aFill.CAL_CancelTimes << aCall.CancelTime;
}

} // namespace

QList<ZRBlockCall> zrDistributeCalls(const ZRCallList &aCalls, int aBlockCount, bool aUseChipGroup)
{
    QList<ZRBlockCall> vFills;
    // The walk ends once every block holds a call, in chip-group mode too.
    for (int vRow = 0; vRow < aCalls.zrCount() && vFills.size() < aBlockCount; ++vRow) {
        ZRBlockCall vCall = zrFillOf(aCalls, vRow);
        if (!aUseChipGroup) {
            vFills << vCall;
            continue;
        }
        auto vGroup = std::find_if(vFills.begin(), vFills.end(),
                                   [&vCall](const ZRBlockCall &aFill) { return aFill.BellChip == vCall.BellChip; });
        if (vGroup != vFills.end()) {
            if (!vGroup->CAL_ZRIDs.contains(QString::number(vCall.CAL_ZRID))) {
                zrAddToGroup(*vGroup, vCall);
                vGroup->Display1 += QLatin1Char('\r') + vCall.Display1 + vCall.Display2;
            }
            continue;
        }
        zrAddToGroup(vCall, vCall);
        vCall.Display1 += vCall.Display2;
        vCall.Display2.clear();
        vFills << vCall;
    }
    return vFills;
}
