#include "engine/calls/ZRCallContext.h"

#include "common/ZRTimeText.h"
#include "store/ZRConnection.h"

ZRCallContext::ZRCallContext(ZRConnection &aConnection, ZRCallSettingsSource aSettings, const ZRAccount &aAccount,
                             ZRSoundList &aSounds, ZRSoundPlayer &aPlayer)
    : FConnection(aConnection)
    , FSettings(std::move(aSettings))
    , FQueues(aConnection, FSettings, aAccount)
    , FSounds(aSounds)
    , FPlayer(aPlayer)
    , FBellSounds(aConnection)
{
}

ZRCallList ZRCallContext::zrCallsOnScreen() const
{
    return FView ? FView->zrCallsOnScreen() : ZRCallList();
}

void ZRCallContext::zrSetNotification(ZRCallNotification *aNotification)
{
    FNotification = aNotification ? aNotification : &FConsole;
}

void ZRCallContext::routine_ShowCallNotification(const QString &aTitle, const QString &aText, const QDateTime &aTime)
{
    FNotification->routine_ShowCallNotification(aTitle, aText, aTime);
}

QString zrCallTime(const QDateTime &aTime)
{
    return ZRTimeText::zrFromDateTime(aTime);
}

QString routine_GetDisplay(const QString &aDisplay1, const QString &aDisplay2)
{
    const QString vDisplay1 = aDisplay1.trimmed();
    const QString vDisplay2 = aDisplay2.trimmed();
    if (vDisplay1.isEmpty())
        return vDisplay2;
    if (vDisplay2.isEmpty())
        return vDisplay1;
    return vDisplay1 + vDisplay2;
}

QString func_GetResponseInfo(const QString &aBellChipID, const QString &aBellKey16, const QString &aBellDisplay1,
                             const QString &aBellDisplay2)
{
    const QString vDisplay = routine_GetDisplay(aBellDisplay1, aBellDisplay2);
    if (aBellChipID.trimmed().isEmpty())
        return vDisplay;
    return vDisplay + QLatin1Char('(') + aBellChipID.trimmed() + QLatin1Char('-') + aBellKey16.trimmed() +
           QLatin1Char(')');
}
