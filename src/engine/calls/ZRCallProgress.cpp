#include "engine/calls/ZRCallProgress.h"

#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallRows.h"
#include "engine/calls/ZRCallStatus.h"
#include "engine/calls/ZRRemindTransmit.h"
#include "store/ZRConflictRetry.h"
#include "store/ZRConnection.h"

#include <QHash>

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

ZRCallTick ZRCallProgress::zrTimeStep(const ZRCallState &aCall, const QDateTime &aTickNow) const
{
    FTimes.zrTick(aTickNow);
    return zrCallTimeStep(aCall, FTimes, FSettings());
}

ZRCallTick ZRCallProgress::zrCarryOut(const ZRCallPlan &aPlan, const QDateTime &aTickNow)
{
    ZRCallTick vTick = aPlan.Tick;
    // Every station ticks the calls it shows: the first to write a step wins, and the others
    // find the call no longer in the status the step starts from.
    if (aPlan.Complete >= 0 &&
        zrSetStatus(aPlan.Complete,
                    {QStringLiteral("CAL_COMPLETE_TIME=:CAL_COMPLETE_TIME"), QStringLiteral("CAL_STATUS=:CAL_STATUS")},
                    {{QStringLiteral("CAL_COMPLETE_TIME"), ZRTimeText::zrFromDateTime(aTickNow)},
                     {QStringLiteral("CAL_STATUS"), ZRCallStatus::cKeyComplete}},
                    {ZRCallStatus::cNew, ZRCallStatus::cRecall}))
        vTick.DBChanged = true;
    if (aPlan.Remind >= 0)
        FRemind.routine_RemindCall(aPlan.Remind);
    for (const auto &[vCAL_ZRID, vFinal] : aPlan.Finals) {
        if (zrSetStatus(vCAL_ZRID, {QStringLiteral("CAL_STATUS=:CAL_STATUS")}, {{QStringLiteral("CAL_STATUS"), vFinal}},
                        {ZRCallStatus::zrPendingOf(vFinal)}))
            vTick.DBChanged = true;
    }
    return vTick;
}

bool ZRCallProgress::zrSetStatus(qint64 aCAL_ZRID, const QStringList &aAssignments, const QVariantMap &aParams,
                                 const QStringList &aExpected)
{
    return zrRetryOnConflict(FConnection, ZRCallRows::zrConflictText(), [&] {
        return ZRCallRows::zrWriteCall(FConnection, aAssignments, aParams, aCAL_ZRID, aExpected);
    });
}

ZRCallTick ZRCallProgress::zrFlashBlock(const ZRCallState &aCall, const QDateTime &aTickNow)
{
    FTimes.zrTick(aTickNow);
    return zrCarryOut(zrPlanBlock(aCall, FTimes, FSettings()), aTickNow);
}

ZRCallTick ZRCallProgress::zrFlashChipGroup(const QList<ZRCallState> &aCalls, const QDateTime &aTickNow)
{
    FTimes.zrTick(aTickNow);
    return zrCarryOut(zrPlanChipGroup(aCalls, FTimes, FSettings()), aTickNow);
}

ZRCallTick ZRCallProgress::zrFlashIcon(const ZRCallState &aCall, const QDateTime &aTickNow)
{
    FTimes.zrTick(aTickNow);
    return zrCarryOut(zrPlanIcon(aCall, FTimes, FSettings()), aTickNow);
}

ZRCallProgress::ZRViewTick ZRCallProgress::oroutine_FlashViewData(const ZRCallList &aCalls, const QDateTime &aTickNow)
{
    const ZRCallSettings vSettings = FSettings();
    ZRViewTick vView;
    QList<qint64> vChanged;
    const auto vAdd = [&vView, &vChanged](const ZRCallTick &aTick, const QList<ZRCallState> &aCallsOfTick) {
        vView.DBChanged = vView.DBChanged || aTick.DBChanged;
        vView.Warning = vView.Warning || aTick.Warning;
        if (aTick.DBChanged)
            for (const ZRCallState &vCall : aCallsOfTick)
                vChanged << vCall.CAL_ZRID;
    };
    if (vSettings.GS_UseMapView == QLatin1String("1")) {
        for (int i = 0; i < aCalls.zrCount(); ++i)
            vAdd(zrFlashIcon(ZRCallState::zrFrom(aCalls, i), aTickNow), {ZRCallState::zrFrom(aCalls, i)});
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
            vAdd(zrFlashChipGroup(vGroups.value(vChip), aTickNow), vGroups.value(vChip));
    } else {
        for (int i = 0; i < aCalls.zrCount(); ++i)
            vAdd(zrFlashBlock(ZRCallState::zrFrom(aCalls, i), aTickNow), {ZRCallState::zrFrom(aCalls, i)});
    }
    // The station reads only the calls its tick wrote; the other stations read theirs.
    if (vView.DBChanged)
        FConnection.zrRaiseChanged(QStringLiteral("T_DATE_LIST_AIUD"), QStringLiteral("T_DATE_LIST"), vChanged);
    return vView;
}
