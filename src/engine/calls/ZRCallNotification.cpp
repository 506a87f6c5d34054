#include "engine/calls/ZRCallNotification.h"

#include "common/ZRTextLog.h"
#include "common/ZRTimeText.h"

#include <cstdio>

void ZRConsoleCallNotification::routine_ShowCallNotification(const QString &aTitle, const QString &aText,
                                                             const QDateTime &aTime)
{
    const QString vLine = ZRTimeText::zrFromDateTime(aTime) + QLatin1Char(' ') + aTitle + QLatin1Char(' ') + aText;
    AppendTextLog(QStringLiteral("LOG"), aTitle + QLatin1Char(' ') + aText);
    std::fputs((vLine + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}
