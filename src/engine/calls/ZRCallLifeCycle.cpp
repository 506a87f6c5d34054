#include "engine/calls/ZRCallLifeCycle.h"

#include "common/ZRClock.h"
#include "common/ZRCounters.h"
#include "common/ZRException.h"
#include "engine/BellKeys.h"
#include "engine/calls/ZRCallCompletion.h"
#include "engine/calls/ZRCallContext.h"
#include "engine/calls/ZRCallPress.h"
#include "engine/calls/ZRCallRows.h"
#include "engine/calls/ZRCallStatus.h"
#include "engine/sound/ZRCallSounds.h"
#include "store/ZRConflictRetry.h"
#include "store/ZRConnection.h"

#include <QJsonArray>

namespace {

const QString cBellSQL = QStringLiteral("SELECT * FROM T_BELL WHERE BEL_CHIP=:BEL_CHIP AND BEL_KEY16=:BEL_KEY16");

// A cancel key's press as the completions take it.
struct ZRCancelPress
{
    QString BellChip;
    QString BellKey16;
    QString Display2;
    QString Display1;
    QDateTime Time;
    QString Group;
    QString PairCode;
};

// What a press does by its bell type. The four cancel keys complete calls on screen, each in its
// way; the call key opens or repeats its call, the repeater does nothing more. Cancel keys and
// repeaters report their chip's device status; a call key's flags are not its chip's status.
struct ZRBellTypeAction
{
    QString Type;
    bool ReportsStatus = false;
    // Null for the call key and the repeater.
    void (*Complete)(ZRCallCompletion &, const ZRCancelPress &) = nullptr;
};

// Null for a type no key has.
const ZRBellTypeAction *actionOf(const QString &aType)
{
    static const ZRBellTypeAction cActions[] = {
        {ZRBellType::cRepeater, true},
        {ZRBellType::cCall, false},
        {ZRBellType::cPairCancel, true,
         [](ZRCallCompletion &aCompletion, const ZRCancelPress &aPress) {
             aCompletion.routine_PairComplete(aPress.BellChip, aPress.BellKey16, aPress.Display2, aPress.Display1,
                                              aPress.Time, aPress.PairCode, aPress.Group);
         }},
        {ZRBellType::cManagerCancel, true,
         [](ZRCallCompletion &aCompletion, const ZRCancelPress &aPress) {
             aCompletion.routine_ManagerComplete(aPress.BellChip, aPress.BellKey16, aPress.Display2, aPress.Display1,
                                                 aPress.Time);
         }},
        {ZRBellType::cGroupCancel, true,
         [](ZRCallCompletion &aCompletion, const ZRCancelPress &aPress) {
             aCompletion.routine_GroupComplete(aPress.BellChip, aPress.BellKey16, aPress.Display2, aPress.Display1,
                                               aPress.Time, aPress.Group);
         }},
        {ZRBellType::cTotalCancel, true,
         [](ZRCallCompletion &aCompletion, const ZRCancelPress &aPress) {
             aCompletion.routine_TotalComplete(aPress.BellChip, aPress.BellKey16, aPress.Display2, aPress.Display1,
                                               aPress.Time);
         }},
    };
    for (const ZRBellTypeAction &vAction : cActions)
        if (vAction.Type == aType)
            return &vAction;
    return nullptr;
}

} // namespace

ZRCallLifeCycle::ZRCallLifeCycle(ZRCallContext &aContext, ZRCallCompletion &aCompletion)
    : FContext(aContext)
    , FCompletion(aCompletion)
    , FDeviceStatus(aContext.zrConnection())
{
}

void ZRCallLifeCycle::oroutine_DoBell(const ZRBellPress &aPress)
{
    oroutine_DoBell(aPress.BellChip, aPress.BellKey16, aPress.NoPower, aPress.LowBattery, ZRClock::zrNow());
}

void ZRCallLifeCycle::oroutine_DoBell(const QString &ABellChipID, const QString &ABellKey16, const QString &aNoPower,
                                      const QString &aLowBattery, const QDateTime &aTime)
{
    if (!FContext.zrViewInUse())
        return;
    // One transaction for the whole press: the bell's read, its device status and its call. A
    // press that meets another write of its call is pressed once more on the call as it now
    // stands: it is never lost.
    ZRConnection &vConnection = FContext.zrConnection();
    zrRetryOnConflict(vConnection, ZRCallRows::zrConflictText(), [&] {
        ZRTransaction vTransaction(vConnection);
        zrDoBell(ABellChipID, ABellKey16, aNoPower, aLowBattery, aTime);
        vTransaction.zrCommit();
    });
}

