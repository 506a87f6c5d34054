#include "views/Tf_BaseCall.h"

#include "common/ZRClock.h"
#include "common/ZRNotifier.h"
#include "engine/BellKeys.h"
#include "engine/calls/ZRCallContext.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/calls/ZRCallNotes.h"
#include "engine/calls/ZRCallStatus.h"
#include "engine/sound/ZRSoundPlayThread.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRQuery.h"
#include "ui/ZRContrast.h"
#include "ui/ZRFormats.h"
#include "ui/ZRGrid.h"
#include "ui/ZRTranslation.h"
#include "views/ZRCalcFieldsModel.h"
#include "views/ZRCountChart.h"
#include "views/ZRFontFit.h"
#include "views/ZRViewColor.h"
#include "views/ZRViewReport.h"
#include "views/ZRViewStatements.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString cClassName = QStringLiteral("Tf_BaseCall");
constexpr int cLogWidth = 300;
constexpr int cChartWidth = 348;
constexpr int cToolbarHeight = 24;
constexpr int cMinimumWidth = 1024;
constexpr int cMinimumHeight = 768;

// The columns of the log grid in their order, with their captions; the rest stay hidden.
struct ZRShownColumn
{
    const char *Field;
    const char *Caption;
    int Characters;
    Qt::Alignment Alignment;
};
const ZRShownColumn cLogColumns[] = {
    {"CAL_DISPLAY", "DISPLAY", 0, Qt::AlignLeft},
    {"CAL_CALL_TIME", "CALL TIME", 14, Qt::AlignCenter},
    {"CAL_COMPLETE_TIME", "RESPONSE TIME", 14, Qt::AlignCenter},
    {"CAL_COMPLETE_MEMO", "MEMO", 0, Qt::AlignLeft},
    {"ICALC_RESPONSE_INFO", "RESPONSE INFO", 30, Qt::AlignLeft},
};
const ZRShownColumn cDeviceColumns[] = {
    {"ICALC_DEVICE_STATUS", "DEVICE STATUS", 20, Qt::AlignLeft},
    {"ICALC_DISPLAY", "DISPLAY", 20, Qt::AlignLeft},
    {"BEL_CHIP", "CHIP ID", 0, Qt::AlignLeft},
};

QString zrDateText(const QDate &aDate)
{
    return aDate.toString(QStringLiteral("yy-MM-dd"));
}

QDate zrToday()
{
    return ZRClock::zrNow().date();
}

QWidget *zrPanel(const QString &aName, QWidget *aParent)
{
    auto *vPanel = new QWidget(aParent);
    vPanel->setObjectName(aName);
    return vPanel;
}

QLabel *zrLabel(const QString &aName, const QString &aText, QWidget *aParent)
{
    auto *vLabel = new QLabel(aText, aParent);
    vLabel->setObjectName(aName);
    return vLabel;
}

QDateEdit *zrDateEdit(const QString &aName, QWidget *aParent)
{
    auto *vEdit = new QDateEdit(aParent);
    vEdit->setObjectName(aName);
    vEdit->setCalendarPopup(true);
    vEdit->setDisplayFormat(QLatin1String(ZRFormats::cDateFormat));
    return vEdit;
}

void zrSetTextColor(QLabel *aLabel, const QColor &aColor)
{
    QPalette vPalette = aLabel->palette();
    vPalette.setColor(QPalette::WindowText, aColor);
    aLabel->setPalette(vPalette);
}

// Shows the shown columns in their order with their captions, hides the others.
void zrShowColumns(QTableView *aGrid, const ZRCalcFieldsModel &aModel, const ZRShownColumn *aBegin,
                   const ZRShownColumn *aEnd)
{
    QHeaderView *vHeader = aGrid->horizontalHeader();
    for (int i = 0; i < aModel.columnCount(); ++i)
        aGrid->setColumnHidden(i, true);
    int vVisual = 0;
    for (const ZRShownColumn *c = aBegin; c != aEnd; ++c) {
        const int vColumn = aModel.zrColumn(QLatin1String(c->Field));
        if (vColumn < 0)
            continue;
        aGrid->setColumnHidden(vColumn, false);
        vHeader->moveSection(vHeader->visualIndex(vColumn), vVisual++);
        if (ZRGridModel *vGrid = ZRGrid::zrModel(aGrid)) {
            vGrid->zrSetCaption(vColumn, QLatin1String(c->Caption));
            if (c->Characters > 0)
                ZRGrid::zrSetColumn(aGrid, vColumn, c->Characters, c->Alignment);
        }
    }
}

} // namespace

Tf_BaseCall::Tf_BaseCall(const ZRCallViewParts &aParts, QWidget *aParent)
    : ZRForm(aParent)
    , FParts(aParts)
{
    setObjectName(QStringLiteral("f_BaseCall"));
    // Before anything is built: a window of an unknown receiver mode never comes up.
    const QString vDevice = zrSettings().GS_Device();
    if (vDevice != QLatin1String("1") && vDevice != QLatin1String("2"))
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("Mode") + QStringLiteral(": ") + vDevice);

    FTickNow = ZRClock::zrNow();
    setMinimumSize(zrMinimumOnScreen(QSize(cMinimumWidth, cMinimumHeight)));
    ZRViewColor::zrSetBackground(this, ZRViewColor::zrQColor(ZRViewColor::clLight));

    GridPanel_Client = new QGridLayout(this);
    GridPanel_Client->setObjectName(QStringLiteral("GridPanel_Client"));
    GridPanel_Client->setContentsMargins(0, 0, 0, 0);
    GridPanel_Client->setSpacing(0);
    zrBuildTitle();
    pnl_Content = zrPanel(QStringLiteral("pnl_Content"), this);
    auto *vContent = new QHBoxLayout(pnl_Content);
    vContent->setContentsMargins(0, 0, 0, 0);
    vContent->setSpacing(0);
    zrBuildLog();
    pnl_CallArea = zrPanel(QStringLiteral("pnl_CallArea"), pnl_Content);
    vContent->addWidget(pnl_Log);
    vContent->addWidget(pnl_CallArea, 1);
    zrBuildChart();
    vContent->addWidget(pnl_Chart);
    GridPanel_Client->addWidget(pnl_Title, 0, 0);
    GridPanel_Client->addWidget(pnl_Content, 1, 0);
    GridPanel_Client->setRowStretch(0, 5);
    GridPanel_Client->setRowStretch(1, 95);
    zrBuildStatusBar();
    GridPanel_Client->addWidget(StatusBar, 2, 0);
    zrWireKeys();

    Timer_UpdateViewData = new QTimer(this);
    Timer_UpdateViewData->setObjectName(QStringLiteral("Timer_UpdateViewData"));
    Timer_UpdateViewData->setInterval(zrTickMSecs);
    connect(Timer_UpdateViewData, &QTimer::timeout, this, &Tf_BaseCall::Timer_UpdateViewDataTimer);

    gWarningActive = false;
    FThread_SoundPlay =
        std::make_unique<ZRSoundPlayThread>(zrEngine().zrContext().zrSounds(), zrEngine().zrContext().zrPlayer());
    FThread_SoundPlay->zrStart();
    pnl_DeviceStatus->hide();
}

