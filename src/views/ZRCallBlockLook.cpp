#include "views/ZRCallBlockLook.h"

#include "ui/ZRContrast.h"
#include "views/ZRFontFit.h"

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <list>
#include <memory>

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

void zrDrawTextImage(QImage &aImage, const QSize &aSize, const QString &aText, const QFont &aFont, const QColor &aColor)
{
    aImage.fill(Qt::transparent);
    QPainter vPainter(&aImage);
    vPainter.setRenderHint(QPainter::TextAntialiasing, true);
    vPainter.setFont(aFont);
    vPainter.setPen(aColor);
    vPainter.drawText(QRect(QPoint(0, 0), aSize), Qt::AlignCenter, aText);
}

QString zrTextKey(const QSize &aSize, qreal aRatio, const QString &aText, const QFont &aFont, const QColor &aColor)
{
    return aFont.key() + QLatin1Char('\x1f') + QString::number(aSize.width()) + QLatin1Char('x') +
           QString::number(aSize.height()) + QLatin1Char('@') + QString::number(aRatio) + QLatin1Char('\x1f') +
           QString::number(aColor.rgba()) + QLatin1Char('\x1f') + aText;
}

// A row's text as a transparent picture. Texts a metre high are drawn as outlines, which costs
// milliseconds each; the rows keep their texts and colours from second to second, so each one is
// drawn once and then only copied.
QImage zrTextImage(const QSize &aSize, qreal aRatio, const QString &aText, const QFont &aFont, const QColor &aColor)
{
    static QCache<QString, QImage> sImages(64 * 1024 * 1024);
    const QString vKey = zrTextKey(aSize, aRatio, aText, aFont, aColor);
    if (const QImage *vKnown = sImages.object(vKey))
        return *vKnown;
    auto *vImage = new QImage(aSize * aRatio, QImage::Format_ARGB32_Premultiplied);
    vImage->setDevicePixelRatio(aRatio);
    zrDrawTextImage(*vImage, aSize, aText, aFont, aColor);
    const QImage vResult = *vImage;
    sImages.insert(vKey, vImage, int(qMin<qint64>(vImage->sizeInBytes(), 64 * 1024 * 1024)));
    return vResult;
}

// The pass times are new every second: the last few are kept (a call moved on to the next block
// within its second shows the same), and the oldest picture is drawn over for the next one, so
// neither fresh memory nor the other rows' texts pay for them.
QImage zrPassTimeImage(const QSize &aSize, qreal aRatio, const QString &aText, const QFont &aFont, const QColor &aColor)
{
    constexpr int cKept = 48;
    static std::list<std::pair<QString, QImage>> sRecent;
    const QString vKey = zrTextKey(aSize, aRatio, aText, aFont, aColor);
    for (auto vIt = sRecent.begin(); vIt != sRecent.end(); ++vIt)
        if (vIt->first == vKey) {
            sRecent.splice(sRecent.begin(), sRecent, vIt);
            return vIt->second;
        }
    QImage vImage;
    if (sRecent.size() >= cKept) {
        vImage = std::move(sRecent.back().second);
        sRecent.pop_back();
    }
    const QSize vPixels = aSize * aRatio;
    if (vImage.size() != vPixels || vImage.devicePixelRatio() != aRatio) {
        vImage = QImage(vPixels, QImage::Format_ARGB32_Premultiplied);
        vImage.setDevicePixelRatio(aRatio);
    }
    zrDrawTextImage(vImage, aSize, aText, aFont, aColor);
    sRecent.emplace_front(vKey, vImage);
    return vImage;
}

void zrPaintRow(QPainter &aPainter, const QRect &aRow, const ZRCallBlockLook::ZRRow &aText, const QFont &aFont,
                bool aPassTime)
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
        aPainter.drawImage(vLabel.topLeft(), aPassTime
                                                 ? zrPassTimeImage(vLabel.size(), vRatio, vText, vFont, aText.Color)
                                                 : zrTextImage(vLabel.size(), vRatio, vText, vFont, aText.Color));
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

std::array<QRect, 4> ZRCallBlockGeometry::zrTextRows(const QRect &aBlock, const ZRCallBlockLook &aLook)
{
    const QRect vGrid = zrGrid(aBlock, aLook.zrRounding());
    const QRect vTab = zrHiddenTab(aBlock, aLook);
    std::array<QRect, 4> vRows;
    for (size_t i = 0; i < vRows.size(); ++i) {
        vRows[i] = zrRow(vGrid, aLook.RowPercent, int(i));
        // The tab keeps its corner; the text beside it stays whole instead of running under it.
        if (vTab.intersects(vRows[i]))
            vRows[i].setRight(vTab.left() - 1);
    }
    return vRows;
}

