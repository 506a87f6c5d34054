#include "engine/calls/ZRDeviceStatus.h"

#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

ZRDeviceStatus::ZRDeviceStatus(ZRConnection &aConnection)
    : FConnection(aConnection)
{
}

void ZRDeviceStatus::zrUpdate(const QString &aBellChip, const QString &aNoPower, const QString &aLowBattery,
                              const QString &aStatusKey16)
{
    auto vFlagged = FConnection.NewQuery();
    vFlagged->setSQL(QStringLiteral("SELECT BEL_ZRID FROM T_BELL WHERE BEL_CHIP=:BEL_CHIP\n"
                                    "  AND (DEVICE_NO_POWER='1' OR DEVICE_LOW_BATTERY='1') ORDER BY BEL_ZRID"));
    vFlagged->setParam(QStringLiteral("BEL_CHIP"), aBellChip);
    vFlagged->open();

    auto vUpdate = FConnection.NewQuery();
    vUpdate->setParam(QStringLiteral("DEVICE_NO_POWER"), aNoPower);
    vUpdate->setParam(QStringLiteral("DEVICE_LOW_BATTERY"), aLowBattery);
    const QString vSet = QStringLiteral("UPDATE T_BELL SET DEVICE_NO_POWER=:DEVICE_NO_POWER, "
                                        "DEVICE_LOW_BATTERY=:DEVICE_LOW_BATTERY WHERE ");
    if (aNoPower == QLatin1String("0") && aLowBattery == QLatin1String("0")) {
        if (vFlagged->recordCount() == 0)
            return;
        vUpdate->setSQL(vSet + QStringLiteral("BEL_CHIP=:BEL_CHIP"));
        vUpdate->setParam(QStringLiteral("BEL_CHIP"), aBellChip);
    } else if (vFlagged->recordCount() == 0) {
        vUpdate->setSQL(vSet + QStringLiteral("BEL_CHIP=:BEL_CHIP AND BEL_KEY16=:BEL_KEY16"));
        vUpdate->setParam(QStringLiteral("BEL_CHIP"), aBellChip);
        vUpdate->setParam(QStringLiteral("BEL_KEY16"), aStatusKey16);
    } else {
        vUpdate->setSQL(vSet + QStringLiteral("BEL_ZRID=:BEL_ZRID"));
        vUpdate->setParam(QStringLiteral("BEL_ZRID"), vFlagged->value(0, QStringLiteral("BEL_ZRID")));
    }
    vUpdate->zrExecSQL();
    FConnection.RaiseEvent(QStringLiteral("DEVICE_STATUS_AIUD"));
}