Tf_BaseCall::~Tf_BaseCall()
{
    Timer_UpdateViewData->stop();
    if (FThread_SoundPlay)
        FThread_SoundPlay->zrStop();
    gWarningActive = false;
}

void Tf_BaseCall::zrBuildTitle()
{
    pnl_Title = zrPanel(QStringLiteral("pnl_Title"), this);
    auto *vLayout = new QHBoxLayout(pnl_Title);
    vLayout->setContentsMargins(0, 0, 0, 0);
    vLayout->setSpacing(0);
    lbl_Clock = zrLabel(QStringLiteral("lbl_Clock"), QString(), pnl_Title);
    lbl_Clock->setFixedWidth(220);
    lbl_Title = zrLabel(QStringLiteral("lbl_Title"), QString(), pnl_Title);
    lbl_Title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbl_CallCountLabel = zrLabel(QStringLiteral("lbl_CallCountLabel"), QStringLiteral("CALL COUNT"), pnl_Title);
    lbl_CallCountLabel->setFixedWidth(270);
    lbl_CallCountCount = zrLabel(QStringLiteral("lbl_CallCountCount"), QStringLiteral("0"), pnl_Title);
    lbl_CallCountCount->setFixedWidth(60);
    for (QLabel *vLabel : {lbl_Clock, lbl_Title, lbl_CallCountLabel, lbl_CallCountCount}) {
        vLabel->setAlignment(Qt::AlignCenter);
        QFont vFont(QStringLiteral("Tahoma"));
        vFont.setBold(true);
        vLabel->setFont(vFont);
        vLabel->installEventFilter(this);
        vLabel->setMinimumHeight(1);
    }
    lbl_CallCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_CallCountLabel->setContentsMargins(0, 0, 10, 0);
    // The view writes and fits these texts itself; a translation pass leaves them alone.
    for (QLabel *vLabel : {lbl_Clock, lbl_Title, lbl_CallCountLabel, lbl_CallCountCount})
        ZRTranslation::zrKeepText(vLabel);
    FCallCountCaption = lbl_CallCountLabel->text();
    vLayout->addWidget(lbl_Clock);
    vLayout->addWidget(lbl_Title, 1);
    vLayout->addWidget(lbl_CallCountLabel);
    vLayout->addWidget(lbl_CallCountCount);
    pnl_Title->installEventFilter(this);
}

