#pragma once

#include "views/ZRBellImage.h"

#include <QPoint>
#include <QString>

class ZRBellPlacement;

// A bell icon on a map panel of the device screen, centred on the bell's place (FLeft, FTop:
// fractions 0..1 of the panel's width and height, the bell's BEL_LEFT and BEL_TOP), so it
// stays on the same spot of the plan when the panel is resized.
class TBellBase : public ZRBellImage
{
    Q_OBJECT

public:
    TBellBase(QWidget *aOwner, qint64 aBEL_ZRID, double aLeft, double aTop);

    qint64 FBEL_ZRID = 0;
    double FLeft = 0.0;
    double FTop = 0.0;

    // image/<aImageFileName> of the station folder ("call.gif").
    void oroutine_SetCallImage1(const QString &aImageFileName);
    void oroutine_SetCancelImage();
    // aWidth and aHeight are fractions of the owner's size.
    void oroutine_SetRlativePositionAndScale(double aWidth, double aHeight);
};

// The device screen's icon that places, moves and removes its bell, only in map edit mode 3:
// pressing it makes its bell the current placed-bells row, dragging it (past the system's
// drag distance) and dropping it on the map or on an icon stores the drop point as the bell's
// position (clamped to 0..1), a double-click takes the bell off the map.
class TBellWithCaption : public TBellBase
{
    Q_OBJECT

public:
    // The device screen's icon size: fractions of the map panel.
    static constexpr double cWidth = 0.06875;
    static constexpr double cHeight = 0.11228813559322035;

    TBellWithCaption(QWidget *aOwner, ZRBellPlacement &aPlacement, qint64 aBEL_ZRID, double aLeft, double aTop);

    // Size and place again with the screen's own fractions (after a resize of the map).
    void zrRelayout() { oroutine_SetRlativePositionAndScale(cWidth, cHeight); }

    // What a drag carries: the dragged bell's id. The map panel's own drop handling reads it.
    static QString zrMimeType();
    static qint64 zrDraggedBell(const class QMimeData *aData);

protected:
    void mousePressEvent(QMouseEvent *aEvent) override;
    void mouseMoveEvent(QMouseEvent *aEvent) override;
    void mouseReleaseEvent(QMouseEvent *aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override;
    void dragEnterEvent(QDragEnterEvent *aEvent) override;
    void dragMoveEvent(QDragMoveEvent *aEvent) override;
    void dropEvent(QDropEvent *aEvent) override;

private:
    bool zrEditing() const;
    // Makes this bell's row the current one; false when the placed-bells rows lack it.
    bool zrLocate();
    void PanelMouseDown(const QPoint &aPos);
    // A drop at aPos (this icon's coordinates) of the icon of aSourceBell.
    void CommonDragDrop(const QPoint &aPos, qint64 aSourceBell);
    void zrRemoveFromMap();

    ZRBellPlacement &FPlacement;
    bool FPressed = false;
    QPoint FPressPos;
};
