#include "engine/calls/ZRCallCompletion.h"

#include "common/ZRCounters.h"
#include "common/ZRNotifier.h"
#include "engine/BellKeys.h"
#include "engine/calls/ZRCallContext.h"
#include "engine/calls/ZRCallRows.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRConflictRetry.h"
#include "store/ZRConnection.h"

#include <QJsonArray>

// What tells the four bell-key completions apart.
struct ZRCallCompletion::ZRKind
{
    QString Action;
    QString Title;
    bool ByGroup = false;
    bool ByPairCode = false;
    bool OnlyFirst = false;
};

ZRCallCompletion::ZRCallCompletion(ZRCallContext &aContext)
    : FContext(aContext)
    , FKeyList(zrBuildKeyList())
{
}

std::optional<QJsonObject> ZRCallCompletion::routine_DoCancel(qint64 aCAL_ZRID, const QString &aBellChip,
                                                              const QString &aMemo, int aStatus,
                                                              const QString &aDisplay2, const QString &aDisplay1,
                                                              const QString &aBellKey, const QDateTime &aTime)
{
    ZRConnection &vConnection = FContext.zrConnection();
    ZRTransaction vTransaction(vConnection);
    QStringList vAssignments{QStringLiteral("CAL_ACTION_TIME=:TIME"),
                             QStringLiteral("CAL_COMPLETE_TIME=:TIME"),
                             QStringLiteral("CAL_COMPLETE_BELL_CHIP=:CHIP"),
                             QStringLiteral("CAL_COMPLETE_BELL_KEY=:BELL_KEY"),
                             QStringLiteral("CAL_COMPLETE_BELL_DISPLAY1=:DISPLAY1"),
                             QStringLiteral("CAL_COMPLETE_BELL_DISPLAY2=:DISPLAY2")};
    QVariantMap vParams{
        {QStringLiteral("TIME"), zrCallTime(aTime)}, {QStringLiteral("CHIP"), aBellChip},
        {QStringLiteral("BELL_KEY"), aBellKey},      {QStringLiteral("DISPLAY1"), aDisplay1},
        {QStringLiteral("DISPLAY2"), aDisplay2},     {QStringLiteral("STATUS"), QString::number(aStatus)}};
    // A blank memo keeps the one the call has.
    if (!aMemo.trimmed().isEmpty()) {
        vAssignments << QStringLiteral("CAL_COMPLETE_MEMO=:MEMO");
        vParams.insert(QStringLiteral("MEMO"), aMemo);
    }
    vAssignments << QStringLiteral("CAL_STATUS=:STATUS");
    // Only an open call is completed: one that another station or device completed meanwhile
    // keeps its completion.
    const std::optional<QJsonObject> vImage =
        ZRCallRows::zrUpdateCall(vConnection, vAssignments, vParams, aCAL_ZRID, ZRCallStatus::zrOpenStatuses());
    if (vImage)
        FContext.zrSounds().zrDeleteCall(aCAL_ZRID);
    else if (!ZRCallRows::zrReadCall(vConnection, aCAL_ZRID))
        FContext.routine_ShowCallNotification(QStringLiteral("Not Found Call ID"), QString::number(aCAL_ZRID), aTime);
    vTransaction.zrCommit();
    return vImage;
}

void ZRCallCompletion::zrCompleteOnScreen(const ZRKind &aKind, const QString &aBellChip, const QString &aBellKey16,
                                          const QString &aDisplay2, const QString &aDisplay1, const QDateTime &aTime,
                                          const QString &aGroup, const QString &aPairCode)
{
    ZRConnection &vConnection = FContext.zrConnection();
    zrRetryOnConflict(vConnection, ZRCallRows::zrConflictText(), [&] {
        zrCompleteOnScreenOnce(aKind, aBellChip, aBellKey16, aDisplay2, aDisplay1, aTime, aGroup, aPairCode);
    });
}

void ZRCallCompletion::zrCompleteOnScreenOnce(const ZRKind &aKind, const QString &aBellChip, const QString &aBellKey16,
                                              const QString &aDisplay2, const QString &aDisplay1,
                                              const QDateTime &aTime, const QString &aGroup, const QString &aPairCode)
{
    ZRConnection &vConnection = FContext.zrConnection();
    ZRTransaction vTransaction(vConnection);
    const ZRCallSettings vSettings = FContext.zrSettings();
    const ZRCallList vCalls = FContext.zrCallsOnScreen();
    QJsonArray vRows;
    QString vText;
    for (const ZRCallRow &vCall : vCalls) {
        if (!ZRCallStatus::zrIsOpen(vCall.CAL_STATUS))
            continue;
        if (aKind.ByGroup && vCall.BEL_GROUP != aGroup.trimmed())
            continue;
        if (aKind.ByPairCode && vCall.BEL_PAIRCODE != aPairCode.trimmed())
            continue;
        const std::optional<QJsonObject> vImage =
            routine_DoCancel(vCall.CAL_ZRID, aBellChip, QString(), ZRCallStatus::cKeyComplete.toInt(), aDisplay2,
                             aDisplay1, GetZRKey(FKeyList, aBellKey16), aTime);
        if (vImage) {
            vRows.append(*vImage);
            const QString vDisplay = routine_GetDisplay(vCall.CAL_DISPLAY1, vCall.CAL_DISPLAY2);
            vText = vRows.size() == 1 ? vDisplay : vText + QLatin1Char(',') + vDisplay;
        }
        if (aKind.OnlyFirst)
            break;
    }
    if (vRows.isEmpty()) {
        vTransaction.zrCommit();
        return;
    }
    FContext.zrQueues().QueueCloudPost(aKind.Action, vRows, aTime);
    FContext.zrQueues().QueueRestPost(aKind.Action, vRows, aTime);
    if (vSettings.GB_CallCancelSound)
        routine_PlayBellSound(FContext.zrSounds(), FContext.zrBellSounds(), aBellChip, aBellKey16);
    FContext.routine_ShowCallNotification(aKind.Title, vText, aTime);
    vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    ZRCounters::zrAdd(ZRCounters::ZRCounter::zrCallsCompleted, vRows.size());
}