void Tf_BaseCall::zrBuildLog()
{
    pnl_Log = zrPanel(QStringLiteral("pnl_Log"), pnl_Content);
    pnl_Log->setFixedWidth(cLogWidth);
    auto *vLayout = new QVBoxLayout(pnl_Log);
    vLayout->setContentsMargins(0, 0, 0, 0);
    vLayout->setSpacing(0);

    auto *vToolbar = zrPanel(QStringLiteral("pnl_ToolbarLog"), pnl_Log);
    vToolbar->setFixedHeight(cToolbarHeight);
    auto *vTools = new QHBoxLayout(vToolbar);
    vTools->setContentsMargins(0, 0, 0, 0);
    vTools->setSpacing(2);
    btn_RefreshLog = new QPushButton(QStringLiteral("Refresh"), vToolbar);
    btn_RefreshLog->setObjectName(QStringLiteral("btn_RefreshLog"));
    edt_DateFromLog = zrDateEdit(QStringLiteral("edt_DateFromLog"), vToolbar);
    edt_DateToLog = zrDateEdit(QStringLiteral("edt_DateToLog"), vToolbar);
    vTools->addWidget(btn_RefreshLog);
    vTools->addWidget(edt_DateFromLog, 1);
    vTools->addWidget(zrLabel(QStringLiteral("lbl_DateLog"), QStringLiteral("~"), vToolbar));
    vTools->addWidget(edt_DateToLog, 1);
    vLayout->addWidget(vToolbar);
    connect(btn_RefreshLog, &QPushButton::clicked, this,
            [this] { zrGuard(QStringLiteral("btn_RefreshLog"), [this] { btn_RefreshLogClick(); }); });

    cxSplitter_Log = new QSplitter(Qt::Vertical, pnl_Log);
    cxSplitter_Log->setObjectName(QStringLiteral("cxSplitter_Log"));
    dgrd_Log = new QTableView(cxSplitter_Log);
    dgrd_Log->setObjectName(QStringLiteral("dgrd_Log"));
    fdq_Log = fdc_Common().NewQuery();
    fdq_Log->setSQL(ZRViewStatements::zrLogSQL());
    FLogData = new ZRDataSet(*fdq_Log, this);
    FLogModel = new ZRCalcFieldsModel(this);
    FLogModel->setSourceModel(FLogData);
    FLogModel->zrSetCalc(QStringLiteral("ICALC_RESPONSE_INFO"), [](const auto &aValue) {
        return func_GetResponseInfo(
            aValue(QStringLiteral("CAL_COMPLETE_BELL_CHIP")), aValue(QStringLiteral("CAL_COMPLETE_BELL_KEY")),
            aValue(QStringLiteral("CAL_COMPLETE_BELL_DISPLAY1")), aValue(QStringLiteral("CAL_COMPLETE_BELL_DISPLAY2")));
    });
    dgrd_Log->setModel(FLogModel);
    dgrd_Log->setContextMenuPolicy(Qt::CustomContextMenu);
    FLogMenu = new QMenu(dgrd_Log);
    QAction *vDeleteOne = FLogMenu->addAction(QStringLiteral("Delete One"));
    vDeleteOne->setObjectName(QStringLiteral("DeleteOne1"));
    QAction *vDeleteAll = FLogMenu->addAction(QStringLiteral("Delete All"));
    vDeleteAll->setObjectName(QStringLiteral("DeleteAll1"));
    connect(vDeleteOne, &QAction::triggered, this,
            [this] { zrGuard(QStringLiteral("DeleteOne1"), [this] { DeleteOne1Click(); }); });
    connect(vDeleteAll, &QAction::triggered, this,
            [this] { zrGuard(QStringLiteral("DeleteAll1"), [this] { DeleteAll1Click(); }); });
    connect(dgrd_Log, &QWidget::customContextMenuRequested, this, [this](const QPoint &aPoint) {
        if (FLogData->rowCount() > 0)
            FLogMenu->popup(dgrd_Log->viewport()->mapToGlobal(aPoint));
    });
    connect(dgrd_Log, &QTableView::doubleClicked, this, [this](const QModelIndex &aIndex) {
        zrGuard(QStringLiteral("dgrd_Log"), [this, aIndex] { dgrd_LogCellDblClick(aIndex.row()); });
    });
    connect(FLogData, &ZRDataSet::zrCurrentRowChanged, this, [this] { fdq_LogAfterScroll(); });

    auto *vBottom = zrPanel(QStringLiteral("pnl_LogBottom"), cxSplitter_Log);
    auto *vBottomLayout = new QVBoxLayout(vBottom);
    vBottomLayout->setContentsMargins(0, 0, 0, 0);
    vBottomLayout->setSpacing(0);
    pnl_CalvetraSection = zrPanel(QStringLiteral("pnl_CalvetraSection"), vBottom);
    auto *vSections = new QVBoxLayout(pnl_CalvetraSection);
    vSections->setContentsMargins(0, 0, 0, 0);
    vSections->setSpacing(0);
    for (int vNumber = 1; vNumber <= 5; ++vNumber) {
        auto *vCombo = new QComboBox(pnl_CalvetraSection);
        vCombo->setObjectName(QStringLiteral("cbb_CalvetraSection%1").arg(vNumber, 2, 10, QLatin1Char('0')));
        vCombo->setEditable(true);
        vCombo->setInsertPolicy(QComboBox::NoInsert);
        vCombo->lineEdit()->setMaxLength(100);
        vCombo->setFixedHeight(cToolbarHeight);
        vCombo->installEventFilter(this);
        vCombo->lineEdit()->installEventFilter(this);
        connect(vCombo, &QComboBox::activated, this, [this, vNumber] {
            zrGuard(QStringLiteral("cbb_CalvetraSection"), [this, vNumber] { cbb_CalvetraSectionExit(vNumber); });
        });
        vSections->addWidget(vCombo);
        cbb_CalvetraSections << vCombo;
    }
    vBottomLayout->addWidget(pnl_CalvetraSection);

    pnl_DeviceStatus = zrPanel(QStringLiteral("pnl_DeviceStatus"), vBottom);
    pnl_DeviceStatus->setFixedHeight(160);
    auto *vDevice = new QVBoxLayout(pnl_DeviceStatus);
    vDevice->setContentsMargins(0, 0, 0, 0);
    dgrd_DeviceStatus = new QTableView(pnl_DeviceStatus);
    dgrd_DeviceStatus->setObjectName(QStringLiteral("dgrd_DeviceStatus"));
    fdq_DeviceStatus = fdc_Common().NewQuery();
    fdq_DeviceStatus->setSQL(ZRViewStatements::zrDeviceStatusSQL());
    FDeviceStatusData = new ZRDataSet(*fdq_DeviceStatus, this);
    FDeviceStatusModel = new ZRCalcFieldsModel(this);
    FDeviceStatusModel->setSourceModel(FDeviceStatusData);
    FDeviceStatusModel->zrSetCalc(QStringLiteral("ICALC_DEVICE_STATUS"), [](const auto &aValue) {
        return func_GetDeviceStatus(aValue(QStringLiteral("BEL_TYPE")), aValue(QStringLiteral("DEVICE_NO_POWER")),
                                    aValue(QStringLiteral("DEVICE_LOW_BATTERY")));
    });
    FDeviceStatusModel->zrSetCalc(QStringLiteral("ICALC_DISPLAY"), [](const auto &aValue) {
        if (aValue(QStringLiteral("BEL_TYPE")) != ZRBellType::cRepeater)
            return aValue(QStringLiteral("BEL_PC_DISPLAY1"));
        return routine_GetDisplay(aValue(QStringLiteral("BEL_PC_DISPLAY1")), aValue(QStringLiteral("BEL_PC_DISPLAY2")));
    });
    dgrd_DeviceStatus->setModel(FDeviceStatusModel);
    vDevice->addWidget(dgrd_DeviceStatus);
    vBottomLayout->addWidget(pnl_DeviceStatus);

    pnl_Memo = zrPanel(QStringLiteral("pnl_Memo"), vBottom);
    pnl_Memo->setFixedHeight(100);
    auto *vMemo = new QHBoxLayout(pnl_Memo);
    vMemo->setContentsMargins(0, 0, 0, 0);
    vMemo->setSpacing(0);
    edt_Memo = new QPlainTextEdit(pnl_Memo);
    edt_Memo->setObjectName(QStringLiteral("edt_Memo"));
    edt_Memo->installEventFilter(this);
    btn_SaveMemo = new QPushButton(QStringLiteral("Save"), pnl_Memo);
    btn_SaveMemo->setObjectName(QStringLiteral("btn_SaveMemo"));
    btn_SaveMemo->setFixedWidth(50);
    btn_SaveMemo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // No action of its own: taking the focus from the memo saves it.
    btn_SaveMemo->setFocusPolicy(Qt::StrongFocus);
    connect(btn_SaveMemo, &QPushButton::clicked, this, [this] { btn_SaveMemo->setFocus(); });
    vMemo->addWidget(edt_Memo, 1);
    vMemo->addWidget(btn_SaveMemo);
    vBottomLayout->addWidget(pnl_Memo);
    cxSplitter_Log->addWidget(dgrd_Log);
    cxSplitter_Log->addWidget(vBottom);
    cxSplitter_Log->setStretchFactor(0, 1);
    cxSplitter_Log->setStretchFactor(1, 0);
    vLayout->addWidget(cxSplitter_Log, 1);

    connect(edt_DateFromLog, &QDateEdit::dateChanged, this,
            [this] { zrGuard(QStringLiteral("edt_DateFromLog"), [this] { btn_RefreshLogClick(); }); });
}

