#pragma once

#include "views/ZRBellPlacement.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class TBellWithCaption;
class Tf_Bell;
class ZRConnection;
class ZRDataSet;
class ZRMapPanel;
class ZRQuery;

// The "Map" tab of the device screen: the floor maps of T_MAP (fdq_Map) and the places of the
// call keys on them (fdq_MapBell), both cached until Save. The current bell shows as one icon
// on the current map's picture; in edit mode a double-click in the bell list puts it on the
// current map and a drop moves it. Its edit mode is the screen's map edit mode.
class ZRMapTab : public QWidget, public ZRBellPlacement
{
    Q_OBJECT

public:
    // The shown map's picture is still being decoded (its icon follows it).
    bool zrIsDecoding() const { return FDecoding; }
    ZRMapTab(Tf_Bell &aScreen, ZRConnection &aConnection, QWidget *aParent);
    ~ZRMapTab() override;

    // What the icons read and edit.
    int zrMapEditMode() const override;
    ZRDataSet &zrPlacedBells() override { return *FMapBells; }
    ZRDataSet &zrMaps() const { return *FMaps; }
    // The icons shown now: at most the current bell's.
    const QList<TBellWithCaption *> &olMapBell() const { return FIcons; }

    // Where a click on the picture asks for the plan; tests answer here.
    void zrSetPictureFileChooser(std::function<QString(QWidget *aParent)> aChooser)
    {
        FChoosePicture = std::move(aChooser);
    }

    // The tool bar, the picture and the bell list, as a person uses them.
    void routine_RefreshMap();
    void routine_AddMap();
    void routine_EditMap();
    void routine_DeleteMap();
    void routine_SaveMap();
    void routine_ChooseMapPicture();
    void routine_LoadMapPicture(const QString &aFileName);
    void routine_PlaceBell();
    void routine_DropBell(const QPoint &aPos, qint64 aBEL_ZRID);

private:
    void zrSetMode(int aMode);
    void zrInitGrids();
    void zrUpdateActions();
    void zrMapRowChosen(int aRow);
    void zrSyncGrid(QTableView *aView, int aRow);
    void zrShowMap();
    void zrDecodeShownMap();
    void zrShowBell();
    void zrShowIcon();
    void zrClearIcons();
    TBellWithCaption *zrIcon(qint64 aBEL_ZRID) const;
    void zrRelayIcons();
    int zrMapRowOf(qint64 aMAP_ZRID) const;
    qint64 zrCurrentMapId() const;
    void zrShowError(const QString &aText) const;
    void zrReport(const QString &aText) const;

    Tf_Bell &FScreen;
    ZRConnection &FConnection;
    std::unique_ptr<ZRQuery> fdq_Map;
    std::unique_ptr<ZRQuery> fdq_MapBell;
    ZRDataSet *FMaps = nullptr;
    ZRDataSet *FMapBells = nullptr;
    QList<TBellWithCaption *> FIcons;
    bool FGridsReady = false;
    // The picture now shown, so moving between bells does not decode it again.
    qint64 FShownMap = -1;
    QByteArray FShownBytes;
    bool FDecoding = false;

    QPushButton *btn_RefreshMap = nullptr;
    QPushButton *btn_AddMap = nullptr;
    QPushButton *btn_EditMap = nullptr;
    QPushButton *btn_DeleteMap = nullptr;
    QPushButton *btn_MapPicture = nullptr;
    QPushButton *btn_CancelMap = nullptr;
    QPushButton *btn_SaveMap = nullptr;
    QLabel *lbl_MapList = nullptr;
    QLabel *lbl_MapBellList = nullptr;
    QTableView *dgrd_Map = nullptr;
    QTableView *dgrd_MapBell = nullptr;
    ZRMapPanel *img_Map = nullptr;

    std::function<QString(QWidget *aParent)> FChoosePicture;
};
