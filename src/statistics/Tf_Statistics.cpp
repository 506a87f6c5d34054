#include "statistics/Tf_Statistics.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "engine/calls/ZRCallDeletion.h"
#include "settings/ZRSettings.h"
#include "sheet/ZRSheetExport.h"
#include "sheet/ZRXlsWriter.h"
#include "sheet/ZRXlsxWriter.h"
#include "statistics/ZRStatisticsModel.h"
#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSql.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "ui/ZRFormats.h"
#include "ui/ZRGrid.h"
#include "ui/ZRGridModel.h"
#include "ui/ZROpenDocument.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent>

namespace {
using Column = ZRStatisticsModel::Column;

struct ZRColumnLook
{
    int Column;
    const char *Caption;
    int Characters;
    Qt::Alignment Alignment;
};

const ZRColumnLook cColumns[] = {
    {Column::cCAL_STATUS, "STATUS", 1, Qt::AlignCenter},
    {Column::cICALC_CALL_DATE, "DATE", 8, Qt::AlignCenter},
    {Column::cICALC_DISPLAY, "DISPLAY", 20, Qt::AlignLeft},
    {Column::cCAL_CALL_TIME, "CALL TIME", 17, Qt::AlignCenter},
    {Column::cCAL_COMPLETE_TIME, "RESPONSE TIME", 17, Qt::AlignCenter},
    {Column::cICALC_DEALINGTIME, "DEALING TIME", 12, Qt::AlignRight},
    {Column::cICALC_RESPONSE_INFO, "RESPONSE INFO", 30, Qt::AlignLeft},
    {Column::cCAL_COMPLETE_MEMO, "MEMO", 20, Qt::AlignLeft},
    {Column::cCAL_CALVETRA_SECTION01, "SECTION01", 20, Qt::AlignLeft},
    {Column::cCAL_CALVETRA_SECTION01 + 1, "SECTION02", 20, Qt::AlignLeft},
    {Column::cCAL_CALVETRA_SECTION01 + 2, "SECTION03", 20, Qt::AlignLeft},
    {Column::cCAL_CALVETRA_SECTION01 + 3, "SECTION04", 20, Qt::AlignLeft},
    {Column::cCAL_CALVETRA_SECTION05, "SECTION05", 20, Qt::AlignLeft},
    {Column::cBAS_ALIAS, "BELL ALIAS", 20, Qt::AlignLeft},
};

// The chart's texts: black, bold, 8 points.
QFont chartFont()
{
    QFont vFont(QString::fromLatin1(ZRForm::cFontFamily));
    vFont.setPointSize(8);
    vFont.setBold(true);
    return vFont;
}

// Rows of a statement while exporting: few round trips, a bounded statement each.
constexpr int cExportPage = 5000;

QLabel *valueLabel(const QString &aName)
{
    auto *vLabel = new QLabel(QStringLiteral("0"));
    vLabel->setObjectName(aName);
    vLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vLabel->setMinimumWidth(56);
    return vLabel;
}
} // namespace

