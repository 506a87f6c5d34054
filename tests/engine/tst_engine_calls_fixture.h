#pragma once

#include "ZRTestDatabase.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"

#include "engine/calls/ZRAccount.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/calls/ZRCallScreen.h"
#include "engine/sound/ZRRecordingSoundOutput.h"
#include "engine/sound/ZRSoundPlayer.h"
#include "store/ZRConnection.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <memory>

// A bell key row; every NOT NULL column gets a value.
struct ZRTestBell
{
    QString BEL_CHIP = QStringLiteral("1A2B3C");
    QString BEL_KEY16 = QStringLiteral("14");
    QString BEL_TYPE = QStringLiteral("1");
    QString BEL_KEY = QStringLiteral("1");
    QString BEL_GROUP;    // the chip when empty
    QString BEL_PAIRCODE; // the key number when empty
    QString BEL_RECEIVE = QStringLiteral("O");
    QString BEL_SEND = QStringLiteral("X");
    QString BEL_PC_DISPLAY1 = QStringLiteral("Room 1");
    QString BEL_PC_DISPLAY2;
    QString BEL_SOUND = QStringLiteral("call.wav");
    QString BEL_SECTION = QStringLiteral("North");
    QVariant DEVICE_NO_POWER = QStringLiteral("0");
    QVariant DEVICE_LOW_BATTERY = QStringLiteral("0");
};

struct ZRTestNotification
{
    QString Title;
    QString Text;
    QDateTime Time;
};

class ZRRecordingCallNotification : public ZRCallNotification
{
public:
    void routine_ShowCallNotification(const QString &aTitle, const QString &aText, const QDateTime &aTime) override
    {
        FShown << ZRTestNotification{aTitle, aText, aTime};
    }
    QList<ZRTestNotification> FShown;
};

// One station core: the engine on its own connection with a view in use that reads the calls
// like the headless view does, recorded sounds and notifications. zrStart builds the engine once
// the connection is attached.
struct ZRStationCore
{
    ZRStationCore() = default;
    ~ZRStationCore();
    ZRStationCore(const ZRStationCore &) = delete;
    ZRStationCore &operator=(const ZRStationCore &) = delete;

    void zrStart();
    // Ends the engine and detaches; the destructor does when nothing did before.
    void zrStop();

    ZRConnection FConnection;
    ZRCallSettings FSettings;
    ZRAccount FAccount;
    ZRSoundList FSounds;
    ZRRecordingSoundOutput FOutput;
    ZRSoundPlayer FPlayer{FOutput};
    ZRQueryCallView FView{FConnection, [this] { return FSettings; }};
    ZRRecordingCallNotification FNotification;
    std::unique_ptr<ZRCallEngine> FEngine;
};

// One station on a fresh database: a station core, a test clock, and every raised event kept as
// a row of TST_EVENT by a recording event procedure.
class ZRCallFixture : public ZRStationCore
{
public:
    ZRCallFixture();
    // The core goes before the database and the clock it uses.
    ~ZRCallFixture() { zrStop(); }

    qint64 zrAddBell(const ZRTestBell &aBell);
    // The press at the clock's now, then the view reads its calls again as the event makes it.
    void zrPress(const QString &aChip, const QString &aKey16, const QString &aNoPower = QStringLiteral("0"),
                 const QString &aLowBattery = QStringLiteral("0"));
    void zrRefresh() { FView.zrRefresh(); }
    // Presses of one read of the port ("CHIP/KEY16" each), the view reading its calls after every
    // commit as the station's does. The failures by place in the list.
    QMap<qsizetype, QString> zrPressTogether(const QStringList &aKeys);

    QList<QVariantMap> zrRows(const QString &aSQL, const QVariantMap &aParams = {});
    QList<QVariantMap> zrCalls() { return zrRows(QStringLiteral("SELECT * FROM T_DATE_LIST ORDER BY CAL_ZRID")); }
    qint64 zrCount(const QString &aTable);
    QStringList zrEvents();
    void zrExec(const QString &aSQL, const QVariantMap &aParams = {});
    // Waits for the short sound threads, then the waiting records.
    QList<ZRSoundRecord> zrSoundRecords();
    QString zrNowText() const;

    ZRTestStation FStation;
    ZRTestDatabase FDatabase;
    ZRTestClock FClock;
};
