#pragma once

#include "common/ZRStringList.h"
#include "ui/ZRForm.h"

#include <QIcon>

class QAction;
class QMenu;
class QSystemTrayIcon;
class ZRMainFormSettings;

// The base of the main window: the tray icon (favicon.ico of the station folder, else the
// application icon; hint = caption; a click hides or shows the window; menu with "&Exit"),
// close sends the window to the tray, the first show places it in the bottom-right corner of
// the available screen area, and the language of every window (ZRTranslation) follows aSettings.
//
// Where the desktop has no system tray, closing minimises the window instead, and zrExitAction()
// (Ctrl+Q, also in the window's context menu) ends the program: put it on the window's menu.
//
//   class Tf_Main : public ZRMainForm {
//       Tf_Main(ZRMainFormSettings &aSettings) : ZRMainForm(aSettings) {
//           zrInsertTrayAction(vShowMonitoring);     // above "&Exit", in the order inserted
//       }
//   };
//
// zrAllowClose() lets the next close really close the window (shutdown paths).
class ZRMainForm : public ZRForm
{
    Q_OBJECT

public:
    explicit ZRMainForm(ZRMainFormSettings &aSettings, QWidget *aParent = nullptr);
    ~ZRMainForm() override;

    // The main form of the program; null before one is created.
    static ZRMainForm *zrMainForm();

    ZRMainFormSettings &zrSettings() const { return FSettings; }
    QString zrLanguage() const;
    QString zrConfirmPassword() const;

    // Messages waiting to be shown, duplicates ignored.
    ZRStringList &zrMessageQueue() { return FO_MessageQueue; }
    // Through the notification facility.
    void zrShowNotification(const QString &aTitle, const QString &aContent);
    // Overridden by the main window to run the schema upgrade.
    virtual void zrDoDataBaseUpdate() {}

    bool zrHasTray() const;
    QSystemTrayIcon *zrTrayIcon() const { return fzroTrayIcon; }
    QMenu *zrTrayMenu() const { return fzroTrayPopupMenu; }
    // Adds aAction to the tray menu above "&Exit", after the ones inserted before.
    void zrInsertTrayAction(QAction *aAction);
    QAction *zrExitAction() const { return FExitAction; }
    void zrAllowClose() { FAllowClose = true; }

    // The icon the tray shows: favicon.ico when it loads, else the application's icon.
    static QIcon zrTrayIconPicture();
    // Hides the window when it is on screen, else shows it in front (a click on the tray icon).
    void zrToggleVisible();

protected:
    void closeEvent(QCloseEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;

private:
    ZRMainFormSettings &FSettings;
    QSystemTrayIcon *fzroTrayIcon = nullptr;
    QMenu *fzroTrayPopupMenu = nullptr;
    QAction *FExitAction = nullptr;
    QAction *FTraySeparator = nullptr;
    ZRStringList FO_MessageQueue{ZRDuplicates::dupIgnore};
    bool FAllowClose = false;
    bool FPlaced = false;
};
