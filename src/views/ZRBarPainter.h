#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The dealing-time bar of the call block and the map icon: a solid bar from the left, filled
// by aPosition of aMaximum, on a thin frame.
struct ZRBarLook
{
    qint64 Position = 0;
    qint64 Maximum = 0;
    QColor Bar;
    QColor Frame = QColor(128, 128, 128);
};

void zrPaintBar(QPainter &aPainter, const QRectF &aRect, const ZRBarLook &aBar);
