#include "views/ZRMapPage.h"

#include "views/TBell.h"

#include "views/ZRPictureDecoder.h"

#include <QPainter>

ZRMapPage::ZRMapPage(qint64 aTag, QWidget *aParent)
    : QWidget(aParent)
    , FTag(aTag)
{
    setObjectName(aTag == 0 ? QStringLiteral("ts_Default") : QStringLiteral("ts_Map") + QString::number(aTag));
}

void ZRMapPage::zrSetPictureBytes(const QByteArray &aBytes)
{
    FPicture = QImage();
    FScaled = QPixmap();
    update();
    const quint64 vRequest = ++FRequest;
    FDecoding = !aBytes.isEmpty();
    if (!FDecoding) {
        emit zrPictureReady(false);
        return;
    }
    ZRPictureDecoder::zrDecodeLater(aBytes, this, [this, vRequest](const ZRPictureDecoder::ZRDecoded &aDecoded) {
        if (vRequest != FRequest)
            return;
        FDecoding = false;
        FPicture = aDecoded.Image;
        update();
        emit zrPictureReady(!FPicture.isNull());
    });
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
            vPainter.drawText(rect(), Qt::AlignCenter,
                              FDecoding ? QStringLiteral("Loading Map Picture") : QStringLiteral("No Map Picture"));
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
