#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// The image control the bell icons are made of: the picture stretched to the control and
// transparent around it, no border, no focus frame, no context menu, placed on its owner
// without a layout and in front of the map.
class ZRBellImage : public QWidget
{
    Q_OBJECT

public:
    explicit ZRBellImage(QWidget *aOwner);

    void zrSetPicture(const QImage &aPicture);
    const QImage &zrPicture() const { return FPicture; }
    // Drawn as large as fits, centred, instead of stretched (the display strip's picture).
    void zrSetKeepAspect(bool aKeepAspect);
    // A round glow of aColor behind the picture; an invalid colour draws none.
    void zrSetHalo(const QColor &aColor);
    const QColor &zrHalo() const { return FHalo; }

protected:
    void paintEvent(QPaintEvent *aEvent) override;

private:
    QImage FPicture;
    bool FKeepAspect = false;
    QColor FHalo;
    QPixmap FScaled; // FPicture at the control's size, made once per size
};
