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
        const QString &vType = vStatusKey->Type;
        if (vType == ZRBellType::cTotalCancel)
            FCompletion.routine_TotalComplete(ABellChipID, ABellKey16, QString(), QString(), aTime);
        else if (vType == ZRBellType::cGroupCancel)
            FCompletion.routine_GroupComplete(ABellChipID, ABellKey16, QString(), QString(), aTime, ABellChipID);
        else if (vType == ZRBellType::cManagerCancel)
            FCompletion.routine_ManagerComplete(ABellChipID, ABellKey16, QString(), QString(), aTime);
        else if (vType == ZRBellType::cPairCancel)
            FCompletion.routine_PairComplete(ABellChipID, ABellKey16, QString(), QString(), aTime,
                                             func_GetPairCode(ABellKey16), ABellChipID);
        return;
    }
    if (vPressed.Bells > 1)
        throw ZRException(QStringLiteral("Duplicate Bell?!"));

    const ZRBellRow &vBell = vPressed.Bell;
    const QString &vType = vBell.BEL_TYPE;
    const bool vStatusDiffers = vBell.DEVICE_NO_POWER != aNoPower || vBell.DEVICE_LOW_BATTERY != aLowBattery;
    // A call key's flags are not its chip's status: only cancel and repeater keys report it.
    if (vStatusDiffers && QStringList{ZRBellType::cTotalCancel, ZRBellType::cGroupCancel, ZRBellType::cManagerCancel,
                                      ZRBellType::cPairCancel, ZRBellType::cRepeater}
                              .contains(vType))
        FDeviceStatus.zrUpdate(ABellChipID, aNoPower, aLowBattery, ABellKey16);

    if (vBell.BEL_RECEIVE != QLatin1String("O"))
        return;

    const QString &vDisplay1 = vBell.BEL_PC_DISPLAY1;
    const QString &vDisplay2 = vBell.BEL_PC_DISPLAY2;
    if (vType == ZRBellType::cTotalCancel)
        FCompletion.routine_TotalComplete(ABellChipID, ABellKey16, vDisplay2, vDisplay1, aTime);
    else if (vType == ZRBellType::cGroupCancel)
        FCompletion.routine_GroupComplete(ABellChipID, ABellKey16, vDisplay2, vDisplay1, aTime, vBell.BEL_GROUP);
    else if (vType == ZRBellType::cManagerCancel)
        FCompletion.routine_ManagerComplete(ABellChipID, ABellKey16, vDisplay2, vDisplay1, aTime);
    else if (vType == ZRBellType::cPairCancel)
        FCompletion.routine_PairComplete(ABellChipID, ABellKey16, vDisplay2, vDisplay1, aTime, vBell.BEL_PAIRCODE,
                                         vBell.BEL_GROUP);
    else if (vType == ZRBellType::cCall)
        zrDoCall(vBell, vPressed, aTime);
    else if (vType != ZRBellType::cRepeater)
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("oroutine_DoBell.BEL_TYPE"));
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
