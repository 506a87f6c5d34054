#include "engine/calls/ZRCallLifeCycle.h"

#include "common/ZRClock.h"
#include "common/ZRCounters.h"
#include "common/ZRException.h"
#include "engine/BellKeys.h"
#include "engine/calls/ZRCallCompletion.h"
#include "engine/calls/ZRCallContext.h"
#include "engine/calls/ZRCallRows.h"
#include "engine/calls/ZRCallStatus.h"
#include "engine/sound/ZRCallSounds.h"
#include "store/ZRConflictRetry.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRRowImage.h"

#include <QJsonArray>

namespace {

const QString cBellSQL = QStringLiteral("SELECT * FROM T_BELL WHERE BEL_CHIP=:BEL_CHIP AND BEL_KEY16=:BEL_KEY16");

// The rows of one bell key: one, or none when it is not registered (the unique key allows no more).
QList<ZRBellRow> zrSelectBell(ZRConnection &aConnection, const QString &aBellChip, const QString &aBellKey16)
{
    return ZRBellRow::zrRowsOf(aConnection.zrRun(
        cBellSQL, {{QStringLiteral("BEL_CHIP"), aBellChip}, {QStringLiteral("BEL_KEY16"), aBellKey16}}));
}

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
    const QList<ZRBellRow> vBells = zrSelectBell(FContext.zrConnection(), ABellChipID, ABellKey16);

    if (vBells.isEmpty()) {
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
    if (vBells.size() > 1)
        throw ZRException(QStringLiteral("Duplicate Bell?!"));

    const ZRBellRow &vBell = vBells.first();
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
        zrDoCall(vBell, aTime);
}

void ZRCallLifeCycle::routine_DoCall(const QString &aBellChip, const QString &aBellKey16, const QDateTime &aTime)
{
    ZRConnection &vConnection = FContext.zrConnection();
    zrRetryOnConflict(vConnection, ZRCallRows::zrConflictText(), [&] {
        const QList<ZRBellRow> vBells = zrSelectBell(vConnection, aBellChip, aBellKey16);
        // A bell deleted meanwhile: nothing is written.
        if (vBells.isEmpty())
            return;
        if (vBells.size() > 1)
            throw ZRException(QStringLiteral("Record Count: ") + cBellSQL);
        zrDoCall(vBells.first(), aTime);
    });
}

void ZRCallLifeCycle::zrDoCall(const ZRBellRow &aBell, const QDateTime &aTime)
{
    const QString &vBellChip = aBell.BEL_CHIP;
    const QString &vBellKey16 = aBell.BEL_KEY16;
    ZRConnection &vConnection = FContext.zrConnection();
    ZRTransaction vTransaction(vConnection);
    const ZRCallSettings vSettings = FContext.zrSettings();
    const ZRCallList vCalls = FContext.zrCallsOnScreen();
    const int vOnScreen = vCalls.zrIndexOf(vBellChip, vBellKey16);
    const QString &vSound = aBell.BEL_SOUND;
    const QString vTime = zrCallTime(aTime);

    qint64 vCAL_ZRID = 0;
    std::optional<QJsonObject> vImage;
    // The queue rows' ids come with the call's own write, which saves them a round trip each.
    QList<qint64> vQueueIds;
    if (vOnScreen >= 0) {
        // Repeated while the call is still shown; one that went final meanwhile (at another
        // station) is no longer shown, and the press opens a call of its own.
        vCAL_ZRID = vCalls.zrCall(vOnScreen).CAL_ZRID;
        vImage = ZRCallRows::zrUpdateCall(
            vConnection,
            {QStringLiteral("CAL_ACTION_TIME=:TIME"), QStringLiteral("CAL_RECALL_TIME=:TIME"),
             QStringLiteral("CAL_STATE_BEFORERECEIVE=:STATUS"), QStringLiteral("CAL_STATUS=:STATUS")},
            {{QStringLiteral("TIME"), vTime}, {QStringLiteral("STATUS"), ZRCallStatus::cRecall}}, vCAL_ZRID,
            ZRCallStatus::zrShownStatuses(), &vQueueIds);
    }
    const bool vRepeat = bool(vImage);
    if (!vRepeat) {
        auto vInsert = vConnection.NewQuery();
        vInsert->setSQL(QStringLiteral(
            "INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_CALL_TIME, CAL_RECALL_TIME,\n"
            "  CAL_DISPLAY1, CAL_DISPLAY2, CAL_STATUS, CAL_ACTION_TIME, CAL_RECEIVE_TIME, CAL_RECEIVE_USER,\n"
            "  CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME, CAL_COMPLETE_USER, CAL_COMPLETE_MEMO,\n"
            "  CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, CAL_COMPLETE_BELL_DISPLAY1,\n"
            "  CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02,\n"
            "  CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05, CAL_SECTION)\n"
            "VALUES (GEN_ID(GEN_COMMON8, 1), :CAL_BELL_CHIP, :CAL_BELL_KEY16, :TIME, '', :CAL_DISPLAY1, "
            ":CAL_DISPLAY2, '0',\n"
            "  :TIME, '', '', '0', '', '', '', '', '', '', '', '', '', '', '', '', :CAL_SECTION)"));
        vInsert->setParam(QStringLiteral("CAL_BELL_CHIP"), vBellChip);
        vInsert->setParam(QStringLiteral("CAL_BELL_KEY16"), vBellKey16);
        vInsert->setParam(QStringLiteral("TIME"), vTime);
        vInsert->setParam(QStringLiteral("CAL_DISPLAY1"), aBell.BEL_PC_DISPLAY1);
        vInsert->setParam(QStringLiteral("CAL_DISPLAY2"), aBell.BEL_PC_DISPLAY2);
        vInsert->setParam(QStringLiteral("CAL_SECTION"), aBell.BEL_SECTION);
        // The id is drawn from GEN_COMMON8 by the insert itself, which answers the row.
        vInsert->zrSetDrawIds(2);
        vInsert->zrExecSQL();
        vQueueIds = vInsert->zrDrawnIds();
        vCAL_ZRID = vInsert->value(0, QStringLiteral("CAL_ZRID")).toLongLong();
        vImage = ZRRowImage::zrImage(vInsert->fields(), vInsert->records().first());
    }
    zrStartCallSoundThread(FContext.zrSoundThreads(), FContext.zrSounds(), vCAL_ZRID, vSound,
                           vSettings.zrSoundSettings());

    if (!vImage) {
        vTransaction.zrCommit();
        return;
    }
    const QJsonArray vRows{*vImage};
    const QString vAction = vRepeat ? QStringLiteral("D-ReCall") : QStringLiteral("D-NewCall");
    FContext.zrQueues().QueueCloudPost(vAction, vRows, aTime, vQueueIds.value(0));
    FContext.zrQueues().QueueRestPost(vAction, vRows, aTime, vQueueIds.value(1));
    FContext.routine_ShowCallNotification(vRepeat ? QStringLiteral("ReCall") : QStringLiteral("NewCall"),
                                          routine_GetDisplay(vImage->value(QStringLiteral("CAL_DISPLAY1")).toString(),
                                                             vImage->value(QStringLiteral("CAL_DISPLAY2")).toString()),
                                          aTime);
    vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    if (!vRepeat)
        ZRCounters::zrAdd(ZRCounters::ZRCounter::zrCallsOpened);
}
