#include "common/ZRTimeText.h"

#include "common/ZRClock.h"

#include <cstdlib>

namespace ZRTimeText {

namespace {
const QString cFormat = QStringLiteral("yy-MM-dd HH:mm:ss");

QString zrTwo(qint64 aValue)
{
    return QStringLiteral("%1").arg(aValue, 2, 10, QLatin1Char('0'));
}
} // namespace

QString zrFromDateTime(const QDateTime &aTime)
{
    return aTime.toString(cFormat);
}

QString zrNowText()
{
    return zrFromDateTime(ZRClock::zrNow());
}

QDateTime zrToDateTime(const QString &aText)
{
    // Parsed by hand: Qt reads "yy" as 19yy, which loses 29 February of 2000.
    static const QString cShape = QStringLiteral("99-99-99 99:99:99");
    if (aText.size() != zrTimeTextLength)
        return {};
    for (int i = 0; i < zrTimeTextLength; ++i) {
        const QChar c = aText.at(i);
        if (cShape.at(i) == QLatin1Char('9') ? !c.isDigit() || c.unicode() > '9' : c != cShape.at(i))
            return {};
    }
    const auto vPart = [&aText](int aPos) { return aText.mid(aPos, 2).toInt(); };
    const int vCentury = ZRClock::zrNow().date().year() / 100 * 100;
    const QDate vDate(vCentury + vPart(0), vPart(3), vPart(6));
    const QTime vTime(vPart(9), vPart(12), vPart(15));
    if (!vDate.isValid() || !vTime.isValid())
        return {};
    return QDateTime(vDate, vTime);
}

qint64 zrSecondsBetween(const QDateTime &aFrom, const QDateTime &aTo)
{
    return std::llabs(aFrom.msecsTo(aTo)) / 1000;
}

qint64 zrSecondsBetween(const QString &aFrom, const QString &aTo)
{
    return zrSecondsBetween(zrToDateTime(aFrom), zrToDateTime(aTo));
}

QString zrElapsedText(qint64 aSeconds)
{
    if (aSeconds < 0)
        aSeconds = 0;
    const qint64 vHours = aSeconds / 3600;
    const QString vRest = zrTwo((aSeconds / 60) % 60) + QLatin1Char(':') + zrTwo(aSeconds % 60);
    if (vHours < 24)
        return zrTwo(vHours) + QLatin1Char(':') + vRest;
    return QString::number(vHours / 24) + QLatin1Char(':') + zrTwo(vHours % 24) + QLatin1Char(':') + vRest;
}

} // namespace ZRTimeText