void Tf_BaseCall::zrBuildChart()
{
    pnl_Chart = zrPanel(QStringLiteral("pnl_Chart"), pnl_Content);
    pnl_Chart->setFixedWidth(cChartWidth);
    auto *vLayout = new QVBoxLayout(pnl_Chart);
    vLayout->setContentsMargins(0, 0, 0, 0);
    vLayout->setSpacing(0);
    auto *vToolbar = zrPanel(QStringLiteral("pnl_ToolbarChart"), pnl_Chart);
    vToolbar->setFixedHeight(cToolbarHeight);
    auto *vTools = new QHBoxLayout(vToolbar);
    vTools->setContentsMargins(0, 0, 0, 0);
    vTools->setSpacing(2);
    edt_DateFromChart = zrDateEdit(QStringLiteral("edt_DateFromChart"), vToolbar);
    edt_DateToChart = zrDateEdit(QStringLiteral("edt_DateToChart"), vToolbar);
    lbl_CallCountChart = zrLabel(QStringLiteral("lbl_CallCountChart"), QString(), vToolbar);
    lbl_CallCountChart->setAlignment(Qt::AlignCenter);
    lbl_CallCountChart->installEventFilter(this);
    ZRTranslation::zrKeepText(lbl_CallCountChart);
    vTools->addWidget(edt_DateFromChart);
    vTools->addWidget(zrLabel(QStringLiteral("lbl_DateChart"), QStringLiteral("~"), vToolbar));
    vTools->addWidget(edt_DateToChart);
    vTools->addWidget(lbl_CallCountChart, 1);
    vLayout->addWidget(vToolbar);

    const auto vCaption = [this](const QString &aName, const QString &aText) {
        QLabel *vLabel = zrLabel(aName, aText, pnl_Chart);
        vLabel->setAlignment(Qt::AlignCenter);
        QFont vFont = vLabel->font();
        vFont.setBold(true);
        vLabel->setFont(vFont);
        vLabel->installEventFilter(this);
        return vLabel;
    };
    lbl_ChartHourCaption = vCaption(QStringLiteral("lbl_ChartHour"), QStringLiteral("TIME"));
    pnl_ChartHour = new ZRCountChart(pnl_Chart);
    pnl_ChartHour->setObjectName(QStringLiteral("pnl_ChartHour"));
    lbl_ChartDateCaption = vCaption(QStringLiteral("lbl_ChartDate"), QStringLiteral("DATE"));
    pnl_ChartDate = new ZRCountChart(pnl_Chart);
    pnl_ChartDate->setObjectName(QStringLiteral("pnl_ChartDate"));
    vLayout->addWidget(lbl_ChartHourCaption);
    vLayout->addWidget(pnl_ChartHour, 1);
    vLayout->addWidget(lbl_ChartDateCaption);
    // The day chart takes half the height below the toolbar.
    vLayout->addWidget(pnl_ChartDate, 1);

    connect(edt_DateFromChart, &QDateEdit::dateChanged, this,
            [this] { zrGuard(QStringLiteral("edt_DateFromChart"), [this] { btn_RefreshChartClick(); }); });
}

void Tf_BaseCall::zrBuildStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        QLabel *vPanel = zrLabel(QStringLiteral("StatusBarPanel%1").arg(i), QString(), StatusBar);
        vPanel->setFixedWidth(i < 2 ? 100 : 300);
        vPanel->setTextFormat(Qt::RichText);
        if (i < 2)
            ZRTranslation::zrKeepText(vPanel);
        StatusBar->addWidget(vPanel);
        FStatusPanels << vPanel;
    }
    FStatusPanels[2]->setText(QStringLiteral("Call-bell monitoring station"));
}

void Tf_BaseCall::zrWireKeys()
{
    const auto vKey = [this](const QKeySequence &aKey, auto aAction) {
        auto *vShortcut = new QShortcut(aKey, this);
        vShortcut->setContext(Qt::WindowShortcut);
        connect(vShortcut, &QShortcut::activated, this, aAction);
    };
    vKey(QKeySequence(Qt::ALT | Qt::Key_Return), [this] { zrToggleMaximized(); });
    vKey(QKeySequence(Qt::ALT | Qt::Key_Enter), [this] { zrToggleMaximized(); });
    vKey(QKeySequence(Qt::Key_Escape), [this] {
        if (isMaximized())
            showNormal();
    });
    vKey(QKeySequence(Qt::SHIFT | Qt::Key_L), [this] {
        zrSettings().SetGB_VisibleLog(!zrSettings().GB_VisibleLog());
        zrShowPanel(pnl_Log, zrSettings().GB_VisibleLog());
        resizeEvent(nullptr);
    });
    vKey(QKeySequence(Qt::SHIFT | Qt::Key_M), [this] {
        zrSettings().SetGB_VisibleMemo(!zrSettings().GB_VisibleMemo());
        zrShowPanel(pnl_Memo, zrSettings().GB_VisibleMemo());
    });
    vKey(QKeySequence(Qt::SHIFT | Qt::Key_C), [this] {
        zrSettings().SetGB_VisibleChart(!zrSettings().GB_VisibleChart());
        zrShowPanel(pnl_Chart, zrSettings().GB_VisibleChart());
    });
}

