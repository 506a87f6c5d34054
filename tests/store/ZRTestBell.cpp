#include "ZRTestBell.h"

#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

#include <QVariantMap>

qint64 zrInsertTestBell(ZRConnection &aConnection, const ZRTestBellRow &aRow, ZRTestBellWrite aWrite)
{
    const qint64 vId = aRow.BEL_ZRID != 0 ? aRow.BEL_ZRID : aConnection.NextId();
    const QString vSQL = QStringLiteral(
        "INSERT INTO T_BELL (BEL_ZRID, BEL_CHIP, BEL_KEY, BEL_KEY16, BEL_GROUP, BEL_TYPE, BEL_PAIRCODE,\n"
        "  BEL_SECTION, BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, BEL_PC_DISPLAY2, BEL_COLOR,\n"
        "  BEL_SOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT, MAP_ZRID, BEL_MANAGER_NAME,\n"
        "  DEVICE_NO_POWER, DEVICE_LOW_BATTERY)\n"
        "VALUES (:BEL_ZRID, :BEL_CHIP, :BEL_KEY, :BEL_KEY16, :BEL_GROUP, :BEL_TYPE, :BEL_PAIRCODE,\n"
        "  :BEL_SECTION, :BEL_RECEIVE, :BEL_SEND, :BEL_MAIN_DISPLAY, :BEL_PC_DISPLAY1, :BEL_PC_DISPLAY2, :BEL_COLOR,\n"
        "  :BEL_SOUND, :BEL_LEFT, :BEL_TOP, :BEL_WIDTH, :BEL_HEIGHT, :MAP_ZRID, :BEL_MANAGER_NAME,\n"
        "  :DEVICE_NO_POWER, :DEVICE_LOW_BATTERY)");
    const QVariantMap vParams{
        {QStringLiteral("BEL_ZRID"), vId},
        {QStringLiteral("BEL_CHIP"), aRow.BEL_CHIP},
        {QStringLiteral("BEL_KEY"), aRow.BEL_KEY},
        {QStringLiteral("BEL_KEY16"), aRow.BEL_KEY16},
        {QStringLiteral("BEL_GROUP"), aRow.BEL_GROUP.isEmpty() ? aRow.BEL_CHIP : aRow.BEL_GROUP},
        {QStringLiteral("BEL_TYPE"), aRow.BEL_TYPE},
        {QStringLiteral("BEL_PAIRCODE"), aRow.BEL_PAIRCODE.isEmpty() ? aRow.BEL_KEY : aRow.BEL_PAIRCODE},
        {QStringLiteral("BEL_SECTION"), aRow.BEL_SECTION},
        {QStringLiteral("BEL_RECEIVE"), aRow.BEL_RECEIVE},
        {QStringLiteral("BEL_SEND"), aRow.BEL_SEND},
        {QStringLiteral("BEL_MAIN_DISPLAY"), aRow.BEL_MAIN_DISPLAY},
        {QStringLiteral("BEL_PC_DISPLAY1"), aRow.BEL_PC_DISPLAY1},
        {QStringLiteral("BEL_PC_DISPLAY2"), aRow.BEL_PC_DISPLAY2},
        {QStringLiteral("BEL_COLOR"), aRow.BEL_COLOR},
        {QStringLiteral("BEL_SOUND"), aRow.BEL_SOUND},
        {QStringLiteral("BEL_LEFT"), aRow.BEL_LEFT},
        {QStringLiteral("BEL_TOP"), aRow.BEL_TOP},
        {QStringLiteral("BEL_WIDTH"), aRow.BEL_WIDTH},
        {QStringLiteral("BEL_HEIGHT"), aRow.BEL_HEIGHT},
        {QStringLiteral("MAP_ZRID"), aRow.MAP_ZRID},
        {QStringLiteral("BEL_MANAGER_NAME"), aRow.BEL_MANAGER_NAME},
        {QStringLiteral("DEVICE_NO_POWER"), aRow.DEVICE_NO_POWER},
        {QStringLiteral("DEVICE_LOW_BATTERY"), aRow.DEVICE_LOW_BATTERY},
    };
    if (aWrite == ZRTestBellWrite::Plain) {
        aConnection.zrRun(vSQL, vParams);
        return vId;
    }
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(vSQL);
    for (auto i = vParams.cbegin(); i != vParams.cend(); ++i)
        vQuery->setParam(i.key(), i.value());
    vQuery->zrExecSQL();
    return vId;
}
