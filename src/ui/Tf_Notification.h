#pragma once

#include "common/ZRNotifier.h"
#include "ui/ZRForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ZRNotificationModel;

// The notification window: every entry with its time, title and content, newest on top and
// selected, the whole text of the selected entry below. It comes up in the bottom-right corner
// without taking the focus when an entry arrives while it is closed, and never stays above the
// monitoring view, whose calls matter more; closing only hides it.
class Tf_Notification : public ZRForm
{
    Q_OBJECT

public:
    explicit Tf_Notification(QWidget *aParent = nullptr);

    ZRNotificationModel &zrModel() const { return *FModel; }
    // Adds entries (in the order they happened) and shows the window with the newest selected.
    void zrAdd(const QList<ZRNotification> &aEntries);
    void zrRemove(const QString &aText);

protected:
    void oroutine_FormShow() override;

private:
    void zrShowSelected();

    ZRNotificationModel *FModel;
    QTableView *dgrd_Notification;
    QPlainTextEdit *edt_Content;
    QLabel *lbl_Count;
    QPushButton *btn_Clear;
    QPushButton *btn_Close;
};
