#include "config/Tf_Config.h"

#include "common/ZRNotifier.h"
#include "config/ZRAccountPage.h"
#include "config/ZRConfigLayout.h"
#include "config/ZRSettingEditor.h"
#include "settings/ZRINI.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "ui/Tf_Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Groups side by side on a tab.
int zrColumns(const QString &aTab)
{
    if (aTab == ZRConfigLayout::cAppearance02)
        return 3;
    if (aTab == ZRConfigLayout::cAdmin)
        return 1;
    return 2;
}

QFormLayout *zrRows(QWidget *aGroup)
{
    return static_cast<QFormLayout *>(aGroup->layout());
}
} // namespace

Tf_Config::Tf_Config(const ZRParts &aParts, QWidget *aParent)
    : ZRForm(aParent, Qt::Window)
    , FParts(aParts)
{
    setObjectName(QStringLiteral("f_Config"));
    setWindowTitle(QStringLiteral("Configuration"));
    auto *vLayout = new QVBoxLayout(this);
    Fpc_Config = new QTabWidget(this);
    Fpc_Config->setObjectName(QStringLiteral("pc_Config"));
    vLayout->addWidget(Fpc_Config);
    for (const QString &vTab : ZRConfigLayout::zrTabs())
        zrAddTab(vTab);
    zrBuildSettings();

    auto *vAccount =
        new ZRAccountPage(FParts.Account, FParts.AccountName, FParts.LocalMode, FTabs.value(ZRConfigLayout::cAccount));
    vAccount->setObjectName(QStringLiteral("pnl_Account"));
    FTabGrids.value(ZRConfigLayout::cAccount)->addWidget(vAccount, 0, 0);
    connect(vAccount, &ZRAccountPage::zrTerminateRequested, this, [this] { emit zrTerminateRequested(0); });
    Fpc_Config->setTabVisible(int(ZRConfigLayout::zrTabs().indexOf(ZRConfigLayout::cAccount)),
                              FParts.Settings.GS_ActiveLogin() == QLatin1String("1"));
    Fpc_Config->setTabVisible(zrAdminIndex(), false);

    auto *vAdmin = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O), this);
    vAdmin->setContext(Qt::WindowShortcut);
    connect(vAdmin, &QShortcut::activated, this, &Tf_Config::zrToggleAdmin);
    connect(&FParts.Settings, &ZRSettings::zrSettingChanged, this, &Tf_Config::zrSettingChanged);
    resize(1040, 720);
}

QWidget *Tf_Config::zrAddTab(const QString &aName)
{
    auto *vScroll = new QScrollArea(Fpc_Config);
    vScroll->setObjectName(QStringLiteral("ts_") + aName);
    vScroll->setWidgetResizable(true);
    vScroll->setFrameShape(QFrame::NoFrame);
    auto *vPage = new QWidget(vScroll);
    auto *vGrid = new QGridLayout(vPage);
    vGrid->setAlignment(Qt::AlignTop);
    vGrid->setHorizontalSpacing(12);
    vGrid->setVerticalSpacing(12);
    vScroll->setWidget(vPage);
    Fpc_Config->addTab(vScroll, aName);
    FTabs.insert(aName, vPage);
    FTabGrids.insert(aName, vGrid);
    return vPage;
}

void Tf_Config::zrBuildSettings()
{
    for (const ZRConfigPlace &vPlace : ZRConfigLayout::zrPlaces()) {
        const QString vGroupKey = vPlace.Tab + QLatin1Char('/') + vPlace.Group;
        QWidget *vGroup = FGroups.value(vGroupKey);
        if (!vGroup) {
            QWidget *vPage = FTabs.value(vPlace.Tab);
            QGridLayout *vGrid = FTabGrids.value(vPlace.Tab);
            auto *vBox = new QGroupBox(vPlace.Group, vPage);
            auto *vRows = new QFormLayout(vBox);
            vRows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
            vRows->setLabelAlignment(Qt::AlignRight);
            const int vColumns = zrColumns(vPlace.Tab);
            const int vIndex = vGrid->count();
            vGrid->addWidget(vBox, vIndex / vColumns, vIndex % vColumns, Qt::AlignTop);
            FGroups.insert(vGroupKey, vBox);
            vGroup = vBox;
        }
        ZRSettingEditor *vEditor = ZRSettingEditor::zrCreate(FParts.Settings, vPlace.Id, vGroup);
        if (auto *vCheck = qobject_cast<QCheckBox *>(vEditor->zrWidget())) {
            vCheck->setText(vPlace.Caption);
            zrRows(vGroup)->addRow(vCheck);
        } else {
            zrRows(vGroup)->addRow(vPlace.Caption, vEditor->zrWidget());
        }
        vEditor->zrShow();
        FEditors.insert(vPlace.Id, vEditor);
    }
    zrBuildStation();
    zrBuildSwitches();
}

