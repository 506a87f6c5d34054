#pragma once

#include "engine/receiver/ZRBellLearning.h"
#include "engine/sound/ZRPlayAudio.h"
#include "ui/ZRForm.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QTabWidget;
class QTableView;
class ZRBellListModel;
class ZRConnection;
class ZRDataSet;
class ZRKeywordFilter;
class ZRQuery;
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

// The device management screen: the bells ("Device"), the key aliases ("BellAlias") and the
// place of the maps ("Map", filled by the map screen through zrMapTab). Edits stay cached in
// each tab's data set until Save. While shown, it is where the receiver's learning frames put
// new bells.
class Tf_Bell : public ZRForm, public ZRLearningTarget
{
    Q_OBJECT

public:
    static constexpr int cBrowse = 1;
    static constexpr int cEdit = 3;
    // From this many rows a save shows its progress.
    static constexpr int cProgressRows = 200;
    static inline const QByteArray cLearningRequest = QByteArray("\x40\xFF\xFF\x00\x23", 5);

    explicit Tf_Bell(const ZRBellScreenParts &aParts, QWidget *aParent = nullptr);
    ~Tf_Bell() override;

    // Modes 1 (browse) and 3 (edit); any other raises "Undefined BellEditMode" and the like.
    void SetBellEditMode(int aMode);
    void SetBellAliasEditMode(int aMode);
    void SetMapEditMode(int aMode);
    int zrBellEditMode() const { return FBellEditMode; }
    int zrBellAliasEditMode() const { return FBellAliasEditMode; }
    int zrMapEditMode() const { return FMapEditMode; }

    // The map tab's page, for the map screen to fill.
    QWidget *zrMapTab() const { return ts_Map; }
    ZRDataSet &zrBells() const { return *FBells; }
    ZRDataSet &zrAliases() const { return *FAliases; }

    // Where the import asks for its file and how an export is opened; tests answer here.
    void zrSetImportFileChooser(std::function<QString(QWidget *aParent)> aChooser)
    {
        FChooseImportFile = std::move(aChooser);
    }
    void zrSetFileOpener(std::function<bool(const QString &aFileName)> aOpener) { FOpenFile = std::move(aOpener); }

    // The learning target of the receiver link.
    bool zrIsLearning() const override;
    bool zrHasBell(const QString &aBEL_CHIP, const QString &aBEL_KEY16) const override;
    qint64 zrNextBellId() override;
    void zrAppendBell(const ZRLearnedBell &aBell) override;

    // The toolbar's actions, as the buttons run them.
    void routine_RefreshBell();
    void routine_SaveBell();
    void routine_DeleteBell();
    void routine_ClearBell();
    void routine_ReadBell();
    void routine_ImportBell();
    void routine_ExportBell();
    void routine_SoundPlay();
    void routine_SearchBell();
    void routine_ManagerReg();
    void routine_ManagerNameUpdate();
    void routine_ManagerSendToggle();
    void routine_RefreshBellAlias();
    void routine_SaveBellAlias();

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
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QWidget *zrBuildBellTab();
    QWidget *zrBuildAliasTab();
    void zrInitBellGrid();
    void zrInitAliasGrid();
    void zrApplyVisibility();
    void zrUpdateActions();
    void zrTabChanged(int aIndex);
    // The bells data set's row of a grid row, and back; -1 when there is none.
    int zrDataRow(int aViewRow) const;
    int zrViewRow(int aDataRow) const;
    int zrCurrentDataRow() const;
    void zrMoveToNextRow();
    void zrSetEveryRow(const QString &aField, const QVariant &aValue);
    void zrShowError(const QString &aText) const;
    // Every new or changed bell fits its columns; else the first bad cell is made current and
    // named, and the answer is false.
    bool zrCheckBells();
    // A window-modal progress of aTotal steps, shown after a moment.
    std::unique_ptr<QProgressDialog> zrProgressDialog(const QString &aText, int aTotal);
    // Ends holding learned bells back and appends those that came meanwhile.
    void zrTakeLearned();
    qint64 zrReserveId();

    ZRConnection &FConnection;
    ZRSettings &FSettings;
    // The core drops its link at shutdown, maybe before this screen goes.
    QPointer<ZRReceiverLink> FReceiver;
    ZRSoundPlayer &FPlayer;
    ZRSoundThreads FSoundThreads;

    std::unique_ptr<ZRQuery> fdq_Bell;
    std::unique_ptr<ZRQuery> fdq_BellAlias;
    ZRDataSet *FBells = nullptr;
    ZRDataSet *FAliases = nullptr;
    ZRKeywordFilter *FBellFilter = nullptr;
    ZRBellListModel *FBellList = nullptr;

    QTabWidget *pc_Bell = nullptr;
    QWidget *ts_Bell = nullptr;
    QWidget *ts_BellAlias = nullptr;
    QWidget *ts_Map = nullptr;
    QTableView *dgrd_Bell = nullptr;
    QTableView *dgrd_BellAlias = nullptr;
    QPushButton *btn_RefreshBell = nullptr;
    QPushButton *btn_EditBell = nullptr;
    QPushButton *btn_SaveBell = nullptr;
    QPushButton *btn_CancelBell = nullptr;
    QPushButton *btn_DeleteBell = nullptr;
    QPushButton *btn_ClearBell = nullptr;
    QPushButton *btn_ReadBell = nullptr;
    QPushButton *btn_ImportBell = nullptr;
    QPushButton *btn_ExportBell = nullptr;
    QPushButton *btn_SoundPlay = nullptr;
    QComboBox *edt_SearchSection_Bell = nullptr;
    QLineEdit *edt_SearchKeyWord_Bell = nullptr;
    QPushButton *btn_SearchBell = nullptr;
    QWidget *pnl_BellManager = nullptr;
    QPushButton *btn_ManagerReg = nullptr;
    QLineEdit *edt_ManagerNameUpdate = nullptr;
    QPushButton *btn_ManagerNameUpdate = nullptr;
    QPushButton *btn_ManagerSendToggle = nullptr;
    QPushButton *btn_RefreshBellAlias = nullptr;
    QPushButton *btn_EditBellAlias = nullptr;
    QPushButton *btn_SaveBellAlias = nullptr;
    QPushButton *btn_CancelBellAlias = nullptr;

    int FBellEditMode = cBrowse;
    int FBellAliasEditMode = cBrowse;
    int FMapEditMode = cBrowse;
    int FCurrentTab = 0;
    // Learning frames that came while an import or a save was writing rows; added after it.
    bool FImporting = false;
    QList<ZRLearnedBell> FLearnedDuringImport;
    // Ids reserved from GEN_COMMON4 in blocks, so a long import does not ask for every one.
    qint64 FNextId = 0;
    qint64 FLastId = -1;
    int FIdBlock = 1;

    std::function<QString(QWidget *aParent)> FChooseImportFile;
    std::function<bool(const QString &aFileName)> FOpenFile;
};
