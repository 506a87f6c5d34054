#include "views/ZRHandlerGuard.h"

#include "views/ZRViewReport.h"

void ZRHandlerGuard::zrReport(const QString &aHandler, const QString &aMessage)
{
    if (FLastErrors.value(aHandler) == aMessage)
        return;
    FLastErrors.insert(aHandler, aMessage);
    ZRViewReport::zrReport(FClassName, aHandler, aMessage);
}
