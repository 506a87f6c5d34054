#include "engine/calls/ZRRemindTransmit.h"

#include "engine/receiver/ZRFrames.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

ZRRemindTransmit::ZRRemindTransmit(ZRConnection &aConnection)
    : FConnection(aConnection)
{
}

QByteArray ZRRemindTransmit::zrTransmitFrame(const QString &aBellChip, const QString &aBellKey16)
{
    return zrSTX + aBellKey16.trimmed().toLatin1() + ' ' + aBellChip.trimmed().toLatin1() + zrETX;
}

bool ZRRemindTransmit::routine_RemindCall(qint64 aCAL_ZRID)
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("SELECT BEL_CHIP, BEL_KEY16, BEL_SEND FROM T_DATE_LIST\n"
                                  "JOIN T_BELL ON BEL_CHIP = CAL_BELL_CHIP AND BEL_KEY16 = CAL_BELL_KEY16\n"
                                  "WHERE CAL_ZRID=:CAL_ZRID"));
    vQuery->setParam(QStringLiteral("CAL_ZRID"), aCAL_ZRID);
    vQuery->open();
    if (vQuery->recordCount() != 1 || vQuery->value(0, QStringLiteral("BEL_SEND")).toString().trimmed() != "O")
        return false;
    if (!FWriter)
        return false;
    return FWriter(zrTransmitFrame(vQuery->value(0, QStringLiteral("BEL_CHIP")).toString(),
                                   vQuery->value(0, QStringLiteral("BEL_KEY16")).toString()));
}