Tf_Statistics::Tf_Statistics(ZRConnection &aConnection, ZRSettings &aSettings, QWidget *aParent)
    : ZRForm(aParent, Qt::Window)
    , FConnection(aConnection)
    , FSettings(aSettings)
    , FModel(new ZRStatisticsModel(this))
{
    connect(&FRead, &QFutureWatcherBase::finished, this, [this] { zrRun([this] { zrReadDone(); }); });
    connect(FModel, &ZRStatisticsModel::zrFetchFailed, this,
            [this](const QString &aMessage) { ZRNotifier::zrInstance().zrShowMessage(windowTitle(), aMessage); });
    setObjectName(QStringLiteral("f_Statistics"));
    setWindowTitle(QStringLiteral("STATISTICS"));
    setMinimumSize(1000, 600);
    resize(1400, 820);

    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(4, 4, 4, 4);
    pc_Statistics = new QTabWidget(this);
    pc_Statistics->setObjectName(QStringLiteral("pc_Statistics"));
    vLayout->addWidget(pc_Statistics);

    auto *ts_Statistics01 = new QWidget;
    ts_Statistics01->setObjectName(QStringLiteral("ts_Statistics01"));
    auto *ts_Statistics02 = new QWidget;
    ts_Statistics02->setObjectName(QStringLiteral("ts_Statistics02"));
    pc_Statistics->addTab(ts_Statistics01, QStringLiteral("Statistics01"));
    pc_Statistics->addTab(ts_Statistics02, QStringLiteral("Statistics02"));
    pc_Statistics->setTabVisible(1, false);
    pc_Statistics->setCurrentIndex(0);

    auto *vPage = new QVBoxLayout(ts_Statistics01);
    vPage->setContentsMargins(2, 2, 2, 2);
    zrBuildToolBar(ts_Statistics01);

    dgrd_Statistics01 = new QTableView;
    dgrd_Statistics01->setObjectName(QStringLiteral("dgrd_Statistics01"));
    dgrd_Statistics01->setModel(FModel);
    dgrd_Statistics01->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dgrd_Statistics01, &QWidget::customContextMenuRequested, this, [this](const QPoint &aPoint) {
        QMenu vMenu(this);
        vMenu.addAction(QStringLiteral("Delete One"), this, &Tf_Statistics::DeleteOne1Click);
        vMenu.addAction(QStringLiteral("Delete All"), this, &Tf_Statistics::DeleteAll1Click);
        vMenu.exec(dgrd_Statistics01->viewport()->mapToGlobal(aPoint));
    });

    auto *vUpper = new QWidget;
    auto *vUpperLayout = new QHBoxLayout(vUpper);
    vUpperLayout->setContentsMargins(0, 0, 0, 0);
    vUpperLayout->addWidget(dgrd_Statistics01, 1);
    vUpperLayout->addWidget(zrBuildSummary());

    dgrd_Statistics01_Chart = new QChartView;
    dgrd_Statistics01_Chart->setObjectName(QStringLiteral("dgrd_Statistics01_Chart"));
    dgrd_Statistics01_Chart->setRenderHint(QPainter::Antialiasing);
    dgrd_Statistics01_Chart->setMinimumHeight(120);
    dgrd_Statistics01_Chart->setMaximumHeight(300);
    dgrd_Statistics01_Chart->chart()->legend()->hide();

    auto *vSplitter = new QSplitter(Qt::Vertical);
    vSplitter->setObjectName(QStringLiteral("spl_Statistics01"));
    vSplitter->addWidget(vUpper);
    vSplitter->addWidget(dgrd_Statistics01_Chart);
    vSplitter->setStretchFactor(0, 1);
    vSplitter->setSizes({560, 200});
    vPage->addWidget(vSplitter, 1);
}

Tf_Statistics::~Tf_Statistics()
{
    // The worker holds its own attachment; let it finish before the window goes.
    FRead.waitForFinished();
}

