#pragma once

#include "integration/ZRCloudAccount.h"
#include "ui/ZRForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class ZRInstallationSettings;

// The login window of the start-up sign-in: the login id ("quor_local" for a station without a
// cloud account) and the password, which is never shown. Enter logs in; Alt+F4 and the window's
// close button do nothing, so the only ways out are a login, "Exit" (the program ends) and
// "Sign Up" (the sign-up window, then back here).
//
//   Tf_Login vLogin(vCloudAccount, vInstallation);
//   vLogin.zrSetCredentials("quor_local", QString());
//   if (vLogin.zrShowModal() != ZRModalResult::mrOk) ...   // end the program
class Tf_Login : public ZRForm
{
    Q_OBJECT

public:
    Tf_Login(ZRCloudAccount &aAccount, const ZRInstallationSettings &aInstallation, QWidget *aParent = nullptr);

    void zrSetCredentials(const QString &aId, const QString &aPassword);

    void btn_LoginClick();
    void btn_SignupClick();
    void btn_ExitClick();

protected:
    void keyPressEvent(QKeyEvent *aEvent) override;
    void closeEvent(QCloseEvent *aEvent) override;
    void oroutine_FormShow() override;

private:
    ZRCloudAccount &FAccount;
    const ZRInstallationSettings &FInstallation;
    bool FClosing = false;

    QLabel *lbl_Title;
    QLabel *lbl_LoginID;
    QLineEdit *edt_LoginID;
    QLabel *lbl_LoginPassword;
    QLineEdit *edt_LoginPassword;
    QLabel *lbl_Busy;
    QPushButton *btn_Login;
    QPushButton *btn_Signup;
    QPushButton *btn_Exit;
};

// The login form as the start-up sign-in asks for it.
class ZRWindowLoginPrompt : public ZRLoginPrompt
{
public:
    ZRWindowLoginPrompt(ZRCloudAccount &aAccount, const ZRInstallationSettings &aInstallation);
    bool zrShowLogin(const QString &aId, const QString &aPassword) override;

private:
    ZRCloudAccount &FAccount;
    const ZRInstallationSettings &FInstallation;
};
