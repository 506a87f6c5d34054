#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// The fit rule of the station's labels: the largest font size, counting up from 1, at which the
// text, measured centred, stays within the label's height minus 2 and its width minus twice the
// margin. Sizes are pixel sizes; line breaks (also a lone carriage return) start new lines.
namespace ZRFontFit {

inline constexpr int zrLabelMargin = 3;
// Below this a text is not read, fitted or not: it is drawn at this size and cut instead.
inline constexpr int zrMinimumPixelSize = 8;

// 0 when not even size 1 fits.
int zrFitPixelSize(const QFont &aFont, const QString &aText, const QSize &aLabel, int aMargin = zrLabelMargin);
// The text as it is measured and drawn: one line per line break, each without its blanks.
QString zrDrawnText(const QString &aText);

} // namespace ZRFontFit
