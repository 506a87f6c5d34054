#include "tst_engine_calls_fixture.h"

#include "ZRTestBell.h"

#include "common/ZRTimeText.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QJsonArray>

ZRCallFixture::ZRCallFixture()
{
    ZRSchema::zrConnected(FConnection, FDatabase.zrCreate());
    FConnection.zrRun(QStringLiteral("CREATE TABLE TST_EVENT (TST_NAME VARCHAR(20) NOT NULL)"));
    FConnection.zrRun(QStringLiteral("ALTER PROCEDURE DBPROC_ZREVENTALERTER (I$ZREVENTNAME VARCHAR(20) NOT NULL) AS\n"
                                     "BEGIN\n"
                                     "  POST_EVENT 'ZRFB_' || :I$ZREVENTNAME;\n"
                                     "  INSERT INTO TST_EVENT (TST_NAME) VALUES (:I$ZREVENTNAME);\n"
                                     "END"),
                      QVariantMap(), false);
    zrStart();
}

void ZRStationCore::zrStart()
{
    FEngine = std::make_unique<ZRCallEngine>(
        FConnection, [this] { return FSettings; }, FAccount, FSounds, FPlayer);
    FEngine->zrSetView(&FView);
    FEngine->zrSetNotification(&FNotification);
    FView.zrRefresh();
}

ZRStationCore::~ZRStationCore()
{
    zrStop();
}

void ZRStationCore::zrStop()
{
    FEngine.reset();
    FConnection.zrDisconnect();
}

qint64 ZRCallFixture::zrAddBell(const ZRTestBell &aBell)
{
    ZRTestBellRow vRow;
    vRow.BEL_CHIP = aBell.BEL_CHIP;
    vRow.BEL_KEY = aBell.BEL_KEY;
    vRow.BEL_KEY16 = aBell.BEL_KEY16;
    vRow.BEL_GROUP = aBell.BEL_GROUP;
    vRow.BEL_TYPE = aBell.BEL_TYPE;
    vRow.BEL_PAIRCODE = aBell.BEL_PAIRCODE;
    vRow.BEL_SECTION = aBell.BEL_SECTION;
    vRow.BEL_RECEIVE = aBell.BEL_RECEIVE;
    vRow.BEL_SEND = aBell.BEL_SEND;
    vRow.BEL_PC_DISPLAY1 = aBell.BEL_PC_DISPLAY1;
    vRow.BEL_PC_DISPLAY2 = aBell.BEL_PC_DISPLAY2;
    vRow.BEL_SOUND = aBell.BEL_SOUND;
    vRow.BEL_LEFT = 0.5;
    vRow.BEL_TOP = 0.5;
    vRow.DEVICE_NO_POWER = aBell.DEVICE_NO_POWER;
    vRow.DEVICE_LOW_BATTERY = aBell.DEVICE_LOW_BATTERY;
    return zrInsertTestBell(FConnection, vRow);
}

void ZRCallFixture::zrPress(const QString &aChip, const QString &aKey16, const QString &aNoPower,
                            const QString &aLowBattery)
{
    FEngine->zrLifeCycle().oroutine_DoBell(ZRBellPress{aChip, aKey16, aKey16, aNoPower, aLowBattery});
    FView.zrRefresh();
}

QMap<qsizetype, QString> ZRCallFixture::zrPressTogether(const QStringList &aKeys)
{
    QList<ZRBellPress> vPresses;
    for (const QString &vKey : aKeys) {
        const QString vChip = vKey.section(QLatin1Char('/'), 0, 0);
        const QString vKey16 = vKey.section(QLatin1Char('/'), 1, 1);
        vPresses << ZRBellPress{vChip, vKey16, vKey16, QStringLiteral("0"), QStringLiteral("0")};
    }
    FConnection.zrSetCommittedEvents([this](const QStringList &, const QJsonArray &) { FView.zrRefresh(); });
    QMap<qsizetype, QString> vFailed;
    FEngine->zrLifeCycle().oroutine_DoBells(
        vPresses, [&vFailed](qsizetype aIndex, const QString &aMessage) { vFailed.insert(aIndex, aMessage); });
    FConnection.zrSetCommittedEvents({});
    return vFailed;
}

QList<QVariantMap> ZRCallFixture::zrRows(const QString &aSQL, const QVariantMap &aParams)
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(aSQL);
    for (auto i = aParams.cbegin(); i != aParams.cend(); ++i)
        vQuery->setParam(i.key(), i.value());
    vQuery->open();
    QList<QVariantMap> vRows;
    for (int r = 0; r < vQuery->recordCount(); ++r) {
        QVariantMap vRow;
        for (const ZRField &vField : vQuery->fields())
            vRow.insert(vField.Name, vQuery->value(r, vField.Name));
        vRows << vRow;
    }
    return vRows;
}

qint64 ZRCallFixture::zrCount(const QString &aTable)
{
    return zrRows(QStringLiteral("SELECT COUNT(*) AS N FROM ") + aTable)
        .first()
        .value(QStringLiteral("N"))
        .toLongLong();
}

QStringList ZRCallFixture::zrEvents()
{
    QStringList vNames;
    for (const QVariantMap &vRow : zrRows(QStringLiteral("SELECT TST_NAME FROM TST_EVENT")))
        vNames << vRow.value(QStringLiteral("TST_NAME")).toString();
    return vNames;
}

void ZRCallFixture::zrExec(const QString &aSQL, const QVariantMap &aParams)
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(aSQL);
    for (auto i = aParams.cbegin(); i != aParams.cend(); ++i)
        vQuery->setParam(i.key(), i.value());
    vQuery->zrExecSQL();
}

QList<ZRSoundRecord> ZRCallFixture::zrSoundRecords()
{
    FEngine->zrContext().zrSoundThreads().zrWaitForDone(30000);
    return FSounds.zrRecords();
}

QString ZRCallFixture::zrNowText() const
{
    return ZRTimeText::zrNowText();
}
