#include "views/ZRCountChart.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

QColor ZRCountChartLook::zrColumnColor(int aIndex)
{
    static const std::array<QColor, 8> cColors{QColor(65, 105, 225), QColor(220, 20, 60),  QColor(34, 139, 34),
                                               QColor(255, 140, 0),  QColor(138, 43, 226), QColor(0, 139, 139),
                                               QColor(199, 21, 133), QColor(128, 128, 0)};
    return cColors[size_t(aIndex) % cColors.size()];
}

namespace ZRCountChartGeometry {

QRect zrPlot(const QRect &aChart, const QFont &aFont)
{
    const int vLine = QFontMetrics(aFont).height();
    return aChart.adjusted(4, vLine + 2, -4, -(vLine + 4));
}

QRect zrSlot(const QRect &aPlot, int aIndex, int aCount)
{
    if (aCount <= 0)
        return QRect();
    const int vLeft = aPlot.left() + int(qint64(aPlot.width()) * aIndex / aCount);
    const int vRight = aPlot.left() + int(qint64(aPlot.width()) * (aIndex + 1) / aCount);
    return QRect(vLeft, aPlot.top(), vRight - vLeft, aPlot.height());
}

} // namespace ZRCountChartGeometry

void zrPaintCountChart(QPainter &aPainter, const QRect &aChart, const ZRCountChartLook &aLook)
{
    aPainter.save();
    aPainter.fillRect(aChart, aLook.Background);
    aPainter.setFont(aLook.Font);
    const QRect vPlot = ZRCountChartGeometry::zrPlot(aChart, aLook.Font);
    qint64 vMaximum = 1;
    for (const ZRCountChartLook::ZRColumn &vColumn : aLook.Columns)
        vMaximum = qMax(vMaximum, vColumn.Count);
    const int vLine = QFontMetrics(aLook.Font).height();
    const int vCount = int(aLook.Columns.size());
    for (int i = 0; i < vCount; ++i) {
        const ZRCountChartLook::ZRColumn &vColumn = aLook.Columns.at(i);
        const QRect vSlot = ZRCountChartGeometry::zrSlot(vPlot, i, vCount);
        const int vHeight = int(qint64(vPlot.height()) * vColumn.Count / vMaximum);
        const int vGap = qMax(1, vSlot.width() / 6);
        const QRect vBar(vSlot.left() + vGap, vPlot.bottom() + 1 - vHeight, qMax(1, vSlot.width() - 2 * vGap), vHeight);
        aPainter.fillRect(vBar, ZRCountChartLook::zrColumnColor(i));
        aPainter.setPen(aLook.Text);
        const QRect vValue(vSlot.left() - 8, vBar.top() - vLine - 1, vSlot.width() + 16, vLine);
        aPainter.drawText(vValue, Qt::AlignHCenter | Qt::AlignBottom, QString::number(vColumn.Count));
        const QRect vCategory(vSlot.left() - 8, vPlot.bottom() + 3, vSlot.width() + 16, vLine);
        aPainter.drawText(vCategory, Qt::AlignHCenter | Qt::AlignTop, vColumn.Category);
    }
    aPainter.setPen(QPen(aLook.Text, 1));
    aPainter.drawLine(vPlot.bottomLeft() + QPoint(0, 1), vPlot.bottomRight() + QPoint(0, 1));
    aPainter.restore();
}

ZRCountChart::ZRCountChart(QWidget *aParent)
    : QWidget(aParent)
{
    FLook.Font = QFont(QStringLiteral("GulimChe"));
    FLook.Font.setPixelSize(11);
    FLook.Font.setBold(true);
    setMinimumHeight(60);
}

void ZRCountChart::zrSetColumns(const QList<ZRCountChartLook::ZRColumn> &aColumns)
{
    FLook.Columns = aColumns;
    update();
}

void ZRCountChart::paintEvent(QPaintEvent *)
{
    QPainter vPainter(this);
    zrPaintCountChart(vPainter, rect(), FLook);
}
