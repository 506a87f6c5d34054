#include "views/ZRViewColor.h"

namespace ZRViewColor {

QColor zrQColor(ZRColorValue aColor)
{
    return QColor::fromRgba(ZRColor::zrColorToArgb(aColor));
}

QColor zrQColor(const QString &aText, ZRColorValue aFallback)
{
    return zrQColor(ZRColor::zrStringToColor(aText).value_or(aFallback));
}

} // namespace ZRViewColor