void Tf_Statistics::zrBuildToolBar(QWidget *aPage)
{
    auto *vBar = new QWidget(aPage);
    vBar->setObjectName(QStringLiteral("pnl_ToolBar_Statistics01"));
    auto *vRow = new QHBoxLayout(vBar);
    vRow->setContentsMargins(0, 0, 0, 0);
    vRow->setSpacing(4);

    btn_RefreshStatistics01 = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString());
    btn_RefreshStatistics01->setObjectName(QStringLiteral("btn_RefreshStatistics01"));
    btn_RefreshStatistics01->setToolTip(QStringLiteral("Refresh"));
    edt_DateFrom_Statistics01 = new QDateEdit;
    edt_DateFrom_Statistics01->setObjectName(QStringLiteral("edt_DateFrom_Statistics01"));
    edt_DateTo_Statistics01 = new QDateEdit;
    edt_DateTo_Statistics01->setObjectName(QStringLiteral("edt_DateTo_Statistics01"));
    for (QDateEdit *vEdit : {edt_DateFrom_Statistics01, edt_DateTo_Statistics01}) {
        ZRFormats::zrApply(vEdit);
        vEdit->setCalendarPopup(true);
    }
    edt_TimeFrom_Statistics01 = new QTimeEdit;
    edt_TimeFrom_Statistics01->setObjectName(QStringLiteral("edt_TimeFrom_Statistics01"));
    edt_TimeTo_Statistics01 = new QTimeEdit;
    edt_TimeTo_Statistics01->setObjectName(QStringLiteral("edt_TimeTo_Statistics01"));

    edt_SearchSection_Statistics01 = new QComboBox;
    edt_SearchSection_Statistics01->setObjectName(QStringLiteral("edt_SearchSection_Statistics01"));
    edt_SearchSection_Statistics01->setMinimumWidth(270);
    edt_SearchSection_Statistics01->addItems(ZRDealingMethod::zrFixedTexts());
    edt_SearchKeyWord_Statistics01 = new QLineEdit;
    edt_SearchKeyWord_Statistics01->setObjectName(QStringLiteral("edt_SearchKeyWord_Statistics01"));
    edt_SearchKeyWord_Statistics01->setMaxLength(50);
    edt_SearchKeyWord_Statistics01->setPlaceholderText(QStringLiteral("F1 DISPLAY"));
    edt_SearchKeyWord_Statistics01->setMinimumWidth(160);
    btn_Search_Statistics01 = new QPushButton(QStringLiteral("Search"));
    btn_Search_Statistics01->setObjectName(QStringLiteral("btn_Search_Statistics01"));
    btn_Search_Statistics01->setToolTip(QStringLiteral("Search"));
    btn_ExportBell = new QPushButton(QStringLiteral("Export"));
    btn_ExportBell->setObjectName(QStringLiteral("btn_ExportBell"));
    btn_ExportXlsx = new QPushButton(QStringLiteral("Export .xlsx"));
    btn_ExportXlsx->setObjectName(QStringLiteral("btn_ExportXlsx"));
    lbl_Reading = new QLabel(QStringLiteral("Reading calls..."));
    lbl_Reading->setObjectName(QStringLiteral("lbl_Reading"));
    lbl_Reading->hide();

    vRow->addWidget(btn_RefreshStatistics01);
    vRow->addWidget(edt_DateFrom_Statistics01);
    vRow->addWidget(new QLabel(QStringLiteral("~")));
    vRow->addWidget(edt_DateTo_Statistics01);
    vRow->addWidget(edt_TimeFrom_Statistics01);
    vRow->addWidget(new QLabel(QStringLiteral("~")));
    vRow->addWidget(edt_TimeTo_Statistics01);
    vRow->addSpacing(16);
    vRow->addWidget(new QLabel(QStringLiteral("Dealing Method")));
    vRow->addWidget(edt_SearchSection_Statistics01);
    vRow->addWidget(new QLabel(QStringLiteral("Display Keyword")));
    vRow->addWidget(edt_SearchKeyWord_Statistics01);
    vRow->addWidget(btn_Search_Statistics01);
    vRow->addSpacing(16);
    vRow->addWidget(lbl_Reading);
    vRow->addStretch(1);
    vRow->addWidget(btn_ExportBell);
    vRow->addWidget(btn_ExportXlsx);
    static_cast<QVBoxLayout *>(aPage->layout())->addWidget(vBar);
    // Hours and minutes only; set after the form gave its editors the process formats.
    for (QTimeEdit *vEdit : {edt_TimeFrom_Statistics01, edt_TimeTo_Statistics01})
        vEdit->setDisplayFormat(QStringLiteral("hh:mm"));

    connect(btn_RefreshStatistics01, &QPushButton::clicked, this,
            [this] { zrRun([this] { btn_RefreshStatistics01Click(); }); });
    connect(btn_Search_Statistics01, &QPushButton::clicked, this,
            [this] { zrRun([this] { btn_Search_Statistics01Click(); }); });
    connect(edt_SearchKeyWord_Statistics01, &QLineEdit::returnPressed, this,
            [this] { zrRun([this] { btn_Search_Statistics01Click(); }); });
    connect(btn_ExportBell, &QPushButton::clicked, this, [this] { zrRun([this] { btn_ExportBellClick(false); }); });
    connect(btn_ExportXlsx, &QPushButton::clicked, this, [this] { zrRun([this] { btn_ExportBellClick(true); }); });
    // The value-change handlers follow only once the show has set the defaults.
    const auto vRefresh = [this] {
        if (FHandlersAttached)
            zrRun([this] { btn_RefreshStatistics01Click(); });
    };
    connect(edt_DateFrom_Statistics01, &QDateEdit::dateChanged, this, vRefresh);
    connect(edt_DateTo_Statistics01, &QDateEdit::dateChanged, this, vRefresh);
    connect(edt_TimeFrom_Statistics01, &QTimeEdit::timeChanged, this, vRefresh);
    connect(edt_TimeTo_Statistics01, &QTimeEdit::timeChanged, this, vRefresh);
    connect(edt_SearchSection_Statistics01, &QComboBox::currentIndexChanged, this, [this] {
        if (FHandlersAttached)
            zrRun([this] { btn_Search_Statistics01Click(); });
    });
}