bool Tf_BaseCall::zrIsPanelKey(const QKeyEvent &aKey)
{
    const int vKey = aKey.key();
    return (aKey.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier &&
           (vKey == Qt::Key_L || vKey == Qt::Key_M || vKey == Qt::Key_C);
}

void Tf_BaseCall::zrShowPanel(QWidget *aPanel, bool aVisible)
{
    // The focus leaves a panel that goes: to the window, where the panel keys still reach it.
    const bool vHadFocus = !aVisible && aPanel->isAncestorOf(QApplication::focusWidget());
    aPanel->setVisible(aVisible);
    if (vHadFocus)
        setFocus(Qt::ShortcutFocusReason);
}

void Tf_BaseCall::zrSetMainStatus(const QString &aPanel0, const QString &aPanel1)
{
    FStatusPanels[0]->setText(aPanel0);
    FStatusPanels[zrSettings().GS_Device() == QLatin1String("2") ? 2 : 1]->setText(aPanel1);
}

void Tf_BaseCall::zrReport(const QString &aHandler, const QString &aMessage)
{
    if (FLastErrors.value(aHandler) == aMessage)
        return;
    FLastErrors.insert(aHandler, aMessage);
    ZRViewReport::zrReport(cClassName, aHandler, aMessage);
}

void Tf_BaseCall::oroutine_SetViewLayout()
{
    const ZRSettings &vSettings = zrSettings();
    ZRViewColor::zrSetBackground(pnl_Title,
                                 ZRViewColor::zrQColor(vSettings.GS_ColorBackground_TitleBar(), ZRColor::clMaroon));
    zrSetTextColor(lbl_Clock, ZRViewColor::zrQColor(vSettings.GS_ColorFont_Clock(), ZRColor::clWhite));
    lbl_Clock->setText(FTickNow.toString(QStringLiteral("hh:mm:ss")));
    FTitleText = vSettings.GS_Title();
    lbl_Title->setToolTip(FTitleText);
    zrSetTextColor(lbl_Title, ZRViewColor::zrQColor(vSettings.GS_ColorFont_Title(), ZRColor::clWhite));
    const QColor vCount = ZRViewColor::zrQColor(vSettings.GS_ColorFont_CallCount(), ZRColor::clWhite);
    zrSetTextColor(lbl_CallCountLabel, vCount);
    zrSetTextColor(lbl_CallCountCount, vCount);
    pnl_CalvetraSection->setVisible(vSettings.GS_CalvetraSectionVisible() == QLatin1String("1"));
    pnl_Memo->setVisible(vSettings.GB_VisibleMemo());
    pnl_Log->setVisible(vSettings.GB_VisibleLog());
    pnl_Chart->setVisible(vSettings.GB_VisibleChart());
    const QColor vClient = ZRViewColor::zrQColor(vSettings.GS_ColorBackground_Client(), ZRColor::clWhite);
    for (QTableView *vGrid : {dgrd_Log}) {
        QPalette vPalette = vGrid->palette();
        vPalette.setColor(QPalette::Base, vClient);
        vPalette.setColor(QPalette::AlternateBase, vClient);
        vGrid->setPalette(vPalette);
    }
    resizeEvent(nullptr);
}

void Tf_BaseCall::oroutine_UpdateViewData()
{
    auto vQuery = fdc_Common().NewQuery();
    vQuery->setSQL(ZRViewStatements::zrOpenCallCountSQL());
    vQuery->open();
    lbl_CallCountCount->setText(QString::number(vQuery->value(0, QStringLiteral("CALLCOUNT")).toLongLong()));
    zrFitTitleFonts();
}

void Tf_BaseCall::zrOnCallsChanged()
{
    oroutine_UpdateViewData();
    btn_RefreshLogClick();
    btn_RefreshChartClick();
}

void Tf_BaseCall::zrOnDeviceStatusChanged()
{
    zrReopenDeviceStatus();
}

void Tf_BaseCall::oroutine_FormShow()
{
    // The caption in the language of now; the texts fitted to the size the window comes up at.
    FCallCountCaption = ZRTranslation::zrText(QStringLiteral("CALL COUNT"));
    zrFitTitleFonts();
    if (!zrIsFirstShow())
        return;
    zrGuard(QStringLiteral("oroutine_SetViewLayout"), [this] { oroutine_SetViewLayout(); });
    ZRGrid::zrInit(dgrd_DeviceStatus, QStringLiteral("GulimChe"), 9);
    ZRGrid::zrInit(dgrd_Log, QStringLiteral("GulimChe"), 9);
    // A view that read its log before the grid was set up (the map view) gets its captions now.
    zrShowColumns(dgrd_Log, *FLogModel, std::begin(cLogColumns), std::end(cLogColumns));
    if (ZRGridDelegate *vDelegate = ZRGrid::zrDelegate(dgrd_Log)) {
        vDelegate->zrAddRule([this](const QModelIndex &aIndex) -> std::optional<ZRCellColors> {
            const QString vStatus = FLogModel->zrText(aIndex.row(), QStringLiteral("CAL_STATUS"));
            if (vStatus != ZRCallStatus::cNew && vStatus != ZRCallStatus::cRecall)
                return std::nullopt;
            // The selected row keeps its red a shade darker (the grid's rule colours).
            const QColor vRed(255, 0, 0);
            return ZRCellColors{vRed, ZRContrast::zrTextOn(vRed)};
        });
    }
    if (ZRGridDelegate *vDelegate = ZRGrid::zrDelegate(dgrd_DeviceStatus)) {
        vDelegate->zrAddRule([this](const QModelIndex &aIndex) -> std::optional<ZRCellColors> {
            if (aIndex.column() != FDeviceStatusModel->zrColumn(QStringLiteral("ICALC_DEVICE_STATUS")))
                return std::nullopt;
            return ZRCellColors{QColor(255, 0, 0), QColor(255, 255, 255)};
        });
    }
    connect(dgrd_Log->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aCurrent) { zrSetCurrentLogRow(aCurrent.row()); });

    const QDateTime vNow = ZRClock::zrNow();
    {
        const QSignalBlocker vFrom(edt_DateFromLog);
        const QSignalBlocker vTo(edt_DateToLog);
        edt_DateFromLog->setDate(vNow.date().addDays(-3));
        edt_DateToLog->setDateRange(vNow.date(), vNow.date());
        edt_DateToLog->setDate(vNow.date());
        edt_DateToLog->setEnabled(false);
    }
    zrGuard(QStringLiteral("btn_RefreshLog"), [this] { btn_RefreshLogClick(); });
    zrGuard(QStringLiteral("fdq_DeviceStatus"), [this] { zrReopenDeviceStatus(); });
    {
        const QSignalBlocker vFrom(edt_DateFromChart);
        const QSignalBlocker vTo(edt_DateToChart);
        edt_DateFromChart->setDateRange(vNow.date().addDays(-3), vNow.date());
        edt_DateFromChart->setDate(vNow.date().addDays(-3));
        edt_DateToChart->setDateRange(vNow.date(), vNow.date());
        edt_DateToChart->setDate(vNow.date());
        edt_DateToChart->setEnabled(false);
    }
    zrGuard(QStringLiteral("btn_RefreshChart"), [this] { btn_RefreshChartClick(); });
    if (!Timer_UpdateViewData->isActive())
        Timer_UpdateViewData->start();
    if (!fdc_Common().IsLocalServer())
        FStatusPanels[1]->setText(QStringLiteral("<b>") + fdc_Common().zrParams().Server + QStringLiteral("</b>"));
}

