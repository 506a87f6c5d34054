#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// The map picture of the device screen (img_Map): the plan stretched over the whole control,
// the owner of the bell icons, and the target of their drops.
class ZRMapPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ZRMapPanel(QWidget *aParent = nullptr);

    // A null picture shows the empty panel.
    void zrSetPicture(const QImage &aPicture);
    const QImage &zrPicture() const { return FPicture; }
    bool zrHasPicture() const { return !FPicture.isNull(); }

signals:
    void zrClicked();
    // A bell icon was dropped at aPos (this control's pixels).
    void zrDropped(const QPoint &aPos, qint64 aBEL_ZRID);
    void zrResized();

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void mouseReleaseEvent(QMouseEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;
    void dragEnterEvent(QDragEnterEvent *aEvent) override;
    void dragMoveEvent(QDragMoveEvent *aEvent) override;
    void dropEvent(QDropEvent *aEvent) override;

private:
    QImage FPicture;
    QPixmap FScaled; // FPicture at the control's size, made once per size
};
