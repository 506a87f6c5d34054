#include "engine/calls/ZRCallProgress.h"

#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallRows.h"
#include "engine/calls/ZRCallStatus.h"
#include "engine/calls/ZRRemindTransmit.h"
#include "store/ZRConnection.h"

#include <QHash>

namespace {

using ZRCallStatus::zrIsNewOrRecall;
using ZRCallStatus::zrIsOpen;

} // namespace

ZRCallState ZRCallState::zrFrom(const ZRCallList &aCalls, int aRow)
{
    const ZRCallRow &vCall = aCalls.zrCall(aRow);
    return ZRCallState{vCall.CAL_ZRID, vCall.CAL_STATUS, vCall.CAL_CALL_TIME, vCall.CAL_COMPLETE_TIME};
}

ZRCallProgress::ZRCallProgress(ZRConnection &aConnection, ZRCallSettingsSource aSettings, ZRRemindTransmit &aRemind)
    : FConnection(aConnection)
    , FSettings(std::move(aSettings))
    , FRemind(aRemind)
{
}

ZRCallTick ZRCallProgress::zrTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow,
                                      const ZRCallSettings &aSettings) const
{
    // A completed call stands still at the time it took.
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

ZRCallTick ZRCallProgress::zrTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow) const
{
    return zrTimeStep(aCall, aTickNow, FSettings());
}

void ZRCallProgress::zrDealingAction(const ZRCallState &aCall, const QDateTime &aTickNow,
                                     const ZRCallSettings &aSettings, ZRCallTick &aTick)
{
    const QString vCallingType = aSettings.GS_CallingType.toLower();
    if (vCallingType == QLatin1String("normal")) {
        if (!zrIsNewOrRecall(aCall.CAL_STATUS))
            return;
        zrSetStatus(aCall.CAL_ZRID,
                    {QStringLiteral("CAL_COMPLETE_TIME=:CAL_COMPLETE_TIME"), QStringLiteral("CAL_STATUS='3'")},
                    {{QStringLiteral("CAL_COMPLETE_TIME"), ZRTimeText::zrFromDateTime(aTickNow)}});
        aTick.DBChanged = true;
    } else if (vCallingType == QLatin1String("cancel")) {
        if (aSettings.GS_VisibleBellManager == QLatin1String("1") &&
            ZRTimeText::zrSecondsBetween(ZRTimeText::zrToDateTime(aCall.CAL_CALL_TIME), aTickNow) ==
                aSettings.GI_SecondsCountDown_RemindCallTime)
            FRemind.routine_RemindCall(aCall.CAL_ZRID);
        if (aSettings.GB_WarningSound && zrIsNewOrRecall(aCall.CAL_STATUS))
            aTick.Warning = true;
    } else {
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("MonitoringType") + QStringLiteral(": ") +
                          aSettings.GS_CallingType);
    }
}

void ZRCallProgress::zrCompleteDelayStep(const ZRCallState &aCall, const QDateTime &aTickNow,
                                         const ZRCallSettings &aSettings, ZRCallTick &aTick)
{
    const QString vFinal = ZRCallStatus::zrFinalOf(aCall.CAL_STATUS);
    if (vFinal.isEmpty() || ZRTimeText::zrSecondsBetween(ZRTimeText::zrToDateTime(aCall.CAL_COMPLETE_TIME), aTickNow) <
                                aSettings.GI_SecondsCountDown_CancelDelay)
        return;
    zrSetStatus(aCall.CAL_ZRID, {QStringLiteral("CAL_STATUS=:CAL_STATUS")}, {{QStringLiteral("CAL_STATUS"), vFinal}});
    aTick.DBChanged = true;
}

void ZRCallProgress::zrSetStatus(qint64 aCAL_ZRID, const QStringList &aAssignments, const QVariantMap &aParams)
{
    ZRCallRows::zrWriteCall(FConnection, aAssignments, aParams, aCAL_ZRID);
}

ZRCallTick ZRCallProgress::zrFlashBlock(const ZRCallState &aCall, const QDateTime &aTickNow)
{
    const ZRCallSettings vSettings = FSettings();
    ZRCallTick vTick = zrTimeStep(aCall, aTickNow, vSettings);
    if (vTick.DealingReached)
        zrDealingAction(aCall, aTickNow, vSettings, vTick);
    zrCompleteDelayStep(aCall, aTickNow, vSettings, vTick);
    return vTick;
}

ZRCallTick ZRCallProgress::zrFlashChipGroup(const QList<ZRCallState> &aCalls, const QDateTime &aTickNow)
{
    if (aCalls.isEmpty())
        return ZRCallTick();
    const ZRCallSettings vSettings = FSettings();
    ZRCallTick vTick = zrTimeStep(aCalls.first(), aTickNow, vSettings);
    if (vTick.DealingReached)
        zrDealingAction(aCalls.first(), aTickNow, vSettings, vTick);
    for (const ZRCallState &vCall : aCalls)
        zrCompleteDelayStep(vCall, aTickNow, vSettings, vTick);
    return vTick;
}

ZRCallTick ZRCallProgress::zrFlashIcon(const ZRCallState &aCall, const QDateTime &aTickNow)
{
    const ZRCallSettings vSettings = FSettings();
    ZRCallTick vTick = zrTimeStep(aCall, aTickNow, vSettings);
    if (zrIsOpen(aCall.CAL_STATUS)) {
        if (vTick.DealingReached)
            zrDealingAction(aCall, aTickNow, vSettings, vTick);
    } else {
        zrCompleteDelayStep(aCall, aTickNow, vSettings, vTick);
    }
    return vTick;
}

ZRCallProgress::ZRViewTick ZRCallProgress::oroutine_FlashViewData(const ZRCallList &aCalls, const QDateTime &aTickNow)
{
    const ZRCallSettings vSettings = FSettings();
    ZRViewTick vView;
    const auto vAdd = [&vView](const ZRCallTick &aTick) {
        vView.DBChanged = vView.DBChanged || aTick.DBChanged;
        vView.Warning = vView.Warning || aTick.Warning;
    };
    if (vSettings.GS_UseMapView == QLatin1String("1")) {
        for (int i = 0; i < aCalls.zrCount(); ++i)
            vAdd(zrFlashIcon(ZRCallState::zrFrom(aCalls, i), aTickNow));
    } else if (vSettings.GB_UseChipGroup) {
        QList<QString> vChips;
        QHash<QString, QList<ZRCallState>> vGroups;
        for (int i = 0; i < aCalls.zrCount(); ++i) {
            const QString &vChip = aCalls.zrCall(i).CAL_BELL_CHIP;
            if (!vGroups.contains(vChip))
                vChips << vChip;
            vGroups[vChip] << ZRCallState::zrFrom(aCalls, i);
        }
        for (const QString &vChip : vChips)
            vAdd(zrFlashChipGroup(vGroups.value(vChip), aTickNow));
    } else {
        for (int i = 0; i < aCalls.zrCount(); ++i)
            vAdd(zrFlashBlock(ZRCallState::zrFrom(aCalls, i), aTickNow));
    }
    if (vView.DBChanged)
        FConnection.RaiseEvent(QStringLiteral("T_DATE_LIST_AIUD"));
    return vView;
}
