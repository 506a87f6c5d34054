#pragma once

#include "views/ZRCallCounts.h"

#include <QDateTime>
#include <QWidget>

class QLabel;
class ZRConnection;
class ZRCountChart;
class ZRDateRange;

// The chart panel of a monitoring view: calls per hour and calls per day over a range of at most
// a week that ends today, with the count of its calls. The range is read when it changes; a call
// change reads only today's counts. A double-click on a caption asks to maximize the window.
class ZRChartPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zrDaysBack = 6;

    ZRChartPanel(ZRConnection &aConnection, QWidget *aParent = nullptr);

    ZRDateRange &zrDates() const { return *FDates; }
    // The whole range read again.
    void zrRefresh();
    // Calls changed, here or at another station: the counts of this hour and the last one now (a
    // new call joins at the writing station's clock), and the rest of the range, which only a
    // deletion or a clock an hour off changes, at the latest a minute after the last full read
    // (zrRefreshIfDue). The whole range after midnight.
    void zrRefreshChanged();
    void zrRefreshIfDue();

signals:
    void zrDoubleClicked();
    // The person picked another range; the owner reads it through its guard.
    void zrRangeChanged();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    // Today's counts from the start of aSince's hour on (the whole day when it is earlier).
    void zrRefreshSince(const QDateTime &aSince);
    void zrShow();

    ZRConnection &FConnection;
    ZRDateRange *FDates = nullptr;
    QLabel *lbl_CallCountChart = nullptr;
    ZRCountChart *pnl_ChartHour = nullptr;
    ZRCountChart *pnl_ChartDate = nullptr;
    ZRCallCounts FCounts;
    QString FRead;
    QDateTime FReadAt;
    bool FPastStale = false;
};
