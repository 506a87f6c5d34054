#include "views/ZRCallBlockLook.h"

#include "ui/ZRContrast.h"
#include "views/ZRFontFit.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>

namespace ZRCallBlockGeometry {

QRect zrPanel(const QRect &aBlock)
{
    const int vInset = ZRCallBlockLook::zrOuterMargin + ZRCallBlockLook::zrShadowOffset;
    return aBlock.adjusted(vInset, vInset, -vInset, -vInset);
}

QRect zrGrid(const QRect &aBlock, int aRounding)
{
    return zrPanel(aBlock).adjusted(aRounding, aRounding, -aRounding, -aRounding);
}

QRect zrRow(const QRect &aGrid, const std::array<int, 5> &aPercent, int aIndex)
{
    int vSum = 0;
    for (const int vPercent : aPercent)
        vSum += qMax(0, vPercent);
    if (vSum <= 0 || aGrid.height() <= 0)
        return QRect(aGrid.left(), aGrid.top(), aGrid.width(), 0);
    // Edges from the running sum, so the rows always meet and fill the grid exactly.
    int vBefore = 0;
    for (int i = 0; i < aIndex; ++i)
        vBefore += qMax(0, aPercent[i]);
    const int vTop = int(qint64(aGrid.height()) * vBefore / vSum);
    const int vBottom = int(qint64(aGrid.height()) * (vBefore + qMax(0, aPercent[aIndex])) / vSum);
    return QRect(aGrid.left(), aGrid.top() + vTop, aGrid.width(), vBottom - vTop);
}

} // namespace ZRCallBlockGeometry

