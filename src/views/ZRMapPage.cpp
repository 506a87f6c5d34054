#include "views/ZRMapPage.h"

#include "views/TBell.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

ZRMapPage::ZRMapPage(qint64 aTag, QWidget *aParent)
    : QWidget(aParent)
    , FTag(aTag)
{
    setObjectName(aTag == 0 ? QStringLiteral("ts_Default") : QStringLiteral("ts_Map") + QString::number(aTag));
}

bool ZRMapPage::zrSetPictureBytes(const QByteArray &aBytes)
{
    FPicture = QImage();
    FScaled = QPixmap();
    update();
    if (aBytes.isEmpty())
        return false;
    QBuffer vBuffer;
    vBuffer.setData(aBytes);
    QImageReader vReader(&vBuffer);
    const QSize vSize = vReader.size();
    if (vSize.isValid() && (vSize.width() > cMaxSide || vSize.height() > cMaxSide))
        vReader.setScaledSize(vSize.scaled(cMaxSide, cMaxSide, Qt::KeepAspectRatio));
    FPicture = vReader.read();
    if (FPicture.isNull())
        return false;
    if (FPicture.width() > cMaxSide || FPicture.height() > cMaxSide)
        FPicture = FPicture.scaled(cMaxSide, cMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return true;
}

void ZRMapPage::mousePressEvent(QMouseEvent *aEvent)
{
    QWidget::mousePressEvent(aEvent);
    emit zrClicked();
}

void ZRMapPage::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    if (FPicture.isNull()) {
        // A map without a usable picture still carries its icons; say why the plan is missing.
        if (FTag != 0) {
            QPainter vPainter(this);
            vPainter.setPen(QColor(110, 110, 110));
            vPainter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No Map Picture"));
        }
        return;
    }
    if (FScaled.size() != size())
        FScaled = QPixmap::fromImage(FPicture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter(this).drawPixmap(0, 0, FScaled);
}

void ZRMapPage::resizeEvent(QResizeEvent *aEvent)
{
    QWidget::resizeEvent(aEvent);
    for (TBell *vBell : findChildren<TBell *>(Qt::FindDirectChildrenOnly))
        vBell->oroutine_SetRlativePositionAndScale();
}
