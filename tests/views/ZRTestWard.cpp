#include "ZRTestWard.h"

#include "ZRTestBell.h"
#include "ZRTestCall.h"

#include "common/ZRTimeText.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"

#include <algorithm>

namespace {

QString zrChip(int aNumber)
{
    return QStringLiteral("B%1").arg(aNumber, 5, 10, QLatin1Char('0'));
}

QString zrRoom(int aNumber)
{
    return QStringLiteral("Room %1").arg(400 + aNumber);
}

QString zrBed(int aNumber)
{
    // The blank keeps the two texts apart where a view joins them.
    return QStringLiteral(" bed %1").arg(aNumber % 3 + 1);
}

} // namespace

void zrFillBusyWard(ZRConnection &aConnection, const QDateTime &aNow, int aCallsOnScreen)
{
    const int vExtra = qMax(0, aCallsOnScreen - 13);
    for (int i = 1; i <= 14 + vExtra; ++i) {
        ZRTestBellRow vBell;
        vBell.BEL_CHIP = zrChip(i);
        vBell.BEL_RECEIVE = QStringLiteral("O");
        vBell.BEL_PC_DISPLAY1 = zrRoom(i);
        vBell.BEL_PC_DISPLAY2 = zrBed(i);
        vBell.DEVICE_NO_POWER = QStringLiteral("0");
        vBell.DEVICE_LOW_BATTERY = i == 7 ? QStringLiteral("1") : QStringLiteral("0");
        zrInsertTestBell(aConnection, vBell, ZRTestBellWrite::Plain);
    }
    const auto vTime = [&aNow](qint64 aSecondsAgo) { return ZRTimeText::zrFromDateTime(aNow.addSecs(-aSecondsAgo)); };
    struct ZRCall
    {
        int Bell;
        const char *Status;
        qint64 Age;       // since the call
        qint64 ActionAge; // since its last action
        const char *User; // who took it on a mobile device
        qint64 Completed; // since its completion; -1 when open
    };
    const ZRCall cCalls[] = {
        {1, "0", 12, 12, "", -1},    {2, "1", 95, 20, "", -1},      {3, "8", 140, 40, "Anna", -1},
        {4, "0", 420, 60, "", -1},   {5, "3", 200, 200, "", 30},    {6, "1", 700, 80, "", -1},
        {7, "0", 100, 100, "", -1},  {8, "8", 260, 110, "Tom", -1}, {9, "5", 300, 300, "", 50},
        {10, "0", 130, 130, "", -1}, {11, "1", 90000, 150, "", -1}, {12, "0", 160, 160, "", -1},
        {13, "7", 500, 500, "", 70},
    };
    // Every call is written in the end in the order it was made, so that newer calls have higher
    // ids as at a station.
    QList<std::pair<qint64, QVariantMap>> vCalls;
    int vOnScreen = 0;
    for (const ZRCall &vCall : cCalls) {
        if (vOnScreen++ >= aCallsOnScreen)
            break;
        vCalls.append({vCall.Age,
                       {{"CAL_BELL_CHIP", zrChip(vCall.Bell)},
                        {"CAL_STATUS", QLatin1String(vCall.Status)},
                        {"CAL_ACTION_TIME", vTime(vCall.ActionAge)},
                        {"CAL_DISPLAY1", zrRoom(vCall.Bell)},
                        {"CAL_DISPLAY2", zrBed(vCall.Bell)},
                        {"CAL_RECEIVE_USER", QLatin1String(vCall.User)},
                        {"CAL_COMPLETE_TIME", vCall.Completed < 0 ? QString() : vTime(vCall.Completed)}}});
    }
    for (int i = 0; i < vExtra; ++i) {
        const int vBell = 15 + i;
        vCalls.append({60 * (i + 1),
                       {{"CAL_BELL_CHIP", zrChip(vBell)},
                        {"CAL_STATUS", QStringLiteral("0")},
                        {"CAL_ACTION_TIME", vTime(60 * (i + 1))},
                        {"CAL_DISPLAY1", zrRoom(vBell)},
                        {"CAL_DISPLAY2", zrBed(vBell)}}});
    }
    // The history: a few calls in most hours of the last four days, completed two minutes on.
    const int vSecondsToday = aNow.time().msecsSinceStartOfDay() / 1000;
    for (int vDay = 0; vDay < 4; ++vDay) {
        for (const int vHour : {1, 3, 5, 7, 8, 9, 11, 14, 15, 18, 20, 22}) {
            for (int k = 0; k <= (vHour * 7 + vDay * 3) % 5; ++k) {
                const qint64 vAge = qint64(vDay) * 86400 + vSecondsToday - vHour * 3600 - k * 60;
                if (vAge < 3600)
                    continue;
                vCalls.append({vAge,
                               {{"CAL_BELL_CHIP", zrChip(2)},
                                {"CAL_STATUS", QStringLiteral("2")},
                                {"CAL_DISPLAY1", zrRoom(2)},
                                {"CAL_DISPLAY2", zrBed(2)},
                                {"CAL_COMPLETE_TIME", vTime(vAge - 120)},
                                {"CAL_COMPLETE_BELL_CHIP", zrChip(2)},
                                {"CAL_COMPLETE_BELL_KEY", QStringLiteral("2")}}});
            }
        }
    }
    std::stable_sort(vCalls.begin(), vCalls.end(),
                     [](const auto &aLeft, const auto &aRight) { return aLeft.first > aRight.first; });
    qint64 vId = 0;
    for (const auto &vCall : vCalls)
        zrInsertCall(aConnection, ++vId, vTime(vCall.first), vCall.second);
}

void zrLoadBusyWardSettings(ZRSettings &aSettings)
{
    aSettings.LoadSettings();
    aSettings.zrLoadUserSettings();
    aSettings.SetGS_CallingType(QStringLiteral("cancel"));
    aSettings.SetGI_SecondsCountDown_DealingTime(300);
    aSettings.SetGI_SecondsCountDown_CancelDelay(3600);
}
