#include "views/ZRBarPainter.h"

#include <QPainter>

void zrPaintBar(QPainter &aPainter, const QRectF &aRect, const ZRBarLook &aBar)
{
    if (aRect.width() < 2 || aRect.height() < 2)
        return;
    aPainter.save();
    aPainter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF vInner = aRect.adjusted(1, 1, -1, -1);
    // A bar without a maximum is full: its dealing time is reached at once.
    const qreal vFraction =
        aBar.Maximum > 0 ? qBound<qreal>(0, qreal(aBar.Position) / qreal(aBar.Maximum), 1) : qreal(1);
    // The part still to go is a shade of whatever lies below, so the bar reads on every fill.
    aPainter.fillRect(vInner, QColor(0, 0, 0, 40));
    if (vFraction > 0)
        aPainter.fillRect(QRectF(vInner.left(), vInner.top(), vInner.width() * vFraction, vInner.height()), aBar.Bar);
    aPainter.setPen(QPen(aBar.Frame, 1));
    aPainter.setBrush(Qt::NoBrush);
    aPainter.drawRect(aRect.adjusted(0.5, 0.5, -0.5, -0.5));
    aPainter.restore();
}
