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

} // namespace ZRCallStatus
