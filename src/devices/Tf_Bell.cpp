#include "devices/Tf_Bell.h"

#include "common/ZRException.h"
#include "devices/ZRAliasTab.h"
#include "devices/ZRBellTab.h"
#include "devices/ZRDeviceControls.h"
#include "devices/ZRMapTab.h"
#include "settings/ZRSettings.h"

#include <QTabWidget>
#include <QVBoxLayout>

void Tf_Bell::zrCheckEditMode(int aMode, const char *aName)
{
    if (aMode != cBrowse && aMode != cEdit)
        throw ZRException(QStringLiteral("Undefined ") + QLatin1String(aName));
}

Tf_Bell::Tf_Bell(const ZRBellScreenParts &aParts, QWidget *aParent)
    : ZRForm(aParent, Qt::Window)
    , FSettings(aParts.Settings)
{
    setObjectName(QStringLiteral("f_Bell"));
    setWindowTitle(ZRDeviceControls::cScreenTitle);

    pc_Bell = new QTabWidget(this);
    pc_Bell->setObjectName(QStringLiteral("pc_Bell"));
    ts_Bell = new ZRBellTab(aParts, pc_Bell);
    ts_BellAlias = new ZRAliasTab(aParts.Connection, pc_Bell);
    ts_Map = new QWidget(pc_Bell);
    ts_Map->setObjectName(QStringLiteral("ts_Map"));
    (new QVBoxLayout(ts_Map))->addWidget(new ZRMapTab(*this, aParts.Connection, ts_Map));
    pc_Bell->addTab(ts_Bell, QStringLiteral("Device"));
    pc_Bell->addTab(ts_BellAlias, QStringLiteral("BellAlias"));
    pc_Bell->addTab(ts_Map, QStringLiteral("Map"));
    pc_Bell->setCurrentIndex(0);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(4, 4, 4, 4);
    vLayout->addWidget(pc_Bell);
    connect(pc_Bell, &QTabWidget::currentChanged, this, &Tf_Bell::zrTabChanged);
    connect(ts_Bell, &ZRBellTab::zrSaved, this, &Tf_Bell::zrBellsWritten);

    connect(&FSettings, &ZRSettings::zrUseMapViewChanged, this, &Tf_Bell::zrApplyVisibility);
    connect(&FSettings, &ZRSettings::zrVisibleBellTypeChanged, this, &Tf_Bell::zrApplyVisibility);
    connect(&FSettings, &ZRSettings::zrVisibleBellManagerChanged, this, &Tf_Bell::zrApplyVisibility);
}

Tf_Bell::~Tf_Bell()
{
    // Deleting the pages makes the tab widget report other current pages; nobody chose them.
    disconnect(pc_Bell, nullptr, this, nullptr);
}

void Tf_Bell::oroutine_FormShow()
{
    // The main window keeps the screen between shows; each show reads every tab again (a close
    // with cached edits is refused, so none are lost here).
    if (zrIsFirstShow())
        resize(1380, std::max(height(), 720));
    try {
        ts_Bell->routine_RefreshBell();
        ts_BellAlias->routine_RefreshBellAlias();
    } catch (const ZRError &vError) {
        ZRDeviceControls::zrShowError(vError.message());
    }
    if (zrIsFirstShow()) {
        ts_Bell->zrInitGrid();
        ts_BellAlias->zrInitGrid();
        // The grid captions came after the form's own translation pass.
        zrTranslateComponent();
    }
    zrApplyVisibility();
    emit zrRefreshMap();
}

void Tf_Bell::zrApplyVisibility()
{
    const bool vMap = FSettings.GS_UseMapView() == QLatin1String("1");
    pc_Bell->setTabVisible(pc_Bell->indexOf(ts_Map), vMap);
    ts_Bell->zrShowColumns(vMap, FSettings.GS_VisibleBellType() == QLatin1String("1"),
                           FSettings.GS_VisibleBellManager() == QLatin1String("1"));
}

void Tf_Bell::SetMapEditMode(int aMode)
{
    zrCheckEditMode(aMode, "MapEditMode");
    FMapEditMode = aMode;
}

void Tf_Bell::zrTabChanged(int aIndex)
{
    if (aIndex == FCurrentTab)
        return;
    if (ts_Bell->zrBellEditMode() == cEdit || ts_BellAlias->zrBellAliasEditMode() == cEdit || FMapEditMode == cEdit) {
        // Edits of one tab are saved or cancelled before another is looked at.
        const QSignalBlocker vBlock(pc_Bell);
        pc_Bell->setCurrentIndex(FCurrentTab);
        return;
    }
    FCurrentTab = aIndex;
    if (pc_Bell->widget(aIndex) == ts_Map)
        emit zrMapShown();
}

void Tf_Bell::zrBellsWritten()
{
    if (pc_Bell->isTabVisible(pc_Bell->indexOf(ts_Map)) && FMapEditMode == cBrowse)
        emit zrBellsSaved();
}
