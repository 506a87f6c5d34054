#include "devices/ZRAliasTab.h"

#include "common/ZRException.h"
#include "devices/Tf_Bell.h"
#include "devices/ZRDeviceControls.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRQuery.h"
#include "ui/ZRForm.h"
#include "ui/ZRGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The aliases of the odd call keys.
const QString cAliasSQL = QStringLiteral("SELECT * FROM T_BELLALIAS WHERE TRIM(BAS_KEY) IN "
                                         "('1','3','5','7','9','11','13','17','19','21','23') "
                                         "ORDER BY LPAD(TRIM(BAS_KEY), 2, '0')");

using ZRDeviceControls::zrButton;
using ZRDeviceControls::zrGridView;
using ZRDeviceControls::zrOnChange;
using ZRDeviceControls::zrShowError;

} // namespace

ZRAliasTab::ZRAliasTab(ZRConnection &aConnection, QWidget *aParent)
    : QWidget(aParent)
    , fdq_BellAlias(aConnection.NewQuery())
    , FBellAliasEditMode(Tf_Bell::cBrowse)
{
    setObjectName(QStringLiteral("ts_BellAlias"));
    fdq_BellAlias->setSQL(cAliasSQL);
    FAliases = new ZRDataSet(*fdq_BellAlias, this);

    auto *vLayout = new QVBoxLayout(this);
    auto *vTools = new QWidget(this);
    vTools->setObjectName(QStringLiteral("pnl_BellAliasTool"));
    auto *vRow = new QHBoxLayout(vTools);
    vRow->setContentsMargins(0, 0, 0, 0);
    btn_RefreshBellAlias = zrButton(vTools, vRow, QStringLiteral("btn_RefreshBellAlias"), QStringLiteral("Refresh"));
    btn_EditBellAlias = zrButton(vTools, vRow, QStringLiteral("btn_EditBellAlias"), QStringLiteral("Edit"));
    btn_SaveBellAlias = zrButton(vTools, vRow, QStringLiteral("btn_SaveBellAlias"), QStringLiteral("Save"));
    btn_CancelBellAlias = zrButton(vTools, vRow, QStringLiteral("btn_CancelBellAlias"), QStringLiteral("Cancel"));
    vRow->addStretch(1);
    vLayout->addWidget(vTools);
    dgrd_BellAlias = zrGridView(this, QStringLiteral("dgrd_BellAlias"));
    dgrd_BellAlias->setModel(FAliases);
    vLayout->addWidget(dgrd_BellAlias, 1);
    connect(btn_RefreshBellAlias, &QPushButton::clicked, this, &ZRAliasTab::routine_RefreshBellAlias);
    connect(btn_EditBellAlias, &QPushButton::clicked, this, [this] { SetBellAliasEditMode(Tf_Bell::cEdit); });
    connect(btn_SaveBellAlias, &QPushButton::clicked, this, &ZRAliasTab::routine_SaveBellAlias);
    connect(btn_CancelBellAlias, &QPushButton::clicked, this, &ZRAliasTab::routine_RefreshBellAlias);

    zrOnChange(FAliases, this, [this] { zrUpdateActions(); });
    zrUpdateActions();
}

ZRAliasTab::~ZRAliasTab() = default;

void ZRAliasTab::SetBellAliasEditMode(int aMode)
{
    Tf_Bell::zrCheckEditMode(aMode, "BellAliasEditMode");
    FBellAliasEditMode = aMode;
    ZRGrid::zrSetGridMode(dgrd_BellAlias, aMode);
    zrUpdateActions();
}

void ZRAliasTab::zrInitGrid()
{
    ZRGridModel &vGrid = ZRGrid::zrInit(dgrd_BellAlias, QString::fromLatin1(ZRForm::cFontFamily), 9, QFont::Bold);
    const int vKey = vGrid.zrColumn(QStringLiteral("BAS_KEY"));
    const int vAlias = vGrid.zrColumn(QStringLiteral("BAS_ALIAS"));
    vGrid.zrSetCaption(vKey, QStringLiteral("KEY CODE"));
    vGrid.zrSetCaption(vAlias, QStringLiteral("ALIAS"));
    ZRGrid::zrSetColumn(dgrd_BellAlias, vKey, 20, Qt::AlignCenter);
    ZRGrid::zrSetColumn(dgrd_BellAlias, vAlias, 40);
}

void ZRAliasTab::routine_RefreshBellAlias()
{
    FBellAliasEditMode = Tf_Bell::cBrowse;
    ZRGrid::zrSetGridMode(dgrd_BellAlias, Tf_Bell::cBrowse);
    FAliases->RefreshKeepingPosition();
    zrUpdateActions();
}

void ZRAliasTab::routine_SaveBellAlias()
{
    try {
        FAliases->zrSaveToDataBase(QStringLiteral("T_BELLALIAS_AIUD"));
    } catch (const ZRError &vError) {
        zrShowError(vError.message());
        return;
    }
    routine_RefreshBellAlias();
}

void ZRAliasTab::zrUpdateActions()
{
    const bool vAliasBrowse = FBellAliasEditMode == Tf_Bell::cBrowse;
    btn_RefreshBellAlias->setEnabled(vAliasBrowse);
    btn_EditBellAlias->setEnabled(vAliasBrowse);
    btn_SaveBellAlias->setEnabled(!vAliasBrowse || FAliases->zrHasChanges());
    btn_CancelBellAlias->setEnabled(!vAliasBrowse || FAliases->zrHasChanges());
}
