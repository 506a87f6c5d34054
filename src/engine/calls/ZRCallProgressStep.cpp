#include "engine/calls/ZRCallProgressStep.h"

#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallStatus.h"

namespace {

using ZRCallStatus::zrIsNewOrRecall;
using ZRCallStatus::zrIsOpen;

void planDealing(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings,
                 ZRCallPlan &aPlan)
{
    const QString vCallingType = aSettings.GS_CallingType.toLower();
    if (vCallingType == QLatin1String("normal")) {
        if (zrIsNewOrRecall(aCall.CAL_STATUS))
            aPlan.Complete = aCall.CAL_ZRID;
    } else if (vCallingType == QLatin1String("cancel")) {
        if (aSettings.GS_VisibleBellManager == QLatin1String("1") &&
            ZRTimeText::zrSecondsBetween(ZRTimeText::zrToDateTime(aCall.CAL_CALL_TIME), aTickNow) ==
                aSettings.GI_SecondsCountDown_RemindCallTime)
            aPlan.Remind = aCall.CAL_ZRID;
        if (aSettings.GB_WarningSound && zrIsNewOrRecall(aCall.CAL_STATUS))
            aPlan.Tick.Warning = true;
    } else {
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("MonitoringType") + QStringLiteral(": ") +
                          aSettings.GS_CallingType);
    }
}

void planDelay(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings, ZRCallPlan &aPlan)
{
    const QString vFinal = ZRCallStatus::zrFinalOf(aCall.CAL_STATUS);
    if (vFinal.isEmpty() || ZRTimeText::zrSecondsBetween(ZRTimeText::zrToDateTime(aCall.CAL_COMPLETE_TIME), aTickNow) <
                                aSettings.GI_SecondsCountDown_CancelDelay)
        return;
    aPlan.Finals.append({aCall.CAL_ZRID, vFinal});
}

} // namespace

ZRCallTick zrCallTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings)
{
    const qint64 vSeconds = zrIsOpen(aCall.CAL_STATUS)
                                ? ZRTimeText::zrSecondsBetween(ZRTimeText::zrToDateTime(aCall.CAL_CALL_TIME), aTickNow)
                                : ZRTimeText::zrSecondsBetween(aCall.CAL_CALL_TIME, aCall.CAL_COMPLETE_TIME);
    const qint64 vMaximum = qMax(0, aSettings.GI_SecondsCountDown_DealingTime);
    ZRCallTick vTick;
    vTick.PassTime = ZRTimeText::zrElapsedText(vSeconds);
    vTick.BarPosition = qBound<qint64>(0, vSeconds, vMaximum);
    vTick.DealingReached = vTick.BarPosition >= vMaximum;
    return vTick;
}

ZRCallPlan zrPlanBlock(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings)
{
    ZRCallPlan vPlan;
    vPlan.Tick = zrCallTimeStep(aCall, aTickNow, aSettings);
    if (vPlan.Tick.DealingReached)
        planDealing(aCall, aTickNow, aSettings, vPlan);
    planDelay(aCall, aTickNow, aSettings, vPlan);
    return vPlan;
}

ZRCallPlan zrPlanChipGroup(const QList<ZRCallState> &aCalls, const QDateTime &aTickNow, const ZRCallSettings &aSettings)
{
    ZRCallPlan vPlan;
    if (aCalls.isEmpty())
        return vPlan;
    vPlan.Tick = zrCallTimeStep(aCalls.first(), aTickNow, aSettings);
    if (vPlan.Tick.DealingReached)
        planDealing(aCalls.first(), aTickNow, aSettings, vPlan);
    for (const ZRCallState &vCall : aCalls)
        planDelay(vCall, aTickNow, aSettings, vPlan);
    return vPlan;
}

ZRCallPlan zrPlanIcon(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings)
{
    ZRCallPlan vPlan;
    vPlan.Tick = zrCallTimeStep(aCall, aTickNow, aSettings);
    if (!zrIsOpen(aCall.CAL_STATUS))
        planDelay(aCall, aTickNow, aSettings, vPlan);
    else if (vPlan.Tick.DealingReached)
        planDealing(aCall, aTickNow, aSettings, vPlan);
    return vPlan;
}
