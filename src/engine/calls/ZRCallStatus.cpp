#include "engine/calls/ZRCallStatus.h"

namespace ZRCallStatus {

bool zrIsOpen(const QString &aStatus)
{
    return aStatus == cNew || aStatus == cRecall || aStatus == cReceived;
}

bool zrIsNewOrRecall(const QString &aStatus)
{
    return aStatus == cNew || aStatus == cRecall;
}

bool zrIsPending(const QString &aStatus)
{
    return aStatus == cKeyComplete || aStatus == cMouseComplete || aStatus == cMobileComplete;
}

bool zrIsFinal(const QString &aStatus)
{
    return aStatus == cKeyFinal || aStatus == cMouseFinal || aStatus == cMobileFinal;
}

QString zrFinalOf(const QString &aStatus)
{
    if (aStatus == cKeyComplete)
        return cKeyFinal;
    if (aStatus == cMouseComplete)
        return cMouseFinal;
    if (aStatus == cMobileComplete)
        return cMobileFinal;
    return QString();
}

QString zrPendingOf(const QString &aStatus)
{
    for (const QString &vPending : {cKeyComplete, cMouseComplete, cMobileComplete})
        if (zrFinalOf(vPending) == aStatus)
            return vPending;
    return QString();
}

QStringList zrOpenStatuses()
{
    return {cNew, cRecall, cReceived};
}

QStringList zrShownStatuses()
{
    return zrOpenStatuses() + QStringList{cKeyComplete, cMouseComplete, cMobileComplete};
}

QStringList zrPhaseOf(const QString &aStatus)
{
    const QString vStatus = aStatus.trimmed();
    if (zrIsOpen(vStatus))
        return zrOpenStatuses();
    if (zrIsPending(vStatus))
        return {vStatus, zrFinalOf(vStatus)};
    return {vStatus};
}

QString zrSQL(const QString &aStatus)
{
    return QLatin1Char('\'') + aStatus + QLatin1Char('\'');
}

QString zrInSQL(const QString &aColumn, const QStringList &aStatuses)
{
    QStringList vLiterals;
    for (const QString &vStatus : aStatuses)
        vLiterals << zrSQL(vStatus);
    return aColumn + QStringLiteral(" IN (") + vLiterals.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace ZRCallStatus
