#include "ui/ZRMainForm.h"

#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "settings/ZRMainFormSettings.h"
#include "ui/ZRTranslation.h"
#include "ui/ZRWorkArea.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImageReader>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>

namespace {
ZRMainForm *gMainForm = nullptr;
}

ZRMainForm::ZRMainForm(ZRMainFormSettings &aSettings, QWidget *aParent)
    : ZRForm(aParent)
    , FSettings(aSettings)
{
    gMainForm = this;
    ZRTranslation::zrSetLanguageSource([this] { return FSettings.zrLanguage(); });
    connect(&FSettings, &ZRMainFormSettings::zrLanguageChanged, this, [] { ZRTranslation::zrTranslateAllForms(); });

    FExitAction = new QAction(QStringLiteral("&Exit"), this);
    FExitAction->setObjectName(QStringLiteral("mmi_Exit"));
    FExitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    FExitAction->setShortcutContext(Qt::WindowShortcut);
    connect(FExitAction, &QAction::triggered, this, [this] {
        zrAllowClose();
        // Whatever forms are open: quit() would be cancelled by one that refuses to close.
        QCoreApplication::exit(0);
    });
    addAction(FExitAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    fzroTrayPopupMenu = new QMenu(this);
    fzroTrayPopupMenu->setObjectName(QStringLiteral("pm_Tray"));
    fzroTrayPopupMenu->addAction(FExitAction);
    fzroTrayIcon = new QSystemTrayIcon(zrTrayIconPicture(), this);
    fzroTrayIcon->setObjectName(QStringLiteral("fzroTrayIcon"));
    fzroTrayIcon->setContextMenu(fzroTrayPopupMenu);
    fzroTrayIcon->setToolTip(windowTitle());
    connect(fzroTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason aReason) {
        if (aReason == QSystemTrayIcon::Trigger || aReason == QSystemTrayIcon::DoubleClick)
            zrToggleVisible();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        fzroTrayIcon->show();
}

ZRMainForm::~ZRMainForm()
{
    if (gMainForm == this) {
        gMainForm = nullptr;
        ZRTranslation::zrSetLanguageSource(nullptr);
    }
}

ZRMainForm *ZRMainForm::zrMainForm()
{
    return gMainForm;
}

QString ZRMainForm::zrLanguage() const
{
    return FSettings.zrLanguage();
}

QString ZRMainForm::zrConfirmPassword() const
{
    return FSettings.zrConfirmPassword();
}

void ZRMainForm::zrShowNotification(const QString &aTitle, const QString &aContent)
{
    ZRNotifier::zrInstance().zrNotify(aTitle, aContent);
}

bool ZRMainForm::zrHasTray() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void ZRMainForm::zrInsertTrayAction(QAction *aAction)
{
    if (!FTraySeparator)
        FTraySeparator = fzroTrayPopupMenu->insertSeparator(FExitAction);
    fzroTrayPopupMenu->insertAction(FTraySeparator, aAction);
}

QIcon ZRMainForm::zrTrayIconPicture()
{
    // QIcon of a broken file is not null, so read it first: a bad favicon leaves the app icon.
    QImageReader vReader(QDir(ZRStationFolder::zrPath()).filePath(QStringLiteral("favicon.ico")));
    const QImage vImage = vReader.read();
    if (!vImage.isNull())
        return QIcon(QPixmap::fromImage(vImage));
    if (!QApplication::windowIcon().isNull())
        return QApplication::windowIcon();
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}

void ZRMainForm::zrToggleVisible()
{
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void ZRMainForm::closeEvent(QCloseEvent *aEvent)
{
    if (FAllowClose) {
        ZRForm::closeEvent(aEvent);
        return;
    }
    aEvent->ignore();
    if (zrHasTray()) {
        hide();
        fzroTrayIcon->show();
    } else {
        // No tray to come back from: keep the window on the task bar.
        showMinimized();
    }
}

void ZRMainForm::showEvent(QShowEvent *aEvent)
{
    ZRForm::showEvent(aEvent);
    if (!FPlaced) {
        FPlaced = true;
        ZRWorkArea::zrKeepInside(this, ZRWorkArea::ZRAnchor::BottomRight);
    }
}

void ZRMainForm::changeEvent(QEvent *aEvent)
{
    if (aEvent->type() == QEvent::WindowTitleChange && fzroTrayIcon)
        fzroTrayIcon->setToolTip(windowTitle());
    ZRForm::changeEvent(aEvent);
}
