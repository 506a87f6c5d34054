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

void ZRBellImage::paintEvent(QPaintEvent *)
{
    if (FPicture.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSize vSize = FKeepAspect ? FPicture.size().scaled(size(), Qt::KeepAspectRatio) : size();
    if (FScaled.size() != vSize)
        FScaled = QPixmap::fromImage(FPicture.scaled(vSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter(this).drawPixmap((width() - vSize.width()) / 2, (height() - vSize.height()) / 2, FScaled);
}
