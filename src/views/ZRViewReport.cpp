#include "views/ZRViewReport.h"

#include "common/ZRNotifier.h"

namespace {

ZRViewReport::ZRReporter &zrReporter()
{
    static ZRViewReport::ZRReporter vReporter;
    return vReporter;
}

} // namespace

namespace ZRViewReport {

void zrSetReporter(ZRReporter aReporter)
{
    zrReporter() = std::move(aReporter);
}

void zrReport(const QString &aClassName, const QString &aName, const QString &aMessage)
{
    if (zrReporter())
        zrReporter()(aClassName, aName, aMessage);
    else
        ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Error"), aMessage);
}

} // namespace ZRViewReport