void Tf_BaseCall::Timer_UpdateViewDataTimer()
{
    FTickNow = ZRClock::zrNow();
    lbl_Clock->setText(FTickNow.toString(QStringLiteral("hh:mm:ss")));
    zrGuard(Timer_UpdateViewData->objectName(), [this] { oroutine_FlashViewData(); });
    zrKeepDatesOnToday();
}

void Tf_BaseCall::zrKeepDatesOnToday()
{
    const QDate vToday = zrToday();
    const QSignalBlocker vToLog(edt_DateToLog);
    const QSignalBlocker vFromChart(edt_DateFromChart);
    const QSignalBlocker vToChart(edt_DateToChart);
    if (edt_DateToLog->minimumDate() != vToday || edt_DateToLog->maximumDate() != vToday)
        edt_DateToLog->setDateRange(vToday, vToday);
    if (edt_DateToLog->date() != vToday)
        edt_DateToLog->setDate(vToday);
    if (edt_DateFromChart->minimumDate() != vToday.addDays(-6))
        edt_DateFromChart->setMinimumDate(vToday.addDays(-6));
    if (edt_DateFromChart->maximumDate() != vToday)
        edt_DateFromChart->setMaximumDate(vToday);
    if (edt_DateToChart->minimumDate() != vToday || edt_DateToChart->maximumDate() != vToday)
        edt_DateToChart->setDateRange(vToday, vToday);
    if (edt_DateToChart->date() != vToday)
        edt_DateToChart->setDate(vToday);
}

void Tf_BaseCall::btn_RefreshLogClick()
{
    const QDate vToday = zrToday();
    if (zrDateText(edt_DateToLog->date()) != zrDateText(vToday)) {
        const QSignalBlocker vBlock(edt_DateToLog);
        edt_DateToLog->setDateRange(vToday, vToday);
        edt_DateToLog->setDate(vToday);
    }
    if (zrDateText(edt_DateFromLog->date()) > zrDateText(vToday)) {
        const QSignalBlocker vBlock(edt_DateFromLog);
        edt_DateFromLog->setDate(vToday);
    }
    // Edits still in a field are saved before the rows they belong to are read again.
    for (int i = 0; i < cbb_CalvetraSections.size(); ++i) {
        if (cbb_CalvetraSections.at(i)->hasFocus() || cbb_CalvetraSections.at(i)->lineEdit()->hasFocus())
            cbb_CalvetraSectionExit(i + 1);
    }
    const bool vMemoFocused = edt_Memo->hasFocus();
    if (vMemoFocused)
        edt_MemoExit();

    const ZRViewStatements::ZRDayRange vRange =
        ZRViewStatements::ZRDayRange::zrOf(edt_DateFromLog->date(), edt_DateToLog->date());
    fdq_LogBeforeOpen();
    fdq_Log->setParam(QStringLiteral("FROM_TIME"), vRange.FROM_TIME);
    fdq_Log->setParam(QStringLiteral("TO_TIME"), vRange.TO_TIME);
    FLogData->RefreshKeepingPosition();
    fdq_LogAfterOpen();
    if (vMemoFocused) {
        edt_Memo->setFocus();
        edt_Memo->moveCursor(QTextCursor::End);
    }
}

