#include "app/ZRStationLog.h"

#include "common/ZRTextLog.h"
#include "common/ZRTimeText.h"

#include <cstdio>

void zrStationLog(const QString &aText)
{
    AppendTextLog(QStringLiteral("LOG"), aText);
    const QByteArray vLine = (ZRTimeText::zrNowText() + QLatin1Char(' ') + aText + QLatin1Char('\n')).toUtf8();
    std::fputs(vLine.constData(), stdout);
    std::fflush(stdout);
}
