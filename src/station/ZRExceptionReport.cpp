#include "station/ZRExceptionReport.h"

#include "common/ZRNotifier.h"

#include <QObject>
#include <QStringList>

namespace {
const QString cWatchdog = QStringLiteral("Timer_CheckComPortConnected");
const QString cPurgeFailed = QStringLiteral("PurgeComm function failed");
// The last watchdog report kept for withdrawal; the main thread only.
QString gWatchdogError;

void zrShow(ZRSenderKind aKind, const QString &aClassName, const QString &aName, const QString &aMessage)
{
    const QString vText = zrExceptionReportText(aKind, aClassName, aName, aMessage);
    if (aKind == ZRSenderKind::skComponent && aName == cWatchdog && aMessage.contains(cPurgeFailed))
        gWatchdogError = vText;
    ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Error"), vText);
}
} // namespace

QString zrExceptionReportText(ZRSenderKind aKind, const QString &aClassName, const QString &aName,
                              const QString &aMessage)
{
    QStringList vLines{QStringLiteral("Sender.ClassName: ") + aClassName};
    if (aKind != ZRSenderKind::skOther)
        vLines.append(QStringLiteral("Sender.Name: ") + aName);
    vLines.append(QStringLiteral("E.Message: ") + aMessage);
    return vLines.join(QLatin1Char('\r'));
}

void zrReportException(const QString &aClassName, const QString &aName, const QString &aMessage)
{
    zrShow(ZRSenderKind::skComponent, aClassName, aName, aMessage);
}

void zrReportException(const QObject *aSender, const QString &aMessage)
{
    if (!aSender) {
        zrShow(ZRSenderKind::skOther, QString(), QString(), aMessage);
        return;
    }
    const ZRSenderKind vKind = aSender->isWidgetType() ? ZRSenderKind::skWindowedControl : ZRSenderKind::skComponent;
    zrShow(vKind, QString::fromLatin1(aSender->metaObject()->className()), aSender->objectName(), aMessage);
}

void zrWithdrawWatchdogError()
{
    if (gWatchdogError.isEmpty())
        return;
    ZRNotifier::zrInstance().zrWithdrawMessage(gWatchdogError);
    gWatchdogError.clear();
}
