#include "engine/calls/ZRCallNotification.h"

#include "common/ZRTextLog.h"
#include "common/ZRTimeText.h"

#include <cstdio>

void ZRConsoleCallNotification::routine_ShowCallNotification(const QString &aTitle, const QString &aText,
                                                             const QDateTime &aTime)
{
    const QString vLine = aTitle + QLatin1Char(' ') + aText;
    AppendTextLog(QStringLiteral("LOG"), vLine);
    zrPrintLine(ZRTimeText::zrFromDateTime(aTime), vLine, stdout);
}
