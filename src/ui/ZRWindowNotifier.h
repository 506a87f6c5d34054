#pragma once

#include "common/ZRNotifier.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QMessageBox;
class Tf_Notification;

// The notification facility as windows. Create it on the GUI thread and install it; the
// headless notifier comes back when it goes.
//
//   ZRWindowNotifier vNotifier;
//   vNotifier.zrInstall();
//   ZRNotifier::zrInstance().zrShowMessage("Error", vError.message());
//
// Messages are message boxes that wait for nobody: shown and left on screen while the caller
// goes on (a modal box would run a nested event loop, in which the receiver's readyRead is not
// delivered again and the clock stops). The same text is not shown twice at once, at most
// cMaxBoxes are up (further ones go to the notification window), and zrWithdrawMessage closes
// one. Only zrShowFinalMessage waits, for the last word before the program ends.
// Confirmations are Tf_Confirm, asked from a person's own action. Notifications may come from
// any thread: they are queued to the GUI thread in batches, so a flood keeps the window
// responsive, and the window keeps the newest ZRNotificationModel::cDefaultCap entries.
// Every message, confirmation and notification is also a line of the log "LOG", as without
// windows.
//
// Tests: zrQueueAnswer answers the next confirmation without showing it.
class ZRWindowNotifier : public QObject, public ZRNotifier
{
    Q_OBJECT

public:
    explicit ZRWindowNotifier(QObject *aParent = nullptr);
    ~ZRWindowNotifier() override;

    void zrInstall();

    static constexpr int cMaxBoxes = 8;

    void zrShowMessage(const QString &aTitle, const QString &aText) override;
    void zrShowFinalMessage(const QString &aTitle, const QString &aText) override;
    ZRConfirmAnswer zrConfirm(const QString &aTitle, const QString &aText,
                              const std::optional<QString> &aMemo = std::nullopt) override;
    void zrNotify(const QString &aTitle, const QString &aContent) override;
    void zrWithdrawMessage(const QString &aText) override;

    Tf_Notification &zrNotificationWindow();
    // The texts of the message boxes on screen.
    QStringList zrShowingMessages() const;

    void zrQueueAnswer(const ZRConfirmAnswer &aAnswer);

private:
    bool zrOnGuiThread() const;
    void zrShowMessageHere(const QString &aTitle, const QString &aText);
    QMessageBox *zrNewBox(const QString &aTitle, const QString &aText);
    ZRConfirmAnswer zrConfirmHere(const QString &aTitle, const QString &aText, const std::optional<QString> &aMemo);
    void zrWithdrawHere(const QString &aText);
    void zrFlush();
    void zrAddToWindow(const QList<ZRNotification> &aEntries);

    QList<QPointer<QMessageBox>> FBoxes;
    std::unique_ptr<Tf_Notification> FWindow;

    mutable QMutex FLock; // guards what other threads touch
    QList<ZRNotification> FPending;
    bool FFlushQueued = false;
    QList<ZRConfirmAnswer> FAnswers;
};
