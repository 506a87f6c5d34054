#include "engine/calls/ZRCallLifeCycle.h"

#include "common/ZRClock.h"
#include "common/ZRCounters.h"
#include "common/ZRException.h"
#include "common/ZRTextLog.h"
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
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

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

void ZRCallLifeCycle::oroutine_DoBells(const QList<ZRBellPress> &aPresses, const ZRPressFailed &aFailed)
{
    qsizetype vNext = 0;
    while (vNext < aPresses.size()) {
        qsizetype vTried = 0;
        qsizetype vDone = 0;
        if (aPresses.size() - vNext > 1) {
            try {
                vDone = zrDoTogether(aPresses, vNext, vTried);
            } catch (const std::exception &) {
                // All of it rolled back: made again below, one by one, so only a failing press fails.
                vDone = 0;
            }
        }
        if (vDone == 0) {
            vDone = std::max<qsizetype>(1, vTried);
            for (qsizetype i = vNext; i < vNext + vDone; ++i)
                zrReported(i, aFailed, [&] { oroutine_DoBell(aPresses.at(i)); });
        }
        vNext += vDone;
    }
}

qsizetype ZRCallLifeCycle::zrDoTogether(const QList<ZRBellPress> &aPresses, qsizetype aFrom, qsizetype &aTried)
{
    // A bounded wait for the first press of a flood.
    constexpr qsizetype cMostTogether = 32;
    if (!FContext.zrViewInUse())
        return aPresses.size() - aFrom;
    FTogether = true;
    // What waited for a commit that failed is dropped with it.
    const auto vDone = qScopeGuard([this] {
        FTogether = false;
        FAfterCommit.clear();
        FTogetherSounds.clear();
    });
    ZRTransaction vTransaction(FContext.zrConnection());
    QSet<QString> vKeys;
    qsizetype vAt = aFrom;
    for (; vAt < aPresses.size() && vAt - aFrom < cMostTogether; ++vAt) {
        const ZRBellPress &vPress = aPresses.at(vAt);
        const QString vKey = vPress.BellChip + QLatin1Char('/') + vPress.BellKey16;
        // Its call shows only after this commit: its press then repeats it.
        if (vKeys.contains(vKey))
            break;
        aTried = vAt - aFrom + 1;
        const QDateTime vTime = ZRClock::zrNow();
        const ZRCallPress::ZRPressed vPressed =
            zrPress(vPress.BellChip, vPress.BellKey16, vTime, ZRCallPress::ZRKeys::zrReceivingCallKeys);
        // Completions and status reports read the calls on screen: after this commit. The key's
        // read wrote nothing.
        const bool vCallKey = vPressed.Bells == 1 ? vPressed.Bell.BEL_TYPE == ZRBellType::cCall
                                                  : vPressed.Bells == 0 && !func_GetStatusKey(vPress.BellKey16);
        if (!vCallKey)
            break;
        zrAct(vPress.BellChip, vPress.BellKey16, vPress.NoPower, vPress.LowBattery, vTime, vPressed);
        vKeys.insert(vKey);
    }
    if (vAt == aFrom)
        return 0;
    vTransaction.zrCommit();
    FTogether = false;
    std::vector<std::function<void()>> vAfter;
    vAfter.swap(FAfterCommit);
    // One short thread queues the sounds of all of them, in their order.
    if (!FTogetherSounds.isEmpty()) {
        QList<ZRCallSound> vSounds;
        vSounds.swap(FTogetherSounds);
        const ZRSoundSettings vSettings = FContext.zrSettings().zrSoundSettings();
        vAfter.insert(vAfter.begin(), [this, vSounds, vSettings] {
            zrStartCallSoundThread(FContext.zrSoundThreads(), FContext.zrSounds(), vSounds, vSettings);
        });
    }
    // The calls stand: an error from here on must not make them again.
    for (const auto &vWork : vAfter) {
        try {
            vWork();
        } catch (const std::exception &vError) {
            AppendTextLog(QStringLiteral("LOG"), QString::fromLocal8Bit(vError.what()));
        }
    }
    return vAt - aFrom;
}

void ZRCallLifeCycle::zrAfterCommit(const std::function<void()> &aWork)
{
    if (FTogether)
        FAfterCommit.push_back(aWork);
    else
        aWork();
}

void ZRCallLifeCycle::zrDoBell(const QString &ABellChipID, const QString &ABellKey16, const QString &aNoPower,
                               const QString &aLowBattery, const QDateTime &aTime)
{
    zrAct(ABellChipID, ABellKey16, aNoPower, aLowBattery, aTime,
          zrPress(ABellChipID, ABellKey16, aTime, ZRCallPress::ZRKeys::zrReceivingCallKeys));
}

void ZRCallLifeCycle::zrAct(const QString &ABellChipID, const QString &ABellKey16, const QString &aNoPower,
                            const QString &aLowBattery, const QDateTime &aTime, const ZRCallPress::ZRPressed &aPressed)
{
    if (aPressed.Bells == 0) {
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
    if (aPressed.Bells > 1)
        throw ZRException(QStringLiteral("Duplicate Bell?!"));

    const ZRBellRow &vBell = aPressed.Bell;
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
        zrDoCall(vBell, aPressed, aTime);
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
    if (FTogether)
        FTogetherSounds << ZRCallSound{aPressed.CAL_ZRID, aBell.BEL_SOUND};
    else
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
    const QString vDisplay = routine_GetDisplay(vImage->value(QStringLiteral("CAL_DISPLAY1")).toString(),
                                                vImage->value(QStringLiteral("CAL_DISPLAY2")).toString());
    zrAfterCommit([this, vRepeat, vDisplay, aTime] {
        FContext.routine_ShowCallNotification(vRepeat ? QStringLiteral("ReCall") : QStringLiteral("NewCall"), vDisplay,
                                              aTime);
    });
    vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    if (!vRepeat)
        zrAfterCommit([] { ZRCounters::zrAdd(ZRCounters::ZRCounter::zrCallsOpened); });
}
