#include "views/ZRBellImage.h"

#include <QPainter>

ZRBellImage::ZRBellImage(QWidget *aOwner)
    : QWidget(aOwner)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    raise();
}

void ZRBellImage::zrSetPicture(const QImage &aPicture)
{
    // The same picture again (a full read of the calls) draws nothing.
    if (!FPicture.isNull() && FPicture.cacheKey() == aPicture.cacheKey())
        return;
    FPicture = aPicture;
    FScaled = QPixmap();
    update();
}

void ZRBellImage::zrSetKeepAspect(bool aKeepAspect)
{
    FKeepAspect = aKeepAspect;
    FScaled = QPixmap();
    update();
}

void ZRBellImage::zrSetHalo(const QColor &aColor)
{
    if (FHalo == aColor)
        return;
    FHalo = aColor;
    update();
}

void ZRBellImage::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    if (FHalo.isValid()) {
        QPainter vPainter(this);
        vPainter.setRenderHint(QPainter::Antialiasing, true);
        QRadialGradient vGlow(QRectF(rect()).center(), qMin(width(), height()) / 2.0);
        QColor vEdge = FHalo;
        vEdge.setAlpha(0);
        vGlow.setColorAt(0.0, FHalo);
        vGlow.setColorAt(0.75, FHalo);
        vGlow.setColorAt(1.0, vEdge);
        vPainter.setPen(Qt::NoPen);
        vPainter.setBrush(vGlow);
        vPainter.drawEllipse(rect());
    }
    if (FPicture.isNull())
        return;
    const QSize vSize = FKeepAspect ? FPicture.size().scaled(size(), Qt::KeepAspectRatio) : size();
    if (FScaled.size() != vSize)
        FScaled = QPixmap::fromImage(FPicture.scaled(vSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter(this).drawPixmap((width() - vSize.width()) / 2, (height() - vSize.height()) / 2, FScaled);
}
