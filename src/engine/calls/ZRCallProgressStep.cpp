#include "engine/calls/ZRCallProgressStep.h"

#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallStatus.h"

#include <cstdlib>

namespace {

using ZRCallStatus::zrIsNewOrRecall;
using ZRCallStatus::zrIsOpen;

void planDealing(const ZRCallState &aCall, ZRTickTimes &aTimes, const ZRCallSettings &aSettings, ZRCallPlan &aPlan)
{
    const QString vCallingType = aSettings.GS_CallingType.toLower();
    if (vCallingType == QLatin1String("normal")) {
        if (zrIsNewOrRecall(aCall.CAL_STATUS))
            aPlan.Complete = aCall.CAL_ZRID;
    } else if (vCallingType == QLatin1String("cancel")) {
        if (aSettings.GS_VisibleBellManager == QLatin1String("1") &&
            aTimes.zrSecondsTo(aCall.CAL_CALL_TIME) == aSettings.GI_SecondsCountDown_RemindCallTime)
            aPlan.Remind = aCall.CAL_ZRID;
        if (aSettings.GB_WarningSound && zrIsNewOrRecall(aCall.CAL_STATUS))
            aPlan.Tick.Warning = true;
    } else {
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("MonitoringType") + QStringLiteral(": ") +
                          aSettings.GS_CallingType);
    }
}

void planDelay(const ZRCallState &aCall, ZRTickTimes &aTimes, const ZRCallSettings &aSettings, ZRCallPlan &aPlan)
{
    const QString vFinal = ZRCallStatus::zrFinalOf(aCall.CAL_STATUS);
    if (vFinal.isEmpty() || aTimes.zrSecondsTo(aCall.CAL_COMPLETE_TIME) < aSettings.GI_SecondsCountDown_CancelDelay)
        return;
    aPlan.Finals.append({aCall.CAL_ZRID, vFinal});
}

} // namespace

ZRTickTimes::ZRTickTimes(const QDateTime &aTickNow)
{
    zrTick(aTickNow);
}

void ZRTickTimes::zrTick(const QDateTime &aTickNow)
{
    if (aTickNow == FNow && aTickNow.isValid())
        return;
    const int vOffset = aTickNow.isValid() ? aTickNow.offsetFromUtc() : 0;
    FLast = vOffset == FOffset ? std::move(FAsked) : QHash<QString, std::optional<qint64>>();
    FAsked.clear();
    FNow = aTickNow;
    FNowMSecs = aTickNow.isValid() ? aTickNow.toMSecsSinceEpoch() : 0;
    FOffset = vOffset;
}

std::optional<qint64> ZRTickTimes::zrMSecs(const QString &aText)
{
    if (const auto vAsked = FAsked.constFind(aText); vAsked != FAsked.cend())
        return *vAsked;
    std::optional<qint64> vMSecs;
    if (const auto vLast = FLast.constFind(aText); vLast != FLast.cend()) {
        vMSecs = *vLast;
    } else {
        const QDateTime vTime = ZRTimeText::zrToDateTime(aText);
        if (vTime.isValid())
            vMSecs = vTime.toMSecsSinceEpoch();
    }
    FAsked.insert(aText, vMSecs);
    return vMSecs;
}

qint64 ZRTickTimes::zrSecondsTo(const QString &aText)
{
    const std::optional<qint64> vMSecs = zrMSecs(aText);
    return vMSecs && FNow.isValid() ? std::llabs(FNowMSecs - *vMSecs) / 1000 : 0;
}

qint64 ZRTickTimes::zrSecondsBetween(const QString &aFrom, const QString &aTo)
{
    const std::optional<qint64> vFrom = zrMSecs(aFrom);
    const std::optional<qint64> vTo = zrMSecs(aTo);
    return vFrom && vTo ? std::llabs(*vTo - *vFrom) / 1000 : 0;
}

ZRCallTick zrCallTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings)
{
    ZRTickTimes vTimes(aTickNow);
    return zrCallTimeStep(aCall, vTimes, aSettings);
}

ZRCallTick zrCallTimeStep(const ZRCallState &aCall, ZRTickTimes &aTimes, const ZRCallSettings &aSettings)
{
    const qint64 vSeconds = zrIsOpen(aCall.CAL_STATUS)
                                ? aTimes.zrSecondsTo(aCall.CAL_CALL_TIME)
                                : aTimes.zrSecondsBetween(aCall.CAL_CALL_TIME, aCall.CAL_COMPLETE_TIME);
    const qint64 vMaximum = qMax(0, aSettings.GI_SecondsCountDown_DealingTime);
    ZRCallTick vTick;
    vTick.PassTime = ZRTimeText::zrElapsedText(vSeconds);
    vTick.BarPosition = qBound<qint64>(0, vSeconds, vMaximum);
    vTick.DealingReached = vTick.BarPosition >= vMaximum;
    return vTick;
}

ZRCallPlan zrPlanBlock(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings)
{
    ZRTickTimes vTimes(aTickNow);
    return zrPlanBlock(aCall, vTimes, aSettings);
}

ZRCallPlan zrPlanBlock(const ZRCallState &aCall, ZRTickTimes &aTimes, const ZRCallSettings &aSettings)
{
    ZRCallPlan vPlan;
    vPlan.Tick = zrCallTimeStep(aCall, aTimes, aSettings);
    if (vPlan.Tick.DealingReached)
        planDealing(aCall, aTimes, aSettings, vPlan);
    planDelay(aCall, aTimes, aSettings, vPlan);
    return vPlan;
}

ZRCallPlan zrPlanChipGroup(const QList<ZRCallState> &aCalls, const QDateTime &aTickNow, const ZRCallSettings &aSettings)
{
    ZRTickTimes vTimes(aTickNow);
    return zrPlanChipGroup(aCalls, vTimes, aSettings);
}

ZRCallPlan zrPlanChipGroup(const QList<ZRCallState> &aCalls, ZRTickTimes &aTimes, const ZRCallSettings &aSettings)
{
    ZRCallPlan vPlan;
    if (aCalls.isEmpty())
        return vPlan;
    vPlan.Tick = zrCallTimeStep(aCalls.first(), aTimes, aSettings);
    if (vPlan.Tick.DealingReached)
        planDealing(aCalls.first(), aTimes, aSettings, vPlan);
    for (const ZRCallState &vCall : aCalls)
        planDelay(vCall, aTimes, aSettings, vPlan);
    return vPlan;
}

ZRCallPlan zrPlanIcon(const ZRCallState &aCall, const QDateTime &aTickNow, const ZRCallSettings &aSettings)
{
    ZRTickTimes vTimes(aTickNow);
    return zrPlanIcon(aCall, vTimes, aSettings);
}

ZRCallPlan zrPlanIcon(const ZRCallState &aCall, ZRTickTimes &aTimes, const ZRCallSettings &aSettings)
{
    ZRCallPlan vPlan;
    vPlan.Tick = zrCallTimeStep(aCall, aTimes, aSettings);
    if (!zrIsOpen(aCall.CAL_STATUS))
        planDelay(aCall, aTimes, aSettings, vPlan);
    else if (vPlan.Tick.DealingReached)
        planDealing(aCall, aTimes, aSettings, vPlan);
    return vPlan;
}