QWidget *Tf_Statistics::zrBuildSummary()
{
    auto *vPanel = new QFrame;
    vPanel->setObjectName(QStringLiteral("pnl_Summary_Statistics01"));
    vPanel->setFixedWidth(248);
    vPanel->setFrameShape(QFrame::StyledPanel);
    auto *vGrid = new QGridLayout(vPanel);
    vGrid->setVerticalSpacing(10);

    lbl_CallCount = valueLabel(QStringLiteral("lbl_CallCount"));
    lbl_BeforeCount = valueLabel(QStringLiteral("lbl_BeforeCount"));
    lbl_BeforePercent = valueLabel(QStringLiteral("lbl_BeforePercent"));
    lbl_AfterCount = valueLabel(QStringLiteral("lbl_AfterCount"));
    lbl_AfterPercent = valueLabel(QStringLiteral("lbl_AfterPercent"));
    lbl_NotDealingCount = valueLabel(QStringLiteral("lbl_NotDealingCount"));
    lbl_NotDealingPercent = valueLabel(QStringLiteral("lbl_NotDealingPercent"));
    lbl_AvgDealingTime = valueLabel(QStringLiteral("lbl_AvgDealingTime"));
    lbl_MedianDealingTime = valueLabel(QStringLiteral("lbl_MedianDealingTime"));
    lbl_P90DealingTime = valueLabel(QStringLiteral("lbl_P90DealingTime"));
    for (QLabel *vLabel : {lbl_AvgDealingTime, lbl_MedianDealingTime, lbl_P90DealingTime})
        vLabel->setText(QString());

    int vLine = 0;
    const auto vAddRow = [&](const QString &aCaption, QLabel *aCount, QLabel *aPercent) {
        QList<QWidget *> vRow;
        auto *vCaption = new QLabel(aCaption);
        vGrid->addWidget(vCaption, vLine, 0);
        vRow << vCaption;
        if (aPercent) {
            vGrid->addWidget(aCount, vLine, 1);
            vGrid->addWidget(aPercent, vLine + 1, 1);
            auto *vSign = new QLabel(QStringLiteral("%"));
            vGrid->addWidget(vSign, vLine + 1, 2);
            vRow << aCount << aPercent << vSign;
            vLine += 2;
        } else {
            vGrid->addWidget(aCount, vLine, 1, 1, 2);
            vRow << aCount;
            ++vLine;
        }
        FSummaryLines << vRow;
        return vRow;
    };
    vAddRow(QStringLiteral("NumberOf Call"), lbl_CallCount, nullptr);
    FBeforeRow = vAddRow(QStringLiteral("Before Dealing Time"), lbl_BeforeCount, lbl_BeforePercent);
    FAfterRow = vAddRow(QStringLiteral("After Dealing Time"), lbl_AfterCount, lbl_AfterPercent);
    FNotDealingRow = vAddRow(QStringLiteral("Not Dealing"), lbl_NotDealingCount, lbl_NotDealingPercent);
    FAverageRows = vAddRow(QStringLiteral("Avg Dealing Time"), lbl_AvgDealingTime, nullptr);
    FAverageRows += vAddRow(QStringLiteral("Median Dealing Time"), lbl_MedianDealingTime, nullptr);
    FAverageRows += vAddRow(QStringLiteral("90% Dealt Within"), lbl_P90DealingTime, nullptr);
    vGrid->setRowStretch(vLine++, 1);

    vGrid->addWidget(new QLabel(QStringLiteral("Chart Type")), vLine++, 0, 1, 3);
    edt_Statistics01_ChartDate = new QRadioButton(QStringLiteral("Date"));
    edt_Statistics01_ChartDate->setObjectName(QStringLiteral("edt_Statistics01_ChartDate"));
    edt_Statistics01_ChartTime = new QRadioButton(QStringLiteral("Time"));
    edt_Statistics01_ChartTime->setObjectName(QStringLiteral("edt_Statistics01_ChartTime"));
    edt_Statistics01_ChartDate->setChecked(true);
    auto *vChartType = new QButtonGroup(vPanel);
    vChartType->addButton(edt_Statistics01_ChartDate);
    vChartType->addButton(edt_Statistics01_ChartTime);
    vGrid->addWidget(edt_Statistics01_ChartDate, vLine, 0);
    vGrid->addWidget(edt_Statistics01_ChartTime, vLine, 1, 1, 2);
    connect(vChartType, &QButtonGroup::buttonClicked, this,
            [this] { zrRun([this] { edt_Statistics01_ChartClick(); }); });
    return vPanel;
}

void Tf_Statistics::oroutine_FormShow()
{
    FHandlersAttached = false;
    zrSetDefaults();
    if (zrIsFirstShow()) {
        ZRGridModel &vGrid = ZRGrid::zrInit(dgrd_Statistics01);
        ZRGrid::zrSetGridMode(dgrd_Statistics01, ZRGrid::gmReadOnlyRow);
        for (const ZRColumnLook &vLook : cColumns) {
            vGrid.zrSetCaption(vLook.Column, QString::fromLatin1(vLook.Caption));
            ZRGrid::zrSetColumn(dgrd_Statistics01, vLook.Column, vLook.Characters, vLook.Alignment);
            dgrd_Statistics01->horizontalHeader()->setSectionResizeMode(vLook.Column, QHeaderView::Fixed);
        }
        dgrd_Statistics01->setColumnHidden(Column::cCAL_STATUS, true);
    }
    const bool vSections = FSettings.GS_CalvetraSectionVisible() == QLatin1String("1");
    for (int vColumn = Column::cCAL_CALVETRA_SECTION01; vColumn <= Column::cCAL_CALVETRA_SECTION05; ++vColumn)
        dgrd_Statistics01->setColumnHidden(vColumn, !vSections);
    FHandlersAttached = true;
    zrRun([this] { btn_RefreshStatistics01Click(); });
}

