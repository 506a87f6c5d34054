#include "views/ZRChartPanel.h"

#include "common/ZRClock.h"
#include "common/ZRTimeText.h"
#include "store/ZRConnection.h"
#include "ui/ZRTranslation.h"
#include "views/ZRCountChart.h"
#include "views/ZRDateRange.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int cWidth = 348;
constexpr int cToolbarHeight = 24;

ZRResultSet zrCounts(ZRConnection &aConnection, const ZRViewStatements::ZRDayRange &aRange)
{
    return aConnection.zrRun(ZRViewStatements::zrChartCountsSQL(), {{QStringLiteral("FROM_TIME"), aRange.FROM_TIME},
                                                                    {QStringLiteral("TO_TIME"), aRange.TO_TIME}});
}

} // namespace

ZRChartPanel::ZRChartPanel(ZRConnection &aConnection, QWidget *aParent)
    : QWidget(aParent)
    , FConnection(aConnection)
{
    setObjectName(QStringLiteral("pnl_Chart"));
    setFixedWidth(cWidth);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(0, 0, 0, 0);
    vLayout->setSpacing(0);
    auto *vToolbar = new QWidget(this);
    vToolbar->setObjectName(QStringLiteral("pnl_ToolbarChart"));
    vToolbar->setFixedHeight(cToolbarHeight);
    auto *vTools = new QHBoxLayout(vToolbar);
    vTools->setContentsMargins(0, 0, 0, 0);
    vTools->setSpacing(2);
    FDates = new ZRDateRange(QStringLiteral("Chart"), zrDaysBack, vToolbar);
    auto *vTilde = new QLabel(QStringLiteral("~"), vToolbar);
    vTilde->setObjectName(QStringLiteral("lbl_DateChart"));
    lbl_CallCountChart = new QLabel(vToolbar);
    lbl_CallCountChart->setObjectName(QStringLiteral("lbl_CallCountChart"));
    lbl_CallCountChart->setAlignment(Qt::AlignCenter);
    lbl_CallCountChart->installEventFilter(this);
    ZRTranslation::zrKeepText(lbl_CallCountChart);
    vTools->addWidget(FDates->zrFromEdit());
    vTools->addWidget(vTilde);
    vTools->addWidget(FDates->zrToEdit());
    vTools->addWidget(lbl_CallCountChart, 1);
    vLayout->addWidget(vToolbar);

    const auto vCaption = [this](const QString &aName, const QString &aText) {
        auto *vLabel = new QLabel(aText, this);
        vLabel->setObjectName(aName);
        vLabel->setAlignment(Qt::AlignCenter);
        QFont vFont = vLabel->font();
        vFont.setBold(true);
        vLabel->setFont(vFont);
        vLabel->installEventFilter(this);
        return vLabel;
    };
    pnl_ChartHour = new ZRCountChart(this);
    pnl_ChartHour->setObjectName(QStringLiteral("pnl_ChartHour"));
    pnl_ChartDate = new ZRCountChart(this);
    pnl_ChartDate->setObjectName(QStringLiteral("pnl_ChartDate"));
    vLayout->addWidget(vCaption(QStringLiteral("lbl_ChartHour"), QStringLiteral("TIME")));
    vLayout->addWidget(pnl_ChartHour, 1);
    vLayout->addWidget(vCaption(QStringLiteral("lbl_ChartDate"), QStringLiteral("DATE")));
    // The day chart takes half the height below the toolbar.
    vLayout->addWidget(pnl_ChartDate, 1);
    connect(FDates, &ZRDateRange::zrChanged, this, &ZRChartPanel::zrRangeChanged);
}

void ZRChartPanel::zrRefresh()
{
    FDates->zrKeepOnToday();
    const ZRViewStatements::ZRDayRange vRange = FDates->zrRange();
    FCounts.zrSetAll(zrCounts(FConnection, vRange));
    FRead = vRange.FROM_TIME + vRange.TO_TIME;
    FReadAt = ZRClock::zrNow();
    FPastStale = false;
    zrShow();
}

void ZRChartPanel::zrRefreshChanged()
{
    FPastStale = true;
    zrRefreshSince(ZRClock::zrNow().addSecs(-3600));
}

void ZRChartPanel::zrRefreshIfDue()
{
    if (FPastStale && FReadAt.secsTo(ZRClock::zrNow()) >= 60)
        zrRefresh();
}

void ZRChartPanel::zrRefreshSince(const QDateTime &aSince)
{
    FDates->zrKeepOnToday();
    const ZRViewStatements::ZRDayRange vRange = FDates->zrRange();
    // Another range than the one held (a new day): all of it.
    if (vRange.FROM_TIME + vRange.TO_TIME != FRead) {
        zrRefresh();
        return;
    }
    ZRViewStatements::ZRDayRange vRead = FDates->zrToday();
    const QString vDay = vRead.FROM_TIME.left(8);
    QString vFromHour;
    const QString vSince = ZRTimeText::zrFromDateTime(aSince).left(11);
    if (vSince.left(8) == vDay) {
        vFromHour = vSince.mid(9, 2);
        vRead.FROM_TIME = vSince + QStringLiteral(":00:00");
    }
    FCounts.zrSetDay(vDay, zrCounts(FConnection, vRead), vFromHour);
    zrShow();
}

void ZRChartPanel::zrShow()
{
    lbl_CallCountChart->setText(QString::number(FCounts.zrTotal()));
    pnl_ChartHour->zrSetColumns(FCounts.zrHourColumns());
    pnl_ChartDate->zrSetColumns(FCounts.zrDateColumns());
}

bool ZRChartPanel::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aEvent->type() == QEvent::MouseButtonDblClick) {
        emit zrDoubleClicked();
        return true;
    }
    return QWidget::eventFilter(aWatched, aEvent);
}
