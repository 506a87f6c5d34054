#pragma once

#include <QWidget>

class QLineEdit;
class ZRCloudAccount;

// The Account tab: who the station is signed in as, the change of password and the logout of
// the cloud account. Both end the program when they succeed (the next start asks for a login).
class ZRAccountPage : public QWidget
{
    Q_OBJECT

public:
    ZRAccountPage(ZRCloudAccount &aAccount, const QString &aAccountName, bool aLocalMode, QWidget *aParent = nullptr);

    void btn_ChangePasswordClick();
    void btn_LogoutClick();

signals:
    // The account changed: the program must end.
    void zrTerminateRequested();

private:
    ZRCloudAccount &FAccount;
    QLineEdit *edt_CurrentPassword = nullptr;
    QLineEdit *edt_NewPassword = nullptr;
    QLineEdit *edt_VerifyPassword = nullptr;
};
