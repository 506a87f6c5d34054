#pragma once

#include <QWidget>
#include <memory>

class QPushButton;
class QTableView;
class ZRConnection;
class ZRDataSet;
class ZRQuery;

// The "BellAlias" tab of the device screen: the names of the odd call keys (T_BELLALIAS),
// cached until Save.
class ZRAliasTab : public QWidget
{
    Q_OBJECT

public:
    ZRAliasTab(ZRConnection &aConnection, QWidget *aParent);
    ~ZRAliasTab() override;

    // Modes 1 (browse) and 3 (edit); any other raises "Undefined BellAliasEditMode".
    void SetBellAliasEditMode(int aMode);
    int zrBellAliasEditMode() const { return FBellAliasEditMode; }
    ZRDataSet &zrAliases() const { return *FAliases; }

    // Captions and widths of the grid; once, before the screen's translation.
    void zrInitGrid();

    // The tool bar's actions, as the buttons run them.
    void routine_RefreshBellAlias();
    void routine_SaveBellAlias();

private:
    void zrUpdateActions();

    std::unique_ptr<ZRQuery> fdq_BellAlias;
    ZRDataSet *FAliases = nullptr;

    QTableView *dgrd_BellAlias = nullptr;
    QPushButton *btn_RefreshBellAlias = nullptr;
    QPushButton *btn_EditBellAlias = nullptr;
    QPushButton *btn_SaveBellAlias = nullptr;
    QPushButton *btn_CancelBellAlias = nullptr;

    int FBellAliasEditMode;
};