namespace {

// A soft edge of a few rings fading outwards, the same on every side, around a panel of aPanel
// at (zrShadowOffset, zrShadowOffset) of the picture.
QImage zrShadowImage(const QSize &aPanel, qreal aRounding, qreal aRatio)
{
    const int vOffset = ZRCallBlockLook::zrShadowOffset;
    QImage vImage((aPanel + QSize(2 * vOffset, 2 * vOffset)) * aRatio, QImage::Format_ARGB32_Premultiplied);
    vImage.setDevicePixelRatio(aRatio);
    vImage.fill(Qt::transparent);
    QPainter vPainter(&vImage);
    vPainter.setRenderHint(QPainter::Antialiasing, true);
    vPainter.setBrush(Qt::NoBrush);
    const QRectF vPanel(vOffset, vOffset, aPanel.width(), aPanel.height());
    for (int i = 1; i <= vOffset; ++i) {
        vPainter.setPen(QPen(QColor(0, 0, 0, 70 - i * 12), 1.0));
        vPainter.drawRoundedRect(vPanel.adjusted(-i + 0.5, -i + 0.5, i - 0.5, i - 0.5), aRounding + i, aRounding + i);
    }
    return vImage;
}

void zrPaintShadow(QPainter &aPainter, const QRectF &aPanel, qreal aRounding)
{
    // Stroking the rings anew took most of a block's paint every second: they are drawn once
    // for each panel size and rounding. GUI thread only.
    static QCache<QString, QImage> sShadows(64);
    const qreal vRatio = aPainter.device() ? aPainter.device()->devicePixelRatioF() : 1.0;
    const QSize vSize = aPanel.size().toSize();
    const QString vKey =
        QStringLiteral("%1x%2 %3 %4").arg(vSize.width()).arg(vSize.height()).arg(aRounding).arg(vRatio);
    QImage *vImage = sShadows.object(vKey);
    if (!vImage) {
        vImage = new QImage(zrShadowImage(vSize, aRounding, vRatio));
        sShadows.insert(vKey, vImage);
    }
    const int vOffset = ZRCallBlockLook::zrShadowOffset;
    aPainter.drawImage(aPanel.topLeft() - QPointF(vOffset, vOffset), *vImage);
}

void zrPaintLogo(QPainter &aPainter, const QRect &aRoom, const QImage &aLogo)
{
    if (aLogo.isNull() || aRoom.width() <= 0 || aRoom.height() <= 0)
        return;
    const QSize vSize = aLogo.size().scaled(aRoom.size(), Qt::KeepAspectRatio);
    const QRect vTarget(aRoom.left() + (aRoom.width() - vSize.width()) / 2,
                        aRoom.top() + (aRoom.height() - vSize.height()) / 2, vSize.width(), vSize.height());
    aPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    aPainter.drawImage(vTarget, aLogo);
}

// A row's text as a transparent picture. Texts a metre high are drawn as outlines, which costs
// milliseconds each; the rows keep their texts and colours from second to second, so each one is
// drawn once and then only copied.
QImage zrTextImage(const QSize &aSize, qreal aRatio, const QString &aText, const QFont &aFont, const QColor &aColor)
{
    static QCache<QString, QImage> sImages(64 * 1024 * 1024);
    const QString vKey = aFont.key() + QLatin1Char('\x1f') + QString::number(aSize.width()) + QLatin1Char('x') +
                         QString::number(aSize.height()) + QLatin1Char('@') + QString::number(aRatio) +
                         QLatin1Char('\x1f') + QString::number(aColor.rgba()) + QLatin1Char('\x1f') + aText;
    if (const QImage *vKnown = sImages.object(vKey))
        return *vKnown;
    auto *vImage = new QImage(aSize * aRatio, QImage::Format_ARGB32_Premultiplied);
    vImage->setDevicePixelRatio(aRatio);
    vImage->fill(Qt::transparent);
    {
        QPainter vPainter(vImage);
        vPainter.setRenderHint(QPainter::TextAntialiasing, true);
        vPainter.setFont(aFont);
        vPainter.setPen(aColor);
        vPainter.drawText(QRect(QPoint(0, 0), aSize), Qt::AlignCenter, aText);
    }
    const QImage vResult = *vImage;
    sImages.insert(vKey, vImage, int(qMin<qint64>(vImage->sizeInBytes(), 64 * 1024 * 1024)));
    return vResult;
}

void zrPaintRow(QPainter &aPainter, const QRect &aRow, const ZRCallBlockLook::ZRRow &aText, const QFont &aFont)
{
    if (aText.Text.isEmpty() || aRow.height() <= 0)
        return;
    const QRect vLabel = aRow.adjusted(ZRFontFit::zrLabelMargin, 1, -ZRFontFit::zrLabelMargin, -1);
    if (vLabel.width() <= 0 || vLabel.height() <= 0)
        return;
    QFont vFont = aFont;
    vFont.setPixelSize(qMax(ZRFontFit::zrMinimumPixelSize, aText.PixelSize));
    const QString vText = ZRFontFit::zrDrawnText(aText.Text);
    if (aText.PixelSize >= ZRFontFit::zrMinimumPixelSize) {
        const qreal vRatio = aPainter.device() ? aPainter.device()->devicePixelRatioF() : 1.0;
        aPainter.drawImage(vLabel.topLeft(), zrTextImage(vLabel.size(), vRatio, vText, vFont, aText.Color));
        return;
    }
    aPainter.setFont(vFont);
    aPainter.setPen(aText.Color);
    // Too long for a size one can read: the start of each line, cut where the label ends.
    QStringList vLines = vText.split(QLatin1Char('\n'));
    for (QString &vLine : vLines)
        vLine = aPainter.fontMetrics().elidedText(vLine, Qt::ElideRight, vLabel.width());
    aPainter.save();
    aPainter.setClipRect(vLabel);
    aPainter.drawText(vLabel, Qt::AlignCenter, vLines.join(QLatin1Char('\n')));
    aPainter.restore();
}

// A dark tab in the panel's top right corner: how many calls are open beyond the blocks.
QString zrHiddenText(const ZRCallBlockLook &aLook)
{
    return QStringLiteral("+") + QString::number(aLook.Hidden);
}

QFont zrHiddenFont(const QRect &aPanel, const ZRCallBlockLook &aLook)
{
    const QSize vRoom(aPanel.width() / 2, qMax(1, aPanel.height() / 5));
    QFont vFont = aLook.Font;
    vFont.setBold(true);
    vFont.setPixelSize(
        qMax(ZRFontFit::zrMinimumPixelSize, ZRFontFit::zrFitPixelSize(vFont, zrHiddenText(aLook), vRoom)));
    return vFont;
}

void zrPaintHidden(QPainter &aPainter, const QRect &aBlock, const ZRCallBlockLook &aLook)
{
    const QRect vTab = ZRCallBlockGeometry::zrHiddenTab(aBlock, aLook);
    if (vTab.isEmpty())
        return;
    const QFont vFont = zrHiddenFont(ZRCallBlockGeometry::zrPanel(aBlock), aLook);
    const int vPad = QFontMetrics(vFont).height() / 4;
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(QColor(0, 0, 0, 200));
    aPainter.drawRoundedRect(vTab, vPad, vPad);
    aPainter.setFont(vFont);
    aPainter.setPen(Qt::white);
    aPainter.drawText(vTab, Qt::AlignCenter, zrHiddenText(aLook));
}

} // namespace

