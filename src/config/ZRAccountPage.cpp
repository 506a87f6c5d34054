#include "config/ZRAccountPage.h"

#include "integration/ZRCloudAccount.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit *zrPasswordEdit(const QString &aName, QWidget *aParent)
{
    auto *vEdit = new QLineEdit(aParent);
    vEdit->setObjectName(aName);
    vEdit->setEchoMode(QLineEdit::Password);
    vEdit->setMinimumWidth(240);
    return vEdit;
}
} // namespace

ZRAccountPage::ZRAccountPage(ZRCloudAccount &aAccount, const QString &aAccountName, bool aLocalMode, QWidget *aParent)
    : QWidget(aParent)
    , FAccount(aAccount)
{
    auto *vLayout = new QVBoxLayout(this);

    auto *vSignedIn = new QGroupBox(QStringLiteral("Signed in"), this);
    auto *vSignedInRows = new QFormLayout(vSignedIn);
    auto *lbl_Account = new QLabel(aAccountName, vSignedIn);
    lbl_Account->setObjectName(QStringLiteral("lbl_Account"));
    lbl_Account->setProperty("zrHelpKeyword", QStringLiteral("x"));
    vSignedInRows->addRow(QStringLiteral("Account"), lbl_Account);
    if (aLocalMode)
        vSignedInRows->addRow(
            new QLabel(QStringLiteral("Local mode: the station works without a cloud account."), vSignedIn));
    vLayout->addWidget(vSignedIn);

    auto *vPassword = new QGroupBox(QStringLiteral("Change password"), this);
    vPassword->setObjectName(QStringLiteral("grp_ChangePassword"));
    auto *vPasswordRows = new QFormLayout(vPassword);
    edt_CurrentPassword = zrPasswordEdit(QStringLiteral("edt_CurrentPassword"), vPassword);
    edt_NewPassword = zrPasswordEdit(QStringLiteral("edt_NewPassword"), vPassword);
    edt_VerifyPassword = zrPasswordEdit(QStringLiteral("edt_VerifyPassword"), vPassword);
    vPasswordRows->addRow(QStringLiteral("Current password"), edt_CurrentPassword);
    vPasswordRows->addRow(QStringLiteral("New password"), edt_NewPassword);
    vPasswordRows->addRow(QStringLiteral("Verify password"), edt_VerifyPassword);
    auto *btn_ChangePassword = new QPushButton(QStringLiteral("Change Password"), vPassword);
    btn_ChangePassword->setObjectName(QStringLiteral("btn_ChangePassword"));
    vPasswordRows->addRow(QString(), btn_ChangePassword);
    connect(btn_ChangePassword, &QPushButton::clicked, this, &ZRAccountPage::btn_ChangePasswordClick);
    // A station in local mode has no cloud password to change.
    vPassword->setEnabled(!aLocalMode);
    vLayout->addWidget(vPassword);

    auto *vLogout = new QGroupBox(QStringLiteral("Logout"), this);
    auto *vLogoutRows = new QVBoxLayout(vLogout);
    vLogoutRows->addWidget(
        new QLabel(QStringLiteral("Ends the program; the next start asks for the account again."), vLogout));
    auto *btn_Logout = new QPushButton(QStringLiteral("Logout"), vLogout);
    btn_Logout->setObjectName(QStringLiteral("btn_Logout"));
    vLogoutRows->addWidget(btn_Logout, 0, Qt::AlignLeft);
    connect(btn_Logout, &QPushButton::clicked, this, &ZRAccountPage::btn_LogoutClick);
    vLayout->addWidget(vLogout);
    vLayout->addStretch();
}

void ZRAccountPage::btn_ChangePasswordClick()
{
    const bool vChanged =
        FAccount.zrChangePassword(edt_CurrentPassword->text(), edt_NewPassword->text(), edt_VerifyPassword->text());
    if (vChanged)
        emit zrTerminateRequested();
}

void ZRAccountPage::btn_LogoutClick()
{
    if (FAccount.zrLogout())
        emit zrTerminateRequested();
}