void Tf_Statistics::zrSetDefaults()
{
    const QDateTime vNow = ZRClock::zrNow();
    edt_DateFrom_Statistics01->setDate(vNow.date().addDays(-7));
    edt_DateTo_Statistics01->setDate(vNow.date());
    edt_TimeFrom_Statistics01->setTime(QTime(0, 0));
    edt_TimeTo_Statistics01->setTime(QTime(23, 59));
}

ZRStatisticsSelection Tf_Statistics::zrSelection() const
{
    ZRStatisticsSelection vSelection;
    vSelection.DateFrom = edt_DateFrom_Statistics01->date();
    vSelection.DateTo = edt_DateTo_Statistics01->date();
    vSelection.TimeFrom = edt_TimeFrom_Statistics01->time().toString(QStringLiteral("hh:mm"));
    vSelection.TimeTo = edt_TimeTo_Statistics01->time().toString(QStringLiteral("hh:mm"));
    vSelection.Method = qMax(0, edt_SearchSection_Statistics01->currentIndex());
    if (vSelection.Method >= ZRDealingMethod::dmFirstAlias)
        vSelection.Alias = edt_SearchSection_Statistics01->currentText();
    vSelection.Keyword = edt_SearchKeyWord_Statistics01->text();
    vSelection.DealingSeconds = FSettings.GI_SecondsCountDown_DealingTime();
    return vSelection;
}

bool Tf_Statistics::zrIsReading() const
{
    return FRead.isRunning();
}

void Tf_Statistics::btn_RefreshStatistics01Click()
{
    zrStartRead(true);
}

void Tf_Statistics::btn_Search_Statistics01Click()
{
    zrStartRead(false);
}

void Tf_Statistics::zrStartRead(bool aRefresh)
{
    FReadMethods = FReadMethods || aRefresh;
    if (FRead.isRunning()) {
        FReadAgain = true; // the choices changed while reading: read once more when done
        return;
    }
    // The list read again stands on the same call where it is still listed.
    if (FKeepCall.CAL_ZRID == 0) {
        if (const int vCurrent = zrCurrentRow(); vCurrent >= 0)
            FKeepCall = FModel->zrRow(vCurrent);
    }
    lbl_Reading->show();
    setCursor(Qt::BusyCursor);
    FRead.setFuture(QtConcurrent::run(ZRStatisticsRows::zrReadOnOwnConnection, FConnection.zrParams(), zrSelection(),
                                      edt_Statistics01_ChartDate->isChecked()));
}

void Tf_Statistics::zrReadDone()
{
    if (std::exchange(FReadAgain, false)) {
        zrStartRead(false);
        return;
    }
    ZRStatisticsRead vRead = FRead.result();
    const bool vRefresh = std::exchange(FReadMethods, false);
    if (vRead.Error.isEmpty() && vRefresh) {
        zrRebuildMethods(vRead.Aliases);
        // The chosen alias is gone: the list of what is chosen now.
        if (zrSelection().Method != vRead.Selection.Method || zrSelection().Alias != vRead.Selection.Alias) {
            zrStartRead(false);
            return;
        }
    }
    lbl_Reading->hide();
    unsetCursor();
    if (!vRead.Error.isEmpty())
        throw ZRError(vRead.Error);

    FListed = vRead.Selection;
    FModel->zrSetRows(std::move(vRead.Page), [this, vListed = FListed](const ZRStatisticsRow &aLast) {
        return ZRStatisticsRows::zrReadPage(FConnection, vListed, &aLast);
    });
    FSummary = vRead.Summary;
    zrShowSummary();
    if (vRead.ByDate == edt_Statistics01_ChartDate->isChecked())
        zrDrawChart(vRead.Chart, vRead.ByDate);
    else
        edt_Statistics01_ChartClick(); // the other chart type was chosen meanwhile

    const ZRStatisticsRow vKeep = std::exchange(FKeepCall, ZRStatisticsRow());
    const int vKeepRow = std::exchange(FKeepRow, -1);
    int vRow = vKeep.CAL_ZRID != 0 ? FModel->zrFetchTo(vKeep) : -1;
    if (vRow < 0 && vKeepRow >= 0 && FModel->rowCount() > 0) {
        // The call stood on is gone (deleted): the one that took its place, or the last.
        FModel->zrFetchTo(vKeepRow);
        vRow = qMin(vKeepRow, FModel->rowCount() - 1);
    }
    if (vRow >= 0)
        dgrd_Statistics01->setCurrentIndex(
            ZRGrid::zrViewIndex(dgrd_Statistics01, FModel->index(vRow, Column::cICALC_DISPLAY)));
    if (vRefresh)
        zrShowResponseTime();
}

