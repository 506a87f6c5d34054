#include "tst_engine_calls_fixture.h"

#include "common/ZRTimeText.h"
#include "store/ZRQuery.h"

ZRCallFixture::ZRCallFixture()
{
    FConnection.zrConnected(FDatabase.zrCreate());
    FConnection.zrRun(QStringLiteral("CREATE TABLE TST_EVENT (TST_NAME VARCHAR(20) NOT NULL)"));
    FConnection.zrRun(QStringLiteral("ALTER PROCEDURE DBPROC_ZREVENTALERTER (I$ZREVENTNAME VARCHAR(20) NOT NULL) AS\n"
                                     "BEGIN\n"
                                     "  POST_EVENT 'ZRFB_' || :I$ZREVENTNAME;\n"
                                     "  INSERT INTO TST_EVENT (TST_NAME) VALUES (:I$ZREVENTNAME);\n"
                                     "END"),
                      QVariantMap(), false);
    FEngine = std::make_unique<ZRCallEngine>(FConnection, [this] { return FSettings; }, FAccount, FSounds, FPlayer);
    FEngine->zrSetView(&FView);
    FEngine->zrSetNotification(&FNotification);
    FView.zrRefresh();
}

ZRCallFixture::~ZRCallFixture()
{
    FEngine.reset();
    FConnection.zrDisconnect();
}

qint64 ZRCallFixture::zrAddBell(const ZRTestBell &aBell)
{
    const qint64 vId = FConnection.NextId();
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral(
        "INSERT INTO T_BELL (BEL_ZRID, BEL_CHIP, BEL_KEY, BEL_KEY16, BEL_GROUP, BEL_TYPE, BEL_PAIRCODE,\n"
        "  BEL_SECTION, BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, BEL_PC_DISPLAY2, BEL_COLOR,\n"
        "  BEL_SOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT, MAP_ZRID, BEL_MANAGER_NAME,\n"
        "  DEVICE_NO_POWER, DEVICE_LOW_BATTERY)\n"
        "VALUES (:BEL_ZRID, :BEL_CHIP, :BEL_KEY, :BEL_KEY16, :BEL_GROUP, :BEL_TYPE, :BEL_PAIRCODE,\n"
        "  :BEL_SECTION, :BEL_RECEIVE, :BEL_SEND, '', :D1, :D2, 'clRed', :BEL_SOUND, 0.5, 0.5, 0, 0, 0, '',\n"
        "  :NO_POWER, :LOW_BATTERY)"));
    vQuery->setParam(QStringLiteral("BEL_ZRID"), vId);
    vQuery->setParam(QStringLiteral("BEL_CHIP"), aBell.BEL_CHIP);
    vQuery->setParam(QStringLiteral("BEL_KEY"), aBell.BEL_KEY);
    vQuery->setParam(QStringLiteral("BEL_KEY16"), aBell.BEL_KEY16);
    vQuery->setParam(QStringLiteral("BEL_GROUP"), aBell.BEL_GROUP.isEmpty() ? aBell.BEL_CHIP : aBell.BEL_GROUP);
    vQuery->setParam(QStringLiteral("BEL_TYPE"), aBell.BEL_TYPE);
    vQuery->setParam(QStringLiteral("BEL_PAIRCODE"), aBell.BEL_PAIRCODE.isEmpty() ? aBell.BEL_KEY : aBell.BEL_PAIRCODE);
    vQuery->setParam(QStringLiteral("BEL_SECTION"), aBell.BEL_SECTION);
    vQuery->setParam(QStringLiteral("BEL_RECEIVE"), aBell.BEL_RECEIVE);
    vQuery->setParam(QStringLiteral("BEL_SEND"), aBell.BEL_SEND);
    vQuery->setParam(QStringLiteral("D1"), aBell.BEL_PC_DISPLAY1);
    vQuery->setParam(QStringLiteral("D2"), aBell.BEL_PC_DISPLAY2);
    vQuery->setParam(QStringLiteral("BEL_SOUND"), aBell.BEL_SOUND);
    vQuery->setParam(QStringLiteral("NO_POWER"), aBell.DEVICE_NO_POWER);
    vQuery->setParam(QStringLiteral("LOW_BATTERY"), aBell.DEVICE_LOW_BATTERY);
    vQuery->zrExecSQL();
    return vId;
}

void ZRCallFixture::zrPress(const QString &aChip, const QString &aKey16, const QString &aNoPower,
                            const QString &aLowBattery)
{
    FEngine->zrLifeCycle().oroutine_DoBell(ZRBellPress{aChip, aKey16, aKey16, aNoPower, aLowBattery});
    FView.zrRefresh();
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
    return zrRows(QStringLiteral("SELECT COUNT(*) AS N FROM ") + aTable).first().value(QStringLiteral("N")).toLongLong();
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