void ZRCallCompletion::routine_TotalComplete(const QString &aBellChip, const QString &aBellKey16,
                                             const QString &aDisplay2, const QString &aDisplay1, const QDateTime &aTime)
{
    zrCompleteOnScreen({QStringLiteral("D-TotalComplete"), QStringLiteral("Total Complete")}, aBellChip, aBellKey16,
                       aDisplay2, aDisplay1, aTime, QString(), QString());
}

void ZRCallCompletion::routine_GroupComplete(const QString &aBellChip, const QString &aBellKey16,
                                             const QString &aDisplay2, const QString &aDisplay1, const QDateTime &aTime,
                                             const QString &aGroup)
{
    zrCompleteOnScreen({QStringLiteral("D-GroupComplete"), QStringLiteral("Group Complete"), true}, aBellChip,
                       aBellKey16, aDisplay2, aDisplay1, aTime, aGroup, QString());
}

void ZRCallCompletion::routine_ManagerComplete(const QString &aBellChip, const QString &aBellKey16,
                                               const QString &aDisplay2, const QString &aDisplay1,
                                               const QDateTime &aTime)
{
    zrCompleteOnScreen({QStringLiteral("D-ManagerComplete"), QStringLiteral("Manager Complete"), false, false, true},
                       aBellChip, aBellKey16, aDisplay2, aDisplay1, aTime, QString(), QString());
}

void ZRCallCompletion::routine_PairComplete(const QString &aBellChip, const QString &aBellKey16,
                                            const QString &aDisplay2, const QString &aDisplay1, const QDateTime &aTime,
                                            const QString &aPairCode, const QString &aGroup)
{
    zrCompleteOnScreen({QStringLiteral("D-PairComplete"), QStringLiteral("Pair Complete"), true, true}, aBellChip,
                       aBellKey16, aDisplay2, aDisplay1, aTime, aGroup, aPairCode);
}

void ZRCallCompletion::routine_DoMouseCancel(const QDateTime &aFiredTime, qint64 aCAL_ZRID,
                                             const QString &aCAL_COMPLETE_MEMO)
{
    ZRConnection &vConnection = FContext.zrConnection();
    // Why the call was left as it stands, for the person who asked; empty once it is completed
    // here or when it is gone (the notification says so).
    QString vRefusal;
    const bool vCompleted = zrRetryOnConflict(vConnection, ZRCallRows::zrConflictText(), [&] {
        vRefusal.clear();
        ZRTransaction vTransaction(vConnection);
        const std::optional<QJsonObject> vImage =
            routine_DoCancel(aCAL_ZRID, QStringLiteral("0"), aCAL_COMPLETE_MEMO, ZRCallStatus::cMouseComplete.toInt(),
                             QString(), QStringLiteral("MouseCancel"), QStringLiteral("0"), aFiredTime);
        if (!vImage) {
            if (ZRCallRows::zrReadCall(vConnection, aCAL_ZRID))
                vRefusal = ZRCallRows::zrStateText(vConnection, aCAL_ZRID);
            vTransaction.zrCommit();
            return false;
        }
        const QJsonArray vRows{*vImage};
        FContext.zrQueues().QueueCloudPost(QStringLiteral("D-MouseComplete"), vRows, aFiredTime);
        FContext.zrQueues().QueueRestPost(QStringLiteral("D-MouseComplete"), vRows, aFiredTime);
        vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
        return true;
    });
    if (vCompleted)
        ZRCounters::zrAdd(ZRCounters::ZRCounter::zrCallsCompleted);
    if (vCompleted && FContext.zrSettings().GB_CallCancelSound)
        zrPlayAudioThread(FContext.zrSoundThreads(), FContext.zrPlayer(), QStringLiteral("canceled.wav"),
                          ZRSoundPlayer::cSndSync);
    // Asked for by a person at the station, and answered to them.
    if (!vRefusal.isEmpty())
        ZRNotifier::zrInstance().zrShowMessage(QString(), vRefusal);
}
