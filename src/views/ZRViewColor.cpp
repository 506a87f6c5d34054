#include "views/ZRViewColor.h"

#include <QWidget>

namespace ZRViewColor {

QColor zrQColor(ZRColorValue aColor)
{
    return QColor::fromRgba(ZRColor::zrColorToArgb(aColor));
}

QColor zrQColor(const QString &aText, ZRColorValue aFallback)
{
    return zrQColor(ZRColor::zrStringToColor(aText).value_or(aFallback));
}

void zrSetBackground(QWidget *aWidget, const QColor &aColor)
{
    QPalette vPalette = aWidget->palette();
    vPalette.setColor(QPalette::Window, aColor);
    aWidget->setPalette(vPalette);
    aWidget->setAutoFillBackground(true);
}

} // namespace ZRViewColor
