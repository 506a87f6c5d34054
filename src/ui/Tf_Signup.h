#pragma once

#include "integration/ZRCloudAccount.h"
#include "ui/ZRForm.h"

#include <QFutureWatcher>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ZRInstallationSettings;

// The sign-up window: country code, organisation, type, public IP (with a lookup button when
// the installation names a lookup service), port, user and password. A registration the service
// takes closes the window with OK; "Back" closes it without.
class Tf_Signup : public ZRForm
{
    Q_OBJECT

public:
    Tf_Signup(ZRCloudAccount &aAccount, const ZRInstallationSettings &aInstallation, QWidget *aParent = nullptr);
    ~Tf_Signup() override;

    // What the fields hold, as the registration sends it.
    ZRSignupForm zrForm() const;

    void btn_SignupClick();
    void btn_LookupIPClick();

protected:
    void oroutine_FormShow() override;

private:
    ZRCloudAccount &FAccount;
    QFutureWatcher<QString> FLookup;

    QComboBox *cbb_Country;
    QLineEdit *edt_Organization;
    QComboBox *cbb_Type;
    QLineEdit *edt_PublicIP;
    QPushButton *btn_LookupIP;
    QSpinBox *edt_Port;
    QLineEdit *edt_UserID;
    QLineEdit *edt_UserPassword;
    QLabel *lbl_Busy;
    QPushButton *btn_Signup;
    QPushButton *btn_Cancel;
};
