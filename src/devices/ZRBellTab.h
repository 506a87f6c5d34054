#pragma once

#include "engine/receiver/ZRBellLearning.h"
#include "engine/sound/ZRPlayAudio.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QTableView;
class ZRBellListModel;
class ZRConnection;
class ZRDataSet;
class ZRKeywordFilter;
class ZRQuery;
class ZRReceiverLink;
class ZRSoundPlayer;
struct ZRBellScreenParts;

// The "Device" tab of the device screen: the bells of T_BELL, cached until Save, searched,
// imported and exported as sheets. While the screen is shown, it is where the receiver's
// learning frames put new bells.
class ZRBellTab : public QWidget, public ZRLearningTarget
{
    Q_OBJECT

public:
    // From this many rows a save shows its progress.
    static constexpr int cProgressRows = 200;
    static inline const QByteArray cLearningRequest = QByteArray("\x40\xFF\xFF\x00\x23", 5);

    ZRBellTab(const ZRBellScreenParts &aParts, QWidget *aParent);
    ~ZRBellTab() override;

    // Modes 1 (browse) and 3 (edit); any other raises "Undefined BellEditMode".
    void SetBellEditMode(int aMode);
    int zrBellEditMode() const { return FBellEditMode; }
    ZRDataSet &zrBells() const { return *FBells; }

    // Captions, widths and colours of the grid; once, before the screen's translation.
    void zrInitGrid();
    // The columns of the map, the bell types and the managers, as the settings ask.
    void zrShowColumns(bool aMap, bool aType, bool aManager);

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

    // The tool bar's actions, as the buttons run them.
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

signals:
    // The bells were written and read again.
    void zrSaved();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void zrUpdateActions();
    // The bells data set's row of a grid row, and back; -1 when there is none.
    int zrDataRow(int aViewRow) const;
    int zrViewRow(int aDataRow) const;
    int zrCurrentDataRow() const;
    void zrMoveToNextRow();
    void zrSetEveryRow(const QString &aField, const QVariant &aValue);
    // Every new or changed bell fits its columns; else the first bad cell is made current and
    // named, and the answer is false.
    bool zrCheckBells();
    // A window-modal progress of aTotal steps, shown after a moment.
    std::unique_ptr<QProgressDialog> zrProgressDialog(const QString &aText, int aTotal);
    // Ends holding learned bells back and appends those that came meanwhile.
    void zrTakeLearned();
    qint64 zrReserveId();

    ZRConnection &FConnection;
    // The core drops its link at shutdown, maybe before this screen goes.
    QPointer<ZRReceiverLink> FReceiver;
    ZRSoundPlayer &FPlayer;
    ZRSoundThreads FSoundThreads;

    std::unique_ptr<ZRQuery> fdq_Bell;
    ZRDataSet *FBells = nullptr;
    ZRKeywordFilter *FBellFilter = nullptr;
    ZRBellListModel *FBellList = nullptr;

    QTableView *dgrd_Bell = nullptr;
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

    int FBellEditMode;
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
