#pragma once

#include "settings/ZRSettingDescriptor.h"
#include "ui/ZRForm.h"

#include <QHash>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QTabWidget;
class ZRCloudAccount;
class ZRMainFormSettings;
class ZRSettingEditor;
class ZRSettings;

// The configuration screen: every setting of the catalogue on the tabs "Appearance01",
// "Appearance02", "Etc", "Account" and "Admin" (hidden; Ctrl+Alt+O shows or hides it), each
// edited with the control its kind and rule ask for, written at once through its setter and
// shown as stored. Its editors follow changes made elsewhere (Shift+L/M/C on the monitoring
// view). A new database server, a changed password and a logout end the program.
class Tf_Config : public ZRForm
{
    Q_OBJECT

public:
    struct ZRParts
    {
        ZRSettings &Settings;
        ZRMainFormSettings &MainForm;
        ZRCloudAccount &Account;
        QString AccountName;
        bool LocalMode = true;
    };

    static inline const QString cServerChanged =
        QStringLiteral("DataBase Server IP Changed.\rApplication Terminate.\rPlease Restart Application.");

    explicit Tf_Config(const ZRParts &aParts, QWidget *aParent = nullptr);

    QTabWidget *pc_Config() const { return Fpc_Config; }
    bool zrAdminVisible() const;
    // Ctrl+Alt+O.
    void zrToggleAdmin();

signals:
    // The program must end (and be started again).
    void zrTerminateRequested(int aExitCode);

private:
    QWidget *zrAddTab(const QString &aName);
    void zrBuildSettings();
    void zrBuildStation();
    void zrBuildSwitches();
    static int zrAdminIndex();
    void zrSettingChanged(ZRSettingId aId);
    void btn_TranslateClick();

    ZRParts FParts;
    QTabWidget *Fpc_Config = nullptr;
    QHash<QString, QWidget *> FTabs;
    QHash<QString, QGridLayout *> FTabGrids;
    QHash<QString, QWidget *> FGroups;
    QHash<ZRSettingId, ZRSettingEditor *> FEditors;
    QComboBox *cbb_Language = nullptr;
    QCheckBox *edt_ConfirmPassword = nullptr;
};
