#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

// A column chart of counts per category (calls per hour, calls per day): one column per
// category in its own colour, the count written above its end, no legend. Categories without
// calls have no column.
struct ZRCountChartLook
{
    struct ZRColumn
    {
        QString Category;
        qint64 Count = 0;
    };
    QList<ZRColumn> Columns;
    QColor Background = Qt::white;
    QColor Text = QColor(0, 0, 128);
    QFont Font;

    // The colour of the n-th column; neighbours always differ.
    static QColor zrColumnColor(int aIndex);
};

namespace ZRCountChartGeometry {
// The plot area of a chart of aSize: room for the counts above and the categories below.
QRect zrPlot(const QRect &aChart, const QFont &aFont);
// Column aIndex of aCount in the plot, full height.
QRect zrSlot(const QRect &aPlot, int aIndex, int aCount);
} // namespace ZRCountChartGeometry

void zrPaintCountChart(QPainter &aPainter, const QRect &aChart, const ZRCountChartLook &aLook);

class ZRCountChart : public QWidget
{
    Q_OBJECT

public:
    explicit ZRCountChart(QWidget *aParent = nullptr);

    void zrSetColumns(const QList<ZRCountChartLook::ZRColumn> &aColumns);
    const ZRCountChartLook &zrLook() const { return FLook; }

protected:
    void paintEvent(QPaintEvent *aEvent) override;

private:
    ZRCountChartLook FLook;
};