QRect ZRCallBlockGeometry::zrHiddenTab(const QRect &aBlock, const ZRCallBlockLook &aLook)
{
    if (aLook.Hidden <= 0)
        return QRect();
    const QRect vPanel = zrPanel(aBlock);
    const QFontMetrics vMetrics(zrHiddenFont(vPanel, aLook));
    const int vPad = vMetrics.height() / 4;
    const int vWidth = vMetrics.horizontalAdvance(zrHiddenText(aLook)) + 2 * vPad;
    return QRect(vPanel.right() - vWidth - aLook.BorderWidth, vPanel.top() + aLook.BorderWidth, vWidth,
                 vMetrics.height());
}

QRect ZRCallBlockGeometry::zrTextRow(const QRect &aBlock, const ZRCallBlockLook &aLook, int aIndex)
{
    QRect vRow = zrRow(zrGrid(aBlock, aLook.zrRounding()), aLook.RowPercent, aIndex);
    // The tab keeps its corner; the text beside it stays whole instead of running under it.
    const QRect vTab = zrHiddenTab(aBlock, aLook);
    if (vTab.intersects(vRow))
        vRow.setRight(vTab.left() - 1);
    return vRow;
}

QColor zrReadableTextColor(const QColor &aText, const QColor &aFill)
{
    return ZRContrast::zrRatio(aText, aFill) >= ZRContrast::zrShapeRatio ? aText : ZRContrast::zrTextOn(aFill);
}

void zrPaintCallBlock(QPainter &aPainter, const QRect &aBlock, const ZRCallBlockLook &aLook)
{
    aPainter.save();
    aPainter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF vPanel = ZRCallBlockGeometry::zrPanel(aBlock);
    const qreal vRounding = aLook.zrRounding();
    zrPaintShadow(aPainter, vPanel, vRounding);

    // One flat fill, then the border drawn inside the panel's edge.
    QPainterPath vOutline;
    vOutline.addRoundedRect(vPanel, vRounding, vRounding);
    aPainter.fillPath(vOutline, aLook.Border);
    const qreal vWidth = qMin<qreal>(aLook.BorderWidth, qMin(vPanel.width(), vPanel.height()) / 2);
    QPainterPath vInside;
    vInside.addRoundedRect(vPanel.adjusted(vWidth, vWidth, -vWidth, -vWidth), qMax<qreal>(0, vRounding - vWidth / 2),
                           qMax<qreal>(0, vRounding - vWidth / 2));
    aPainter.fillPath(vInside, aLook.Fill);

    const QRect vGrid = ZRCallBlockGeometry::zrGrid(aBlock, aLook.zrRounding());
    if (aLook.Empty) {
        zrPaintLogo(aPainter, vGrid, aLook.Logo);
    } else {
        aPainter.setRenderHint(QPainter::TextAntialiasing, true);
        for (int i = 0; i < 4; ++i) {
            ZRCallBlockLook::ZRRow vRow = aLook.Rows[size_t(i)];
            vRow.Color = zrReadableTextColor(vRow.Color, aLook.Fill);
            zrPaintRow(aPainter, ZRCallBlockGeometry::zrTextRow(aBlock, aLook, i), vRow, aLook.Font);
        }
        zrPaintBar(aPainter, ZRCallBlockGeometry::zrRow(vGrid, aLook.RowPercent, 4), aLook.Bar);
    }
    zrPaintHidden(aPainter, aBlock, aLook);
    aPainter.restore();
}
