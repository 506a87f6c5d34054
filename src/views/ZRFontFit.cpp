#include "views/ZRFontFit.h"

#include <QFontMetrics>
#include <QHash>
#include <QStringList>

namespace ZRFontFit {

namespace {

bool zrFits(QFont aFont, int aPixelSize, const QString &aText, const QSize &aRoom)
{
    aFont.setPixelSize(aPixelSize);
    const QSize vText = QFontMetrics(aFont).size(0, aText);
    return vText.width() <= aRoom.width() && vText.height() <= aRoom.height();
}

int zrMeasure(const QFont &aFont, const QString &aText, const QSize &aRoom)
{
    if (aRoom.width() < 1 || aRoom.height() < 1 || !zrFits(aFont, 1, aText, aRoom))
        return 0;
    // A text grows with its size, so halving finds the size that counting up would stop at.
    int vLow = 1;
    int vHigh = aRoom.height() + 1;
    while (vHigh - vLow > 1) {
        const int vMiddle = (vLow + vHigh) / 2;
        if (zrFits(aFont, vMiddle, aText, aRoom))
            vLow = vMiddle;
        else
            vHigh = vMiddle;
    }
    return vLow;
}

} // namespace

QString zrDrawnText(const QString &aText)
{
    QString vText = aText;
    vText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    vText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Blanks that keep joined texts apart would only push a centred line off its centre.
    QStringList vLines = vText.split(QLatin1Char('\n'));
    for (QString &vLine : vLines)
        vLine = vLine.trimmed();
    return vLines.join(QLatin1Char('\n'));
}

int zrFitPixelSize(const QFont &aFont, const QString &aText, const QSize &aLabel, int aMargin)
{
    const QSize vRoom(aLabel.width() - 2 * aMargin, aLabel.height() - 2);
    const QString vText = zrDrawnText(aText);
    // Every refresh fills the blocks with mostly the same texts in the same rows: measuring once
    // per text, font and room keeps a refresh from measuring hundreds of times. GUI thread only.
    static QHash<QString, int> sFitted;
    const QString vKey = aFont.key() + QLatin1Char('\x1f') + QString::number(vRoom.width()) + QLatin1Char('x') +
                         QString::number(vRoom.height()) + QLatin1Char('\x1f') + vText;
    const auto vKnown = sFitted.constFind(vKey);
    if (vKnown != sFitted.constEnd())
        return *vKnown;
    // A ward's open calls in the main, sub and last block's rooms: thousands of entries.
    if (sFitted.size() > 32768)
        sFitted.clear();
    const int vSize = zrMeasure(aFont, vText, vRoom);
    sFitted.insert(vKey, vSize);
    return vSize;
}

} // namespace ZRFontFit
