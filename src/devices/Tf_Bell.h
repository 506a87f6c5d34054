#pragma once

#include "ui/ZRForm.h"

class QTabWidget;
class ZRAliasTab;
class ZRBellTab;
class ZRConnection;
class ZRReceiverLink;
class ZRSettings;
class ZRSoundPlayer;

// What the device screen works with; the main window hands in its core's pieces:
//   new Tf_Bell({vCore.fdc_Common(), vCore.zrSettings(), vCore.zrReceiverLink()});
struct ZRBellScreenParts
{
    ZRConnection &Connection;
    ZRSettings &Settings;
    ZRReceiverLink *Receiver = nullptr; // none on a station whose database is elsewhere
    ZRSoundPlayer *Player = nullptr;    // the sound card's player when none
};

// The device management screen: the bells ("Device", ZRBellTab), the key aliases
// ("BellAlias", ZRAliasTab) and the place of the maps ("Map", filled by the map screen through
// zrMapTab). Edits stay cached in each tab's data set until Save; while one tab edits, the
// others stay behind it.
class Tf_Bell : public ZRForm
{
    Q_OBJECT

public:
    static constexpr int cBrowse = 1;
    static constexpr int cEdit = 3;
    // Raises "Undefined <aName>" for a mode other than browse and edit.
    static void zrCheckEditMode(int aMode, const char *aName);

    explicit Tf_Bell(const ZRBellScreenParts &aParts, QWidget *aParent = nullptr);
    ~Tf_Bell() override;

    ZRBellTab &zrBellTab() const { return *ts_Bell; }
    ZRAliasTab &zrAliasTab() const { return *ts_BellAlias; }
    // The map tab's page, for the map screen to fill.
    QWidget *zrMapTab() const { return ts_Map; }

    // Modes 1 (browse) and 3 (edit); any other raises "Undefined MapEditMode".
    void SetMapEditMode(int aMode);
    int zrMapEditMode() const { return FMapEditMode; }

signals:
    // The bells were saved; the map tab refreshes when it is shown and not being edited.
    void zrBellsSaved();
    // Every tab is read again on show; the map tab follows this.
    void zrRefreshMap();
    // The map tab came to the front: what other stations, the learning or an import saved
    // meanwhile shows there unless it holds edits of its own.
    void zrMapShown();

protected:
    void oroutine_FormShow() override;

private:
    void zrApplyVisibility();
    void zrTabChanged(int aIndex);
    void zrBellsWritten();

    ZRSettings &FSettings;

    QTabWidget *pc_Bell = nullptr;
    ZRBellTab *ts_Bell = nullptr;
    ZRAliasTab *ts_BellAlias = nullptr;
    QWidget *ts_Map = nullptr;

    int FMapEditMode = cBrowse;
    int FCurrentTab = 0;
};
