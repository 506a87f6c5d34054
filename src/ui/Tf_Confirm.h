#pragma once

#include "common/ZRNotifier.h"
#include "ui/ZRForm.h"

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The confirmation of the notification facility: a text, an optional memo field filled in by
// the caller, Yes and No. Enter answers Yes only from the buttons, so a memo can hold lines.
class Tf_Confirm : public ZRForm
{
    Q_OBJECT

public:
    Tf_Confirm(const QString &aTitle, const QString &aText, const std::optional<QString> &aMemo,
               QWidget *aParent = nullptr);

    // Shows the form modally and answers Yes or No with the memo as the person left it.
    ZRConfirmAnswer zrExecute();

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;

private:
    QLabel *lbl_Text;
    QPlainTextEdit *edt_Memo;
    QPushButton *btn_Yes;
    QPushButton *btn_No;
};