QRect ZRCallBlockGeometry::zrTextRow(const QRect &aBlock, const ZRCallBlockLook &aLook, int aIndex)
{
    return zrTextRows(aBlock, aLook)[size_t(aIndex)];
}

QColor zrReadableTextColor(const QColor &aText, const QColor &aFill)
{
    return ZRContrast::zrRatio(aText, aFill) >= ZRContrast::zrShapeRatio ? aText : ZRContrast::zrTextOn(aFill);
}

QRect zrTickingRect(const QRect &aBlock, const ZRCallBlockLook &aLook)
{
    const QRect vGrid = ZRCallBlockGeometry::zrGrid(aBlock, aLook.zrRounding());
    return ZRCallBlockGeometry::zrTextRow(aBlock, aLook, 3) | ZRCallBlockGeometry::zrRow(vGrid, aLook.RowPercent, 4);
}

namespace {

constexpr int cPassRow = 3;

ZRCallBlockLook::ZRRow zrReadableRow(const ZRCallBlockLook &aLook, int aIndex)
{
    ZRCallBlockLook::ZRRow vRow = aLook.Rows[size_t(aIndex)];
    vRow.Color = zrReadableTextColor(vRow.Color, aLook.Fill);
    return vRow;
}

// The still parts of a block: shadow, border and fill, then the logo or the rows but the pass
// time, and the hidden tab.
void zrPaintStill(QPainter &aPainter, const QRect &aBlock, const ZRCallBlockLook &aLook)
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

    if (aLook.Empty) {
        zrPaintLogo(aPainter, ZRCallBlockGeometry::zrGrid(aBlock, aLook.zrRounding()), aLook.Logo);
    } else {
        aPainter.setRenderHint(QPainter::TextAntialiasing, true);
        const std::array<QRect, 4> vRows = ZRCallBlockGeometry::zrTextRows(aBlock, aLook);
        for (int i = 0; i < cPassRow; ++i)
            zrPaintRow(aPainter, vRows[size_t(i)], zrReadableRow(aLook, i), aLook.Font, false);
    }
    zrPaintHidden(aPainter, aBlock, aLook);
    aPainter.restore();
}

// The still parts as one picture of the block's size, and where the ticking parts go on it.
struct ZRBlockFace
{
    QImage Picture;
    QRect PassRow;
    QRect Bar;
    QRect HiddenTab;
};

// An opaque face takes the format of the picture it is drawn on, so that it is drawn into exactly
// as that picture would be and then only copied.
QImage::Format zrFaceFormat(const QPainter &aPainter, const ZRCallBlockLook &aLook)
{
    const QPaintDevice *vTarget = aPainter.paintEngine() ? aPainter.paintEngine()->paintDevice() : nullptr;
    if (!aLook.Backdrop.isValid() || !vTarget || vTarget->devType() != QInternal::Image)
        return QImage::Format_ARGB32_Premultiplied;
    const QImage::Format vFormat = static_cast<const QImage *>(vTarget)->format();
    return vFormat == QImage::Format_RGB32 ? vFormat : QImage::Format_ARGB32_Premultiplied;
}

QString zrFaceKey(const QSize &aSize, qreal aRatio, QImage::Format aFormat, const ZRCallBlockLook &aLook)
{
    const QChar vSep(0x1f);
    QString vKey = QString::number(aSize.width()) + QLatin1Char('x') + QString::number(aSize.height()) +
                   QLatin1Char('@') + QString::number(aRatio) + vSep + QString::number(int(aFormat)) + vSep +
                   QString::number(int(aLook.Empty)) + vSep + QString::number(aLook.Logo.cacheKey()) + vSep +
                   QString::number(aLook.BorderWidth) + vSep + QString::number(aLook.Border.rgba()) + vSep +
                   QString::number(aLook.Fill.rgba()) + vSep +
                   (aLook.Backdrop.isValid() ? QString::number(aLook.Backdrop.rgba()) : QStringLiteral("-")) + vSep +
                   QString::number(aLook.Hidden) + vSep + aLook.Font.key();
    for (const int vPercent : aLook.RowPercent)
        vKey += vSep + QString::number(vPercent);
    for (int i = 0; i < cPassRow; ++i) {
        const ZRCallBlockLook::ZRRow &vRow = aLook.Rows[size_t(i)];
        vKey += vSep + QString::number(vRow.Color.rgba()) + vSep + QString::number(vRow.PixelSize) + vSep + vRow.Text;
    }
    return vKey;
}

