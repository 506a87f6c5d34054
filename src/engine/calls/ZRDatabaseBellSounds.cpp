#include "engine/calls/ZRDatabaseBellSounds.h"

#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

ZRDatabaseBellSounds::ZRDatabaseBellSounds(ZRConnection &aConnection)
    : FConnection(aConnection)
{
}

QStringList ZRDatabaseBellSounds::zrBellSounds(const QString &aBEL_CHIP, const QString &aBEL_KEY16)
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("SELECT BEL_SOUND FROM T_BELL WHERE BEL_CHIP=:BEL_CHIP AND BEL_KEY16=:BEL_KEY16"));
    vQuery->setParam(QStringLiteral("BEL_CHIP"), aBEL_CHIP);
    vQuery->setParam(QStringLiteral("BEL_KEY16"), aBEL_KEY16);
    vQuery->open();
    QStringList vSounds;
    for (int i = 0; i < vQuery->recordCount(); ++i)
        vSounds << vQuery->value(i, QStringLiteral("BEL_SOUND")).toString();
    return vSounds;
}

std::optional<ZRCallBell> ZRDatabaseBellSounds::zrCallBell(qint64 aCAL_ID)
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("SELECT CAL_BELL_CHIP, CAL_BELL_KEY16 FROM T_DATE_LIST WHERE CAL_ZRID=:CAL_ZRID"));
    vQuery->setParam(QStringLiteral("CAL_ZRID"), aCAL_ID);
    vQuery->open();
    if (vQuery->recordCount() == 0)
        return std::nullopt;
    return ZRCallBell{vQuery->value(0, QStringLiteral("CAL_BELL_CHIP")).toString(),
                      vQuery->value(0, QStringLiteral("CAL_BELL_KEY16")).toString()};
}