void ZRCallLifeCycle::zrDoBell(const QString &ABellChipID, const QString &ABellKey16, const QString &aNoPower,
                               const QString &aLowBattery, const QDateTime &aTime)
{
    const ZRCallPress::ZRPressed vPressed =
        zrPress(ABellChipID, ABellKey16, aTime, ZRCallPress::ZRKeys::zrReceivingCallKeys);

    if (vPressed.Bells == 0) {
        // Unregistered: the cancel keys still act, on the chip as their group.
        const std::optional<ZRStatusKey> vStatusKey = func_GetStatusKey(ABellKey16);
        if (!vStatusKey)
            return;
        FDeviceStatus.zrUpdate(ABellChipID, aNoPower, aLowBattery, vStatusKey->BellKey16);
        const ZRBellTypeAction *vAction = actionOf(vStatusKey->Type);
        if (vAction && vAction->Complete)
            vAction->Complete(FCompletion, {ABellChipID, ABellKey16, QString(), QString(), aTime, ABellChipID,
                                            func_GetPairCode(ABellKey16)});
        return;
    }
    if (vPressed.Bells > 1)
        throw ZRException(QStringLiteral("Duplicate Bell?!"));

    const ZRBellRow &vBell = vPressed.Bell;
    const ZRBellTypeAction *vAction = actionOf(vBell.BEL_TYPE);
    const bool vStatusDiffers = vBell.DEVICE_NO_POWER != aNoPower || vBell.DEVICE_LOW_BATTERY != aLowBattery;
    if (vStatusDiffers && vAction && vAction->ReportsStatus)
        FDeviceStatus.zrUpdate(ABellChipID, aNoPower, aLowBattery, ABellKey16);

    if (vBell.BEL_RECEIVE != QLatin1String("O"))
        return;
    if (!vAction)
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("oroutine_DoBell.BEL_TYPE"));
    if (vAction->Complete)
        vAction->Complete(FCompletion, {ABellChipID, ABellKey16, vBell.BEL_PC_DISPLAY2, vBell.BEL_PC_DISPLAY1, aTime,
                                        vBell.BEL_GROUP, vBell.BEL_PAIRCODE});
    else if (vBell.BEL_TYPE == ZRBellType::cCall)
        zrDoCall(vBell, vPressed, aTime);
}

void ZRCallLifeCycle::routine_DoCall(const QString &aBellChip, const QString &aBellKey16, const QDateTime &aTime)
{
    ZRConnection &vConnection = FContext.zrConnection();
    zrRetryOnConflict(vConnection, ZRCallRows::zrConflictText(), [&] {
        ZRTransaction vTransaction(vConnection);
        const ZRCallPress::ZRPressed vPressed = zrPress(aBellChip, aBellKey16, aTime, ZRCallPress::ZRKeys::zrEveryKey);
        if (vPressed.Bells > 1)
            throw ZRException(QStringLiteral("Record Count: ") + cBellSQL);
        // A bell deleted meanwhile: nothing is written.
        if (vPressed.Bells == 1)
            zrDoCall(vPressed.Bell, vPressed, aTime);
        vTransaction.zrCommit();
    });
}

ZRCallPress::ZRPressed ZRCallLifeCycle::zrPress(const QString &aBellChip, const QString &aBellKey16,
                                                const QDateTime &aTime, ZRCallPress::ZRKeys aKeys)
{
    // Repeated while the call is still shown; one that went final meanwhile (at another station)
    // is no longer shown, and the press opens a call of its own.
    const ZRCallList vCalls = FContext.zrCallsOnScreen();
    const int vOnScreen = vCalls.zrIndexOf(aBellChip, aBellKey16);
    return ZRCallPress::zrPress(
        FContext.zrConnection(),
        {aBellChip, aBellKey16, zrCallTime(aTime), vOnScreen >= 0 ? vCalls.zrCall(vOnScreen).CAL_ZRID : 0, aKeys});
}

void ZRCallLifeCycle::zrDoCall(const ZRBellRow &aBell, const ZRCallPress::ZRPressed &aPressed, const QDateTime &aTime)
{
    ZRConnection &vConnection = FContext.zrConnection();
    ZRTransaction vTransaction(vConnection);
    const ZRCallSettings vSettings = FContext.zrSettings();
    zrStartCallSoundThread(FContext.zrSoundThreads(), FContext.zrSounds(), aPressed.CAL_ZRID, aBell.BEL_SOUND,
                           vSettings.zrSoundSettings());

    if (!aPressed.Call) {
        vTransaction.zrCommit();
        return;
    }
    const std::optional<QJsonObject> &vImage = aPressed.Call;
    const bool vRepeat = aPressed.Repeat;
    const QJsonArray vRows{*vImage};
    const QString vAction = vRepeat ? QStringLiteral("D-ReCall") : QStringLiteral("D-NewCall");
    FContext.zrQueues().QueueCloudPost(vAction, vRows, aTime, aPressed.QueueIds.value(0));
    FContext.zrQueues().QueueRestPost(vAction, vRows, aTime, aPressed.QueueIds.value(1));
    FContext.routine_ShowCallNotification(vRepeat ? QStringLiteral("ReCall") : QStringLiteral("NewCall"),
                                          routine_GetDisplay(vImage->value(QStringLiteral("CAL_DISPLAY1")).toString(),
                                                             vImage->value(QStringLiteral("CAL_DISPLAY2")).toString()),
                                          aTime);
    vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    if (!vRepeat)
        ZRCounters::zrAdd(ZRCounters::ZRCounter::zrCallsOpened);
}