int Tf_Statistics::zrCurrentRow() const
{
    const QModelIndex vIndex = ZRGrid::zrSourceIndex(dgrd_Statistics01, dgrd_Statistics01->currentIndex(), FModel);
    return vIndex.isValid() ? vIndex.row() : -1;
}

void Tf_Statistics::zrRebuildMethods(const QStringList &aAliases)
{
    const bool vAttached = FHandlersAttached;
    FHandlersAttached = false;
    const int vEarlier = edt_SearchSection_Statistics01->currentIndex();
    const QString vEarlierText = edt_SearchSection_Statistics01->currentText();
    const QStringList vEntries = ZRDealingMethod::zrEntries(aAliases);
    edt_SearchSection_Statistics01->clear();
    edt_SearchSection_Statistics01->addItems(vEntries);
    edt_SearchSection_Statistics01->setCurrentIndex(ZRDealingMethod::zrRestoredIndex(vEarlier, vEarlierText, vEntries));
    FHandlersAttached = vAttached;
}

void Tf_Statistics::zrShowResponseTime()
{
    const QString vType = FSettings.GS_CallingType().toLower();
    if (vType == QLatin1String("normal"))
        dgrd_Statistics01->setColumnHidden(Column::cCAL_COMPLETE_TIME, true);
    else if (vType == QLatin1String("cancel"))
        dgrd_Statistics01->setColumnHidden(Column::cCAL_COMPLETE_TIME, false);
    else
        throw ZRException(QStringLiteral("Undefined ") +
                          QStringLiteral("Tf_Statistics.btn_RefreshStatistics01Click.MonitoringType") +
                          QStringLiteral(": ") + FSettings.GS_CallingType());
}

void Tf_Statistics::zrShowSummary()
{
    const ZRDealingMethod::ZRSummaryRows vShown = ZRDealingMethod::zrSummaryRows(FListed.Method);
    const auto vShow = [](const QList<QWidget *> &aRow, bool aVisible) {
        for (QWidget *vWidget : aRow)
            vWidget->setVisible(aVisible);
    };
    vShow(FBeforeRow, vShown.Before);
    vShow(FAfterRow, vShown.After);
    vShow(FNotDealingRow, vShown.NotDealing);
    vShow(FAverageRows, vShown.Average);

    const auto vPercent = [](double aValue) { return ZRFormats::zrFloatText(aValue, 2); };
    lbl_CallCount->setText(QString::number(FSummary.Count));
    lbl_BeforeCount->setText(QString::number(FSummary.Before));
    lbl_BeforePercent->setText(vPercent(FSummary.BeforePercent));
    lbl_AfterCount->setText(QString::number(FSummary.After));
    lbl_AfterPercent->setText(vPercent(FSummary.AfterPercent));
    lbl_NotDealingCount->setText(QString::number(FSummary.NotDealing));
    lbl_NotDealingPercent->setText(vPercent(FSummary.NotDealingPercent));
    lbl_AvgDealingTime->setText(FSummary.Average);
    lbl_MedianDealingTime->setText(FSummary.Median);
    lbl_P90DealingTime->setText(FSummary.Percentile90);
}

void Tf_Statistics::edt_Statistics01_ChartClick()
{
    const bool vByDate = edt_Statistics01_ChartDate->isChecked();
    zrDrawChart(ZRStatisticsChart::zrRead(FConnection, zrSelection(),
                                          vByDate ? ZRStatisticsChart::ZRChartType::ctDate
                                                  : ZRStatisticsChart::ZRChartType::ctTime),
                vByDate);
}