void Tf_BaseCall::fdq_LogAfterOpen()
{
    // The columns come once with the first rows; a refresh only brings other rows.
    if (dgrd_Log->horizontalHeader()->hiddenSectionCount() == 0)
        zrShowColumns(dgrd_Log, *FLogModel, std::begin(cLogColumns), std::end(cLogColumns));
    const bool vRows = FLogData->rowCount() > 0;
    for (QComboBox *vCombo : cbb_CalvetraSections) {
        vCombo->setEnabled(vRows);
        vCombo->setEditText(QString());
    }
    edt_Memo->setEnabled(vRows);
    edt_Memo->clear();
    FMemoShown.clear();
    FSectionShown = QStringList(cbb_CalvetraSections.size());
    const int vRow = FLogData->zrCurrentRow();
    if (vRow >= 0 && dgrd_Log->selectionModel()) {
        const QSignalBlocker vBlock(dgrd_Log->selectionModel());
        dgrd_Log->selectionModel()->setCurrentIndex(dgrd_Log->model()->index(vRow, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    fdq_LogAfterScroll();
}

void Tf_BaseCall::zrSetCurrentLogRow(int aRow)
{
    if (aRow == FLogData->zrCurrentRow())
        return;
    // The fields still hold the row being left: save them to that row first.
    zrGuard(QStringLiteral("dgrd_Log"), [this] {
        if (edt_Memo->hasFocus())
            edt_MemoExit();
    });
    FLogData->zrSetCurrentRow(aRow);
}

void Tf_BaseCall::fdq_LogAfterScroll()
{
    if (FLogData->zrCurrentRow() < 0)
        return;
    FSectionShown.clear();
    for (int i = 0; i < cbb_CalvetraSections.size(); ++i) {
        FSectionShown << zrLogValue(ZRViewStatements::zrSectionColumn(i + 1));
        cbb_CalvetraSections.at(i)->setEditText(FSectionShown.last());
    }
    FMemoShown = zrLogValue(QStringLiteral("CAL_COMPLETE_MEMO"));
    edt_Memo->setPlainText(FMemoShown);
}

QString Tf_BaseCall::zrLogValue(const QString &aField) const
{
    const int vRow = FLogData->zrCurrentRow();
    if (vRow < 0)
        return QString();
    return FLogData->zrValue(vRow, aField).toString().trimmed();
}

qint64 Tf_BaseCall::zrCurrentCAL_ZRID() const
{
    const int vRow = FLogData->zrCurrentRow();
    return vRow < 0 ? -1 : FLogData->zrValue(vRow, QStringLiteral("CAL_ZRID")).toLongLong();
}

void Tf_BaseCall::zrWriteCallColumn(const QString &aColumn, const QString &aValue)
{
    const qint64 vCAL_ZRID = zrCurrentCAL_ZRID();
    if (vCAL_ZRID < 0)
        return;
    ZRCallNotes::zrWriteCallColumn(fdc_Common(), vCAL_ZRID, aColumn, aValue, zrLogValue(QStringLiteral("CAL_STATUS")));
}

void Tf_BaseCall::edt_MemoExit()
{
    const QString vText = edt_Memo->toPlainText();
    if (!edt_Memo->isEnabled() || vText == FMemoShown)
        return;
    zrWriteCallColumn(QStringLiteral("CAL_COMPLETE_MEMO"), vText);
    FMemoShown = vText;
}

void Tf_BaseCall::cbb_CalvetraSectionEnter(int aNumber)
{
    QComboBox *vCombo = cbb_CalvetraSections.at(aNumber - 1);
    auto vQuery = fdc_Common().NewQuery();
    vQuery->setSQL(ZRViewStatements::zrSectionValuesSQL(aNumber));
    vQuery->open();
    const QSignalBlocker vBlock(vCombo);
    vCombo->clear();
    for (int i = 0; i < vQuery->recordCount(); ++i)
        vCombo->addItem(vQuery->records().at(i).value(0).toString().trimmed());
    vCombo->setEditText(FSectionShown.value(aNumber - 1));
}

void Tf_BaseCall::cbb_CalvetraSectionExit(int aNumber)
{
    QComboBox *vCombo = cbb_CalvetraSections.at(aNumber - 1);
    const QString vColumn = ZRViewStatements::zrSectionColumn(aNumber);
    if (!vCombo->isEnabled() || vCombo->currentText() == FSectionShown.value(aNumber - 1))
        return;
    zrWriteCallColumn(vColumn, vCombo->currentText());
    FSectionShown[aNumber - 1] = vCombo->currentText();
}

void Tf_BaseCall::dgrd_LogCellDblClick(int aRow)
{
    FLogData->zrSetCurrentRow(aRow);
    if (!ZRCallStatus::zrIsOpen(zrLogValue(QStringLiteral("CAL_STATUS"))))
        return;
    const qint64 vCAL_ZRID = zrCurrentCAL_ZRID();
    const ZRConfirmAnswer vAnswer = ZRNotifier::zrInstance().zrConfirm(
        QString(),
        QStringLiteral("Complete With Memo?\rTime: ") + zrLogValue(QStringLiteral("CAL_CALL_TIME")) +
            QStringLiteral("\rDisplay: ") + zrLogValue(QStringLiteral("CAL_DISPLAY")),
        edt_Memo->toPlainText());
    if (vAnswer.Yes)
        zrEngine().zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vCAL_ZRID, vAnswer.Memo);
}

void Tf_BaseCall::DeleteOne1Click()
{
    const qint64 vCAL_ZRID = zrCurrentCAL_ZRID();
    if (vCAL_ZRID < 0)
        return;
    const ZRConfirmAnswer vAnswer = ZRNotifier::zrInstance().zrConfirm(
        QString(), QStringLiteral("Delete One?\rTime: ") + zrLogValue(QStringLiteral("CAL_CALL_TIME")) +
                       QStringLiteral("\rDisplay: ") + zrLogValue(QStringLiteral("CAL_DISPLAY")));
    if (vAnswer.Yes)
        zrDeleteCalls({vCAL_ZRID});
}

void Tf_BaseCall::DeleteAll1Click()
{
    if (FLogData->rowCount() == 0 || !ZRNotifier::zrInstance().zrConfirm(QString(), QStringLiteral("Delete All?")).Yes)
        return;
    QList<qint64> vIds;
    for (int i = 0; i < FLogData->rowCount(); ++i)
        vIds << FLogData->zrValue(i, QStringLiteral("CAL_ZRID")).toLongLong();
    zrDeleteCalls(vIds);
}

void Tf_BaseCall::zrDeleteCalls(const QList<qint64> &aIds)
{
    // One transaction with the call event: every view, this one included, drops the calls at
    // once instead of ticking on rows that are gone.
    ZRTransaction vTransaction(fdc_Common());
    for (const qint64 vId : aIds) {
        auto vQuery = fdc_Common().NewQuery();
        vQuery->setSQL(ZRViewStatements::zrDeleteCallSQL());
        vQuery->setParam(QStringLiteral("CAL_ZRID"), vId);
        vQuery->zrExecSQL();
    }
    vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    btn_RefreshLogClick();
}

void Tf_BaseCall::zrReopenDeviceStatus()
{
    FDeviceStatusData->open();
    zrShowColumns(dgrd_DeviceStatus, *FDeviceStatusModel, std::begin(cDeviceColumns), std::end(cDeviceColumns));
    pnl_DeviceStatus->setVisible(FDeviceStatusData->rowCount() > 0);
}

void Tf_BaseCall::btn_RefreshChartClick()
{
    if (!zrSettings().GB_VisibleChart())
        return;
    const QDate vToday = zrToday();
    if (edt_DateFromChart->date() < vToday.addDays(-6)) {
        const QSignalBlocker vBlock(edt_DateFromChart);
        edt_DateFromChart->setMinimumDate(vToday.addDays(-6));
        edt_DateFromChart->setDate(vToday.addDays(-6));
    }
    if (zrDateText(edt_DateToChart->date()) != zrDateText(vToday)) {
        const QSignalBlocker vBlock(edt_DateToChart);
        edt_DateToChart->setDateRange(vToday, vToday);
        edt_DateToChart->setDate(vToday);
    }
    if (zrDateText(edt_DateFromChart->date()) > zrDateText(vToday)) {
        const QSignalBlocker vBlock(edt_DateFromChart);
        edt_DateFromChart->setDate(vToday);
    }
    const ZRViewStatements::ZRDayRange vRange =
        ZRViewStatements::ZRDayRange::zrOf(edt_DateFromChart->date(), edt_DateToChart->date());
    const auto vRun = [this, &vRange](const QString &aSQL) {
        auto vQuery = fdc_Common().NewQuery();
        vQuery->setSQL(aSQL);
        vQuery->setParam(QStringLiteral("FROM_TIME"), vRange.FROM_TIME);
        vQuery->setParam(QStringLiteral("TO_TIME"), vRange.TO_TIME);
        vQuery->open();
        return vQuery;
    };
    lbl_CallCountChart->setText(
        QString::number(vRun(ZRViewStatements::zrCallCountSQL())->value(0, QStringLiteral("CALLCOUNT")).toLongLong()));
    const auto vColumns = [](const ZRQuery &aQuery) {
        QList<ZRCountChartLook::ZRColumn> vList;
        for (const ZRRecord &vRecord : aQuery.records())
            vList << ZRCountChartLook::ZRColumn{vRecord.value(0).toString().trimmed(), vRecord.value(1).toLongLong()};
        return vList;
    };
    pnl_ChartHour->zrSetColumns(vColumns(*vRun(ZRViewStatements::zrChartHourSQL())));
    pnl_ChartDate->zrSetColumns(vColumns(*vRun(ZRViewStatements::zrChartDateSQL())));
}

void Tf_BaseCall::zrToggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void Tf_BaseCall::zrMatchBorderToState()
{
    const bool vFrameless = isMaximized();
    if (windowFlags().testFlag(Qt::FramelessWindowHint) == vFrameless)
        return;
    const Qt::WindowFlags vFlags = windowFlags() ^ Qt::FramelessWindowHint;
    // Setting the widget's flags would destroy and re-create the native window, and a window
    // manager that sees it unmapped between two state changes may keep it so: the border is
    // changed on the live window instead.
    if (QWindow *vWindow = windowHandle()) {
        overrideWindowFlags(vFlags);
        vWindow->setFlags(vFlags);
    } else {
        setWindowFlags(vFlags);
    }
}

QSize Tf_BaseCall::zrMinimumOnScreen(const QSize &aMinimum) const
{
    // A screen smaller than the designed minimum still shows the whole window, frame and all.
    const QScreen *vScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!vScreen)
        return aMinimum;
    const QRect vFrame = frameGeometry();
    const QSize vBorder = isMaximized() ? QSize() : vFrame.size() - geometry().size();
    return aMinimum.boundedTo(vScreen->availableSize() - vBorder);
}

void Tf_BaseCall::zrFitTitleFonts()
{
    // A new font may move the labels, which fits them again: once is enough.
    if (FFittingTitle)
        return;
    const QScopedValueRollback<bool> vFitting(FFittingTitle, true);
    const auto vFit = [](QLabel *aLabel, const QString &aText) {
        QFont vFont = aLabel->font();
        const int vSize = ZRFontFit::zrFitPixelSize(vFont, aText, aLabel->contentsRect().size());
        vFont.setPixelSize(qMax(vSize, ZRFontFit::zrMinimumPixelSize));
        aLabel->setFont(vFont);
        // Too long for a size one can read: cut where the label ends instead of running over it.
        aLabel->setText(vSize >= ZRFontFit::zrMinimumPixelSize
                            ? aText
                            : QFontMetrics(vFont).elidedText(aText, Qt::ElideRight,
                                                             aLabel->width() - 2 * ZRFontFit::zrLabelMargin));
    };
    // The clock keeps the size that fits its widest time, so no second of it is ever cut.
    vFit(lbl_Clock, QStringLiteral("00:00:00"));
    lbl_Clock->setText(FTickNow.toString(QStringLiteral("hh:mm:ss")));
    vFit(lbl_Title, FTitleText);
    vFit(lbl_CallCountLabel, FCallCountCaption);
    vFit(lbl_CallCountCount, lbl_CallCountCount->text());
    // One size for the label and its count, so they read as one line.
    QFont vCount = lbl_CallCountCount->font();
    vCount.setPixelSize(qMin(vCount.pixelSize(), lbl_CallCountLabel->font().pixelSize()));
    lbl_CallCountCount->setFont(vCount);
}

void Tf_BaseCall::resizeEvent(QResizeEvent *aEvent)
{
    if (aEvent)
        ZRForm::resizeEvent(aEvent);
    setMinimumSize(
        zrMinimumOnScreen(QSize(cMinimumWidth + (pnl_Log->isVisibleTo(this) ? cLogWidth : 0), cMinimumHeight)));
    zrFitTitleFonts();
}

void Tf_BaseCall::changeEvent(QEvent *aEvent)
{
    ZRForm::changeEvent(aEvent);
    // Maximized borderless on the work area of its monitor, else with its border.
    if (aEvent->type() == QEvent::WindowStateChange && isWindow())
        zrMatchBorderToState();
}

bool Tf_BaseCall::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // A date editor takes Shift and a letter for itself, though no date has letters: the panel
    // keys go to the window.
    if (aEvent->type() == QEvent::ShortcutOverride && qobject_cast<QAbstractSpinBox *>(aWatched) &&
        zrIsPanelKey(*static_cast<QKeyEvent *>(aEvent))) {
        aEvent->ignore();
        return true;
    }
    const auto vIs = [aWatched](QWidget *aWidget) { return aWatched == aWidget; };
    if (aEvent->type() == QEvent::MouseButtonDblClick &&
        (vIs(lbl_Title) || vIs(lbl_Clock) || vIs(lbl_CallCountLabel) || vIs(lbl_CallCountCount) ||
         vIs(lbl_CallCountChart) || vIs(lbl_ChartHourCaption) || vIs(lbl_ChartDateCaption))) {
        zrToggleMaximized();
        return true;
    }
    // The labels get their sizes after the panel: fit when any of them has its new size.
    if (aEvent->type() == QEvent::Resize && (aWatched == pnl_Title || vIs(lbl_Title) || vIs(lbl_Clock) ||
                                             vIs(lbl_CallCountLabel) || vIs(lbl_CallCountCount)))
        zrFitTitleFonts();
    if (aWatched == edt_Memo && aEvent->type() == QEvent::FocusOut)
        zrGuard(QStringLiteral("edt_Memo"), [this] { edt_MemoExit(); });
    for (int i = 0; i < cbb_CalvetraSections.size(); ++i) {
        QComboBox *vCombo = cbb_CalvetraSections.at(i);
        if (aWatched != vCombo && aWatched != vCombo->lineEdit())
            continue;
        const int vNumber = i + 1;
        if (aEvent->type() == QEvent::FocusIn && aWatched == vCombo->lineEdit() &&
            static_cast<QFocusEvent *>(aEvent)->reason() != Qt::PopupFocusReason) {
            zrGuard(QStringLiteral("cbb_CalvetraSection"), [this, vNumber] { cbb_CalvetraSectionEnter(vNumber); });
        } else if (aEvent->type() == QEvent::FocusOut && aWatched == vCombo->lineEdit() &&
                   static_cast<QFocusEvent *>(aEvent)->reason() != Qt::PopupFocusReason) {
            zrGuard(QStringLiteral("cbb_CalvetraSection"), [this, vNumber] { cbb_CalvetraSectionExit(vNumber); });
        } else if (aEvent->type() == QEvent::KeyPress) {
            const int vKey = static_cast<QKeyEvent *>(aEvent)->key();
            if (vKey == Qt::Key_Return || vKey == Qt::Key_Enter) {
                zrGuard(QStringLiteral("cbb_CalvetraSection"), [this, vNumber] { cbb_CalvetraSectionExit(vNumber); });
                focusNextChild();
                return true;
            }
        }
    }
    return ZRForm::eventFilter(aWatched, aEvent);
}
