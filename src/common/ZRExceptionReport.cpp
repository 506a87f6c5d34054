#include "common/ZRExceptionReport.h"

#include "common/ZRNotifier.h"

#include <QStringList>

QString zrExceptionReportText(const QString &aClassName, const QString &aName, const QString &aMessage)
{
    QStringList vLines{QStringLiteral("Sender.ClassName: ") + aClassName};
    if (!aName.isEmpty())
        vLines.append(QStringLiteral("Sender.Name: ") + aName);
    vLines.append(QStringLiteral("E.Message: ") + aMessage);
    return vLines.join(QLatin1Char('\r'));
}

void zrReportException(const QString &aClassName, const QString &aName, const QString &aMessage)
{
    ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Error"), zrExceptionReportText(aClassName, aName, aMessage));
}