void Tf_Config::zrBuildStation()
{
    QWidget *vGroup = FGroups.value(ZRConfigLayout::cEtc + QStringLiteral("/Station"));
    cbb_Language = new QComboBox(vGroup);
    cbb_Language->setObjectName(QStringLiteral("cbb_Language"));
    cbb_Language->setToolTip(QStringLiteral("data/CONFIG.ini [Etc] Language; every start begins in English"));
    QStringList vLanguages{QStringLiteral("English")};
    for (const QString &vSection : ZRINI(QStringLiteral("LANGUAGE")).zrDocument().zrSections())
        if (!vLanguages.contains(vSection))
            vLanguages.append(vSection);
    if (!vLanguages.contains(FParts.MainForm.zrLanguage()))
        vLanguages.append(FParts.MainForm.zrLanguage());
    cbb_Language->addItems(vLanguages);
    cbb_Language->setCurrentText(FParts.MainForm.zrLanguage());
    connect(cbb_Language, &QComboBox::activated, this,
            [this](int aIndex) { FParts.MainForm.SetzrLanguage(cbb_Language->itemText(aIndex)); });
    zrRows(vGroup)->insertRow(0, QStringLiteral("Language"), cbb_Language);
    auto *btn_Translate = new QPushButton(QStringLiteral("Translation..."), vGroup);
    btn_Translate->setObjectName(QStringLiteral("btn_Translate"));
    connect(btn_Translate, &QPushButton::clicked, this, &Tf_Config::btn_TranslateClick);
    zrRows(vGroup)->insertRow(1, QString(), btn_Translate);
}

void Tf_Config::zrBuildSwitches()
{
    QWidget *vGroup = FGroups.value(ZRConfigLayout::cAdmin + QStringLiteral("/Switches"));
    edt_ConfirmPassword = new QCheckBox(QStringLiteral("Ask the password again before protected actions"), vGroup);
    edt_ConfirmPassword->setObjectName(QStringLiteral("edt_ConfirmPassword"));
    edt_ConfirmPassword->setToolTip(QStringLiteral("data/CONFIG.ini [Etc] ConfirmPassword"));
    edt_ConfirmPassword->setChecked(FParts.MainForm.zrConfirmPassword() == QLatin1String("1"));
    connect(edt_ConfirmPassword, &QCheckBox::clicked, this, [this](bool aChecked) {
        FParts.MainForm.SetzrConfirmPassword(aChecked ? QStringLiteral("1") : QStringLiteral("0"));
        edt_ConfirmPassword->setChecked(FParts.MainForm.zrConfirmPassword() == QLatin1String("1"));
    });
    zrRows(vGroup)->addRow(edt_ConfirmPassword);
}

int Tf_Config::zrAdminIndex()
{
    return int(ZRConfigLayout::zrTabs().indexOf(ZRConfigLayout::cAdmin));
}

bool Tf_Config::zrAdminVisible() const
{
    return Fpc_Config->isTabVisible(zrAdminIndex());
}

void Tf_Config::zrToggleAdmin()
{
    Fpc_Config->setTabVisible(zrAdminIndex(), !zrAdminVisible());
}

void Tf_Config::zrSettingChanged(ZRSettingId aId)
{
    if (ZRSettingEditor *vEditor = FEditors.value(aId))
        vEditor->zrShow();
    if (aId == ZRSettingId::GS_DataBaseServerIP) {
        ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Configuration"), cServerChanged);
        emit zrTerminateRequested(0);
    }
}

void Tf_Config::btn_TranslateClick()
{
    zrShowTranslationEditor(FParts.MainForm.zrLanguage(), this);
}