// A block changes its look when its call, its status or the flash phase changes, and returns to
// looks it had (the two phases, a call moved on from the neighbouring block of the same size): a
// look seen again gets its picture. A look seen once, as a call passing through the main block,
// has none and is drawn straight onto the target. GUI thread only.
const ZRBlockFace &zrFace(const QSize &aSize, qreal aRatio, QImage::Format aFormat, const ZRCallBlockLook &aLook)
{
    static QCache<QString, ZRBlockFace> sFaces(96 * 1024 * 1024);
    static QCache<QString, bool> sSeen(1024);
    static ZRBlockFace sUnkept;
    const QString vKey = zrFaceKey(aSize, aRatio, aFormat, aLook);
    if (const ZRBlockFace *vKnown = sFaces.object(vKey))
        return *vKnown;
    const QRect vBlock(QPoint(0, 0), aSize);
    auto vFace = std::make_unique<ZRBlockFace>();
    if (!aLook.Empty) {
        vFace->PassRow = ZRCallBlockGeometry::zrTextRow(vBlock, aLook, cPassRow);
        vFace->Bar =
            ZRCallBlockGeometry::zrRow(ZRCallBlockGeometry::zrGrid(vBlock, aLook.zrRounding()), aLook.RowPercent, 4);
    }
    vFace->HiddenTab = ZRCallBlockGeometry::zrHiddenTab(vBlock, aLook);
    const qsizetype vBytes = qsizetype(aSize.width() * aRatio) * qsizetype(aSize.height() * aRatio) * 4;
    if (!sSeen.contains(vKey) || vBytes > sFaces.maxCost()) {
        sSeen.insert(vKey, new bool(true));
        sUnkept = std::move(*vFace);
        return sUnkept;
    }
    sSeen.remove(vKey);
    vFace->Picture = QImage(aSize * aRatio, aFormat);
    vFace->Picture.setDevicePixelRatio(aRatio);
    vFace->Picture.fill(aLook.Backdrop.isValid() ? aLook.Backdrop : QColor(Qt::transparent));
    {
        QPainter vPainter(&vFace->Picture);
        zrPaintStill(vPainter, vBlock, aLook);
    }
    const qsizetype vCost = vFace->Picture.sizeInBytes();
    ZRBlockFace *vKept = vFace.release();
    sFaces.insert(vKey, vKept, vCost);
    return *vKept;
}

} // namespace

void zrPaintCallBlock(QPainter &aPainter, const QRect &aBlock, const ZRCallBlockLook &aLook)
{
    const qreal vRatio = aPainter.device() ? aPainter.device()->devicePixelRatioF() : 1.0;
    const ZRBlockFace &vFace = zrFace(aBlock.size(), vRatio, zrFaceFormat(aPainter, aLook), aLook);
    aPainter.save();
    if (vFace.Picture.isNull()) {
        if (aLook.Backdrop.isValid())
            aPainter.fillRect(aBlock, aLook.Backdrop);
        zrPaintStill(aPainter, aBlock, aLook);
    } else {
        // A face on its backdrop covers every pixel: copied, not blended.
        if (aLook.Backdrop.isValid())
            aPainter.setCompositionMode(QPainter::CompositionMode_Source);
        aPainter.drawImage(aBlock.topLeft(), vFace.Picture);
        aPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!aLook.Empty) {
        aPainter.setRenderHint(QPainter::Antialiasing, true);
        aPainter.setRenderHint(QPainter::TextAntialiasing, true);
        aPainter.translate(aBlock.topLeft());
        zrPaintRow(aPainter, vFace.PassRow, zrReadableRow(aLook, cPassRow), aLook.Font, true);
        zrPaintBar(aPainter, vFace.Bar, aLook.Bar);
        aPainter.translate(-aBlock.topLeft());
        // The tab stays on top of whatever it shares room with.
        if (vFace.HiddenTab.intersects(vFace.PassRow) || vFace.HiddenTab.intersects(vFace.Bar))
            zrPaintHidden(aPainter, aBlock, aLook);
    }
    aPainter.restore();
}