void Tf_Statistics::zrDrawChart(const QList<QPair<QString, int>> &aRows, bool aByDate)
{
    const bool vByDate = aByDate;
    auto *vChart = new QChart;
    vChart->legend()->hide();
    vChart->setMargins(QMargins(4, 4, 4, 4));
    auto *vSet = new QBarSet(vByDate ? QStringLiteral("CALLCOUNT_ONDATE") : QStringLiteral("CALLCOUNT_ONHOUR"));
    vSet->setColor(QColor(0x1f, 0x5f, 0xbf));
    vSet->setLabelColor(Qt::black);
    vSet->setLabelFont(chartFont());
    QStringList vCategories;
    int vHighest = 0;
    for (const auto &vRow : aRows) {
        vCategories << vRow.first;
        *vSet << vRow.second;
        vHighest = qMax(vHighest, vRow.second);
    }
    // Many days side by side elide every label to "...": stand them up. A category narrower
    // than a label's height elides even an upright one: then every n-th day is named at its bar
    // on an axis of positions, far enough apart to be read.
    const int vWidth = qMax(200, dgrd_Statistics01_Chart->width() - 60);
    const QFontMetrics vMetrics(chartFont());
    const qsizetype vCount = qMax<qsizetype>(1, vCategories.size());
    const bool vUpright = vByDate && vCategories.size() * 70 > vWidth;
    const int vFits = qMax(1, vWidth / (2 * vMetrics.height()));
    const int vDayStep = vUpright && vWidth / vCount < vMetrics.height() + 10 ? int((vCount + vFits - 1) / vFits) : 1;
    auto *vSeries = new QBarSeries;
    vSeries->append(vSet);
    // A value over every bar only where the bars are wide enough to read it.
    vSeries->setLabelsVisible(vWidth / vCount >= vMetrics.horizontalAdvance(QString::number(vHighest)));
    vSeries->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    vChart->addSeries(vSeries);

    QAbstractAxis *vAxisX = nullptr;
    if (vDayStep > 1) {
        auto *vDays = new QCategoryAxis;
        vDays->setRange(-0.5, double(vCategories.size()) - 0.5);
        vDays->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        vDays->setGridLineVisible(false);
        for (int i = 0; i < vCategories.size(); i += vDayStep)
            vDays->append(vCategories.at(i), i);
        vAxisX = vDays;
    } else {
        auto *vDays = new QBarCategoryAxis;
        vDays->append(vCategories);
        vAxisX = vDays;
    }
    vAxisX->setLabelsFont(chartFont());
    if (vUpright)
        vAxisX->setLabelsAngle(-90);
    vChart->addAxis(vAxisX, Qt::AlignBottom);
    vSeries->attachAxis(vAxisX);
    auto *vAxisY = new QValueAxis;
    // Room above the highest bar for its value; ticks on whole counts only (an empty chart
    // reads 0 and 1, never 1, 0, 0, 0, 0).
    const int vTop = qMax(1, vHighest + qMax(1, vHighest / 6));
    int vInterval = 1;
    for (int vScale = 1; vTop / vInterval > 5; vScale *= 10) {
        for (const int vStep : {1, 2, 5}) {
            vInterval = vStep * vScale;
            if (vTop / vInterval <= 5)
                break;
        }
    }
    vAxisY->setRange(0, (vTop + vInterval - 1) / vInterval * vInterval);
    vAxisY->setTickType(QValueAxis::TicksDynamic);
    vAxisY->setTickAnchor(0);
    vAxisY->setTickInterval(vInterval);
    vAxisY->setLabelFormat(QStringLiteral("%d"));
    vAxisY->setLabelsFont(chartFont());
    vChart->addAxis(vAxisY, Qt::AlignLeft);
    vSeries->attachAxis(vAxisY);

    QChart *vOld = dgrd_Statistics01_Chart->chart();
    dgrd_Statistics01_Chart->setChart(vChart);
    delete vOld;
}

void Tf_Statistics::DeleteOne1Click()
{
    const int vCurrent = zrCurrentRow();
    if (vCurrent < 0)
        return;
    const ZRStatisticsRow &vRow = FModel->zrRow(vCurrent);
    const QString vText =
        QStringLiteral("Delete One?\rTime: ") + vRow.CAL_CALL_TIME + QStringLiteral("\rDisplay: ") + vRow.ICALC_DISPLAY;
    if (!ZRNotifier::zrInstance().zrConfirm(QStringLiteral("Delete One"), vText).Yes)
        return;
    ZRCallDeletion::zrDeleteCalls(FConnection, {vRow.CAL_ZRID});
    zrRefreshAfterDelete();
}

