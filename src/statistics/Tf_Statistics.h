#pragma once

#include "statistics/ZRStatisticsChart.h"
#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSelection.h"
#include "statistics/ZRStatisticsSummary.h"
#include "ui/ZRForm.h"

#include <QFutureWatcher>

class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTimeEdit;
class ZRConnection;
class ZRSettings;
class ZRStatisticsModel;

// The statistics window: the calls of a period and time of day, narrowed by how they were dealt
// with and by a keyword, their counts, percentages and dealing times, a chart per day or per
// hour, deleting and export. It reads on the common connection; the settings give the dealing
// time, the calling type and the section columns.
class Tf_Statistics : public ZRForm
{
    Q_OBJECT

public:
    Tf_Statistics(ZRConnection &aConnection, ZRSettings &aSettings, QWidget *aParent = nullptr);
    ~Tf_Statistics() override;

    // The choices of the tool bar as they stand.
    ZRStatisticsSelection zrSelection() const;
    const ZRStatisticsSummary &zrSummary() const { return FSummary; }
    // A refresh or a search is reading the calls (on a worker with its own attachment).
    bool zrIsReading() const;

    // Read on a worker: the first page of the list, the summary and the chart follow when it
    // is done, the rest of the list as the grid scrolls. The refresh also rebuilds the
    // dealing-method list.
    void btn_RefreshStatistics01Click();
    void btn_Search_Statistics01Click();
    void edt_Statistics01_ChartClick();
    void DeleteOne1Click();
    void DeleteAll1Click();
    // Writes every listed row (read from the server, not only the pages the grid holds) to
    // file/Statistics01_yymmddhhmmss.xls (or .xlsx) and opens it; answers the file written.
    QString btn_ExportBellClick(bool aXlsx = false);

protected:
    void oroutine_FormShow() override;

private:
    void zrBuildToolBar(QWidget *aPage);
    QWidget *zrBuildSummary();
    void zrSetDefaults();
    void zrStartRead(bool aRefresh);
    void zrReadDone();
    void zrDrawChart(const QList<QPair<QString, int>> &aRows, bool aByDate);
    void zrRebuildMethods(const QStringList &aAliases);
    void zrShowResponseTime();
    void zrShowSummary();
    // The current row of the list (FModel), -1 for none.
    int zrCurrentRow() const;
    // Reads the list again after a delete, on the call stood on or the row that took its place.
    void zrRefreshAfterDelete();
    void zrRun(const std::function<void()> &aWork);

    ZRConnection &FConnection;
    ZRSettings &FSettings;
    ZRStatisticsModel *FModel;
    ZRStatisticsSelection FListed; // the choices the list and the summary show
    ZRStatisticsSummary FSummary;
    bool FHandlersAttached = false;
    QFutureWatcher<ZRStatisticsRead> FRead;
    bool FReadAgain = false;
    bool FReadMethods = false; // a refresh is among the reads asked for
    ZRStatisticsRow FKeepCall; // the call to stand on again after the next read (CAL_ZRID 0: none)
    int FKeepRow = -1;         // else the grid row to stand on

    QTabWidget *pc_Statistics;
    QPushButton *btn_RefreshStatistics01;
    QDateEdit *edt_DateFrom_Statistics01;
    QDateEdit *edt_DateTo_Statistics01;
    QTimeEdit *edt_TimeFrom_Statistics01;
    QTimeEdit *edt_TimeTo_Statistics01;
    QComboBox *edt_SearchSection_Statistics01;
    QLineEdit *edt_SearchKeyWord_Statistics01;
    QPushButton *btn_Search_Statistics01;
    QPushButton *btn_ExportBell;
    QPushButton *btn_ExportXlsx;
    QLabel *lbl_Reading;
    QTableView *dgrd_Statistics01;
    QLabel *lbl_CallCount;
    QLabel *lbl_BeforeCount;
    QLabel *lbl_BeforePercent;
    QLabel *lbl_AfterCount;
    QLabel *lbl_AfterPercent;
    QLabel *lbl_NotDealingCount;
    QLabel *lbl_NotDealingPercent;
    QLabel *lbl_AvgDealingTime;
    QLabel *lbl_MedianDealingTime;
    QLabel *lbl_P90DealingTime;
    QList<QWidget *> FBeforeRow, FAfterRow, FNotDealingRow, FAverageRows;
    // Every line of the summary panel, caption first, in its order (the export writes them).
    QList<QList<QWidget *>> FSummaryLines;
    QRadioButton *edt_Statistics01_ChartDate;
    QRadioButton *edt_Statistics01_ChartTime;
    QChartView *dgrd_Statistics01_Chart;
};
