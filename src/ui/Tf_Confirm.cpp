#include "ui/Tf_Confirm.h"

#include "ui/ZRFormats.h"
#include "ui/ZRTranslation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tf_Confirm::Tf_Confirm(const QString &aTitle, const QString &aText, const std::optional<QString> &aMemo,
                       QWidget *aParent)
    : ZRForm(aParent, Qt::Dialog)
{
    setObjectName(QStringLiteral("f_Confirm"));
    setWindowTitle(aTitle.isEmpty() ? QApplication::applicationName() : aTitle);
    setMinimumWidth(420);

    auto *vIcon = new QLabel(this);
    vIcon->setObjectName(QStringLiteral("img_Question"));
    vIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(40, 40));
    vIcon->setAlignment(Qt::AlignTop);

    lbl_Text = new QLabel(ZRFormats::zrShownText(aText), this);
    lbl_Text->setObjectName(QStringLiteral("lbl_Text"));
    lbl_Text->setTextFormat(Qt::PlainText);
    lbl_Text->setWordWrap(true);
    ZRTranslation::zrKeepText(lbl_Text);
    zrSetFontSize(lbl_Text, 11);

    edt_Memo = new QPlainTextEdit(this);
    edt_Memo->setObjectName(QStringLiteral("edt_Memo"));
    edt_Memo->setPlainText(aMemo.value_or(QString()));
    edt_Memo->setVisible(aMemo.has_value());
    edt_Memo->setMinimumHeight(90);
    zrSetFontSize(edt_Memo, 11);

    btn_Yes = new QPushButton(QStringLiteral("&Yes"), this);
    btn_Yes->setObjectName(QStringLiteral("btn_Yes"));
    btn_Yes->setDefault(true);
    btn_No = new QPushButton(QStringLiteral("&No"), this);
    btn_No->setObjectName(QStringLiteral("btn_No"));
    for (QPushButton *vButton : {btn_Yes, btn_No})
        vButton->setMinimumSize(96, 32);
    connect(btn_Yes, &QPushButton::clicked, this, [this] { zrSetModalResult(ZRModalResult::mrYes); });
    connect(btn_No, &QPushButton::clicked, this, [this] { zrSetModalResult(ZRModalResult::mrNo); });

    auto *vTop = new QHBoxLayout;
    vTop->addWidget(vIcon);
    vTop->addWidget(lbl_Text, 1);
    auto *vButtons = new QHBoxLayout;
    vButtons->addStretch();
    vButtons->addWidget(btn_Yes);
    vButtons->addWidget(btn_No);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(16, 16, 16, 12);
    vLayout->setSpacing(12);
    vLayout->addLayout(vTop);
    vLayout->addWidget(edt_Memo);
    vLayout->addLayout(vButtons);
}

ZRConfirmAnswer Tf_Confirm::zrExecute()
{
    zrCenterOnScreen();
    if (edt_Memo->isVisibleTo(this))
        edt_Memo->setFocus();
    else
        btn_No->setFocus();
    const ZRModalResult vResult = zrShowModal();
    return {vResult == ZRModalResult::mrYes, edt_Memo->isVisibleTo(this) ? edt_Memo->toPlainText() : QString()};
}

void Tf_Confirm::keyPressEvent(QKeyEvent *aEvent)
{
    if (aEvent->key() == Qt::Key_Escape) {
        zrSetModalResult(ZRModalResult::mrNo);
        return;
    }
    // A form is no dialog to Qt: Enter presses the button that has the focus.
    if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
        if (auto *vButton = qobject_cast<QPushButton *>(focusWidget())) {
            vButton->click();
            return;
        }
    }
    ZRForm::keyPressEvent(aEvent);
}
