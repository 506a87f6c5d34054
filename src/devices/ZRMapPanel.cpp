#include "devices/ZRMapPanel.h"

#include "views/TBellBase.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

ZRMapPanel::ZRMapPanel(QWidget *aParent)
    : QWidget(aParent)
{
    setObjectName(QStringLiteral("img_Map"));
    setAcceptDrops(true);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ZRMapPanel::zrSetPicture(const QImage &aPicture)
{
    FPicture = aPicture;
    FScaled = QPixmap();
    update();
}

void ZRMapPanel::paintEvent(QPaintEvent *)
{
    QPainter vPainter(this);
    vPainter.fillRect(rect(), palette().color(QPalette::Base));
    if (!FPicture.isNull()) {
        if (FScaled.size() != size())
            FScaled = QPixmap::fromImage(FPicture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        vPainter.drawPixmap(0, 0, FScaled);
    }
    vPainter.setPen(palette().color(QPalette::Mid));
    vPainter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ZRMapPanel::mouseReleaseEvent(QMouseEvent *aEvent)
{
    if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()))
        emit zrClicked();
}

void ZRMapPanel::resizeEvent(QResizeEvent *aEvent)
{
    QWidget::resizeEvent(aEvent);
    emit zrResized();
}

void ZRMapPanel::dragEnterEvent(QDragEnterEvent *aEvent)
{
    if (TBellWithCaption::zrDraggedBell(aEvent->mimeData()) >= 0)
        aEvent->acceptProposedAction();
    else
        aEvent->ignore();
}

void ZRMapPanel::dragMoveEvent(QDragMoveEvent *aEvent)
{
    if (TBellWithCaption::zrDraggedBell(aEvent->mimeData()) >= 0)
        aEvent->acceptProposedAction();
    else
        aEvent->ignore();
}

void ZRMapPanel::dropEvent(QDropEvent *aEvent)
{
    const qint64 vBell = TBellWithCaption::zrDraggedBell(aEvent->mimeData());
    if (vBell < 0) {
        aEvent->ignore();
        return;
    }
    aEvent->acceptProposedAction();
    emit zrDropped(aEvent->position().toPoint(), vBell);
}
