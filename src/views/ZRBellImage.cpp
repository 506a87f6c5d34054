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

void ZRBellImage::paintEvent(QPaintEvent *)
{
    if (FPicture.isNull() || width() <= 0 || height() <= 0)
        return;
    if (FScaled.size() != size())
        FScaled = QPixmap::fromImage(FPicture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter(this).drawPixmap(0, 0, FScaled);
}
