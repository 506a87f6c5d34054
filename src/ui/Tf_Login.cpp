#include "ui/Tf_Login.h"

#include "settings/ZRInstallationSettings.h"
#include "ui/Tf_Signup.h"
#include "ui/ZRBusy.h"
#include "ui/ZRTranslation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cFieldPointSize = 12;
} // namespace

Tf_Login::Tf_Login(ZRCloudAccount &aAccount, const ZRInstallationSettings &aInstallation, QWidget *aParent)
    : ZRForm(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , FAccount(aAccount)
    , FInstallation(aInstallation)
{
    setObjectName(QStringLiteral("f_Login"));
    setWindowTitle(QStringLiteral("Login"));
    setMinimumWidth(460);

    lbl_Title = new QLabel(QStringLiteral("QUOR Monitoring Program V2"), this);
    lbl_Title->setObjectName(QStringLiteral("lbl_Title"));
    lbl_Title->setAlignment(Qt::AlignCenter);
    ZRTranslation::zrKeepText(lbl_Title);
    zrSetFontSize(lbl_Title, 15, true);

    lbl_LoginID = new QLabel(QStringLiteral("LOGIN ID"), this);
    lbl_LoginID->setObjectName(QStringLiteral("lbl_LoginID"));
    edt_LoginID = new QLineEdit(this);
    edt_LoginID->setObjectName(QStringLiteral("edt_LoginID"));
    lbl_LoginPassword = new QLabel(QStringLiteral("LOGIN PASSWORD"), this);
    lbl_LoginPassword->setObjectName(QStringLiteral("lbl_LoginPassword"));
    edt_LoginPassword = new QLineEdit(this);
    edt_LoginPassword->setObjectName(QStringLiteral("edt_LoginPassword"));
    edt_LoginPassword->setEchoMode(QLineEdit::Password);
    for (QWidget *vWidget : QList<QWidget *>{lbl_LoginID, edt_LoginID, lbl_LoginPassword, edt_LoginPassword})
        zrSetFontSize(vWidget, cFieldPointSize);
    for (QLineEdit *vEdit : {edt_LoginID, edt_LoginPassword})
        vEdit->setMinimumHeight(32);
    lbl_LoginID->setBuddy(edt_LoginID);
    lbl_LoginPassword->setBuddy(edt_LoginPassword);

    lbl_Busy = new QLabel(this);
    lbl_Busy->setObjectName(QStringLiteral("lbl_Busy"));
    ZRTranslation::zrKeepText(lbl_Busy);
    lbl_Busy->setAlignment(Qt::AlignCenter);

    btn_Login = new QPushButton(QStringLiteral("Login"), this);
    btn_Login->setObjectName(QStringLiteral("btn_Login"));
    btn_Signup = new QPushButton(QStringLiteral("Sign Up"), this);
    btn_Signup->setObjectName(QStringLiteral("btn_Signup"));
    btn_Exit = new QPushButton(QStringLiteral("Exit"), this);
    btn_Exit->setObjectName(QStringLiteral("btn_Exit"));
    for (QPushButton *vButton : {btn_Login, btn_Signup, btn_Exit}) {
        vButton->setMinimumSize(110, 36);
        vButton->setAutoDefault(false);
        zrSetFontSize(vButton, 11, vButton == btn_Login);
    }
    connect(btn_Login, &QPushButton::clicked, this, &Tf_Login::btn_LoginClick);
    connect(btn_Signup, &QPushButton::clicked, this, &Tf_Login::btn_SignupClick);
    connect(btn_Exit, &QPushButton::clicked, this, &Tf_Login::btn_ExitClick);

    auto *vFields = new QGridLayout;
    vFields->setHorizontalSpacing(12);
    vFields->setVerticalSpacing(10);
    vFields->addWidget(lbl_LoginID, 0, 0);
    vFields->addWidget(edt_LoginID, 0, 1);
    vFields->addWidget(lbl_LoginPassword, 1, 0);
    vFields->addWidget(edt_LoginPassword, 1, 1);
    vFields->setColumnStretch(1, 1);
    auto *vButtons = new QHBoxLayout;
    vButtons->addWidget(btn_Signup);
    vButtons->addStretch();
    vButtons->addWidget(btn_Login);
    vButtons->addWidget(btn_Exit);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(24, 20, 24, 18);
    vLayout->setSpacing(14);
    vLayout->addWidget(lbl_Title);
    vLayout->addLayout(vFields);
    vLayout->addWidget(lbl_Busy);
    vLayout->addLayout(vButtons);
}

void Tf_Login::zrSetCredentials(const QString &aId, const QString &aPassword)
{
    edt_LoginID->setText(aId);
    edt_LoginPassword->setText(aPassword);
}

void Tf_Login::oroutine_FormShow()
{
    if (zrIsFirstShow())
        zrCenterOnScreen();
    (edt_LoginID->text().isEmpty() ? edt_LoginID : edt_LoginPassword)->setFocus();
    if (edt_LoginID->text() == QLatin1String(ZRCloudAccount::cLocalId))
        btn_Login->setFocus();
}

void Tf_Login::btn_LoginClick()
{
    ZRLoginOutcome vOutcome = ZRLoginOutcome::loRefused;
    {
        // The request may take up to its timeout; the window says so instead of looking hung.
        ZRBusy vBusy({btn_Login, btn_Signup, btn_Exit}, lbl_Busy, QStringLiteral("Signing in..."));
        vOutcome = FAccount.zrLoginFromForm(edt_LoginID->text(), edt_LoginPassword->text());
    }
    switch (vOutcome) {
    case ZRLoginOutcome::loSignedIn:
        FClosing = true;
        zrSetModalResult(ZRModalResult::mrOk);
        break;
    case ZRLoginOutcome::loMissingId:
        edt_LoginID->setFocus();
        break;
    case ZRLoginOutcome::loMissingPassword:
    case ZRLoginOutcome::loRefused:
        edt_LoginPassword->setFocus();
        edt_LoginPassword->selectAll();
        break;
    }
}

void Tf_Login::btn_SignupClick()
{
    hide();
    Tf_Signup vSignup(FAccount, FInstallation);
    vSignup.zrShowModal();
    show();
}

void Tf_Login::btn_ExitClick()
{
    // The caller ends the program when the login did not close with OK.
    FClosing = true;
    zrSetModalResult(ZRModalResult::mrCancel);
}

void Tf_Login::keyPressEvent(QKeyEvent *aEvent)
{
    if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
        if (btn_Login->isEnabled())
            btn_LoginClick();
        return;
    }
    if (aEvent->key() == Qt::Key_Escape)
        return;
    ZRForm::keyPressEvent(aEvent);
}

void Tf_Login::closeEvent(QCloseEvent *aEvent)
{
    // Alt+F4 and the title bar: a station starts signed in or not at all.
    if (!FClosing) {
        aEvent->ignore();
        return;
    }
    ZRForm::closeEvent(aEvent);
}

ZRWindowLoginPrompt::ZRWindowLoginPrompt(ZRCloudAccount &aAccount, const ZRInstallationSettings &aInstallation)
    : FAccount(aAccount)
    , FInstallation(aInstallation)
{
}

bool ZRWindowLoginPrompt::zrShowLogin(const QString &aId, const QString &aPassword)
{
    Tf_Login vLogin(FAccount, FInstallation);
    vLogin.zrSetCredentials(aId, aPassword);
    return vLogin.zrShowModal() == ZRModalResult::mrOk;
}