void Tf_Statistics::DeleteAll1Click()
{
    if (FSummary.Count == 0 || !ZRNotifier::zrInstance()
                                    .zrConfirm(QStringLiteral("Delete All"),
                                               QStringLiteral("Delete All?\rCount: ") + QString::number(FSummary.Count))
                                    .Yes)
        return;
    // The listed calls, in one statement on the server: those that came after the list was read
    // were never shown, and stay.
    ZRStatisticsWhere vWhere = ZRStatisticsSql::zrGrid(FListed);
    vWhere.Condition += QStringLiteral(" AND CAL_ZRID <= :COUNTED_UP_TO");
    vWhere.Params.insert(QStringLiteral("COUNTED_UP_TO"), FSummary.CountedUpTo);
    ZRCallDeletion::zrDeleteWhere(FConnection, vWhere.Condition, vWhere.Params);
    zrRefreshAfterDelete();
}

void Tf_Statistics::zrRefreshAfterDelete()
{
    const int vCurrent = zrCurrentRow();
    FKeepCall = vCurrent >= 0 ? FModel->zrRow(vCurrent) : ZRStatisticsRow();
    FKeepRow = dgrd_Statistics01->currentIndex().row();
    btn_RefreshStatistics01Click();
}

QString Tf_Statistics::btn_ExportBellClick(bool aXlsx)
{
    // A duration the spreadsheet can sum: the dealing time as a fraction of a day, shown h:mm:ss.
    static const QString cDuration = QStringLiteral("[h]:mm:ss");
    QStringList vCaptions;
    QList<int> vColumns;
    const ZRGridModel *vGrid = ZRGrid::zrModel(dgrd_Statistics01);
    int vDurationColumn = -1;
    for (const ZRColumnLook &vLook : cColumns) {
        if (dgrd_Statistics01->isColumnHidden(vLook.Column))
            continue;
        vColumns << vLook.Column;
        vCaptions << (vGrid ? vGrid->zrCaption(vLook.Column)
                            : FModel->headerData(vLook.Column, Qt::Horizontal).toString());
        if (vLook.Column == Column::cICALC_DEALINGTIME) {
            vDurationColumn = int(vColumns.size());
            vColumns << -1;
            vCaptions << vCaptions.last() + QStringLiteral(" (h:mm:ss)");
        }
    }
    QList<QVariantList> vRows;
    vRows.reserve(FSummary.Count + 10);
    ZRStatisticsPage vPage = ZRStatisticsRows::zrReadPage(FConnection, FListed, nullptr, cExportPage);
    for (;;) {
        for (const ZRStatisticsRow &vCall : std::as_const(vPage.Rows)) {
            QVariantList vValues;
            for (int vColumn : vColumns) {
                if (vColumn >= 0)
                    vValues << ZRStatisticsModel::zrValue(vCall, vColumn);
                else if (vCall.CAL_COMPLETE_TIME.trimmed().isEmpty())
                    vValues << QVariant();
                else
                    vValues << double(vCall.CAL_DEALINGSECONDS) / 86400.0;
            }
            vRows << vValues;
        }
        if (!vPage.More || vPage.Rows.isEmpty())
            break;
        const ZRStatisticsRow vLast = vPage.Rows.constLast();
        vPage = ZRStatisticsRows::zrReadPage(FConnection, FListed, &vLast, cExportPage);
    }
    // The summary as the panel shows it, below a blank row.
    vRows << QVariantList();
    for (const QList<QWidget *> &vLine : std::as_const(FSummaryLines)) {
        if (vLine.first()->isHidden())
            continue;
        QVariantList vValues;
        for (int i = 0; i < vLine.size() && i < 3; ++i) {
            const QString vText = static_cast<QLabel *>(vLine.at(i))->text();
            bool vNumber = false;
            const double vValue = vText.toDouble(&vNumber);
            vValues << (i > 0 && vNumber ? QVariant(vValue) : QVariant(vText));
        }
        vRows << vValues;
    }
    QHash<int, QString> vFormats;
    if (vDurationColumn >= 0)
        vFormats.insert(vDurationColumn, cDuration);
    QString vFile = ZRSheetExport::zrExportFileName(dgrd_Statistics01->objectName(), ZRClock::zrNow());
    if (aXlsx) {
        vFile.replace(vFile.size() - 4, 4, QStringLiteral(".xlsx"));
        ZRXlsxWriter::zrWriteXlsxTable(vFile, vCaptions, vRows, QStringLiteral("Statistics01"), vFormats);
    } else {
        ZRXlsWriter::zrWriteXlsTable(vFile, vCaptions, vRows, QStringLiteral("Statistics01"), vFormats);
    }
    zrOpenDocument(vFile);
    return vFile;
}

void Tf_Statistics::zrRun(const std::function<void()> &aWork)
{
    try {
        aWork();
    } catch (const ZRError &vError) {
        ZRNotifier::zrInstance().zrShowMessage(windowTitle(), vError.message());
    }
}
