#pragma once

#include "engine/calls/ZRAccount.h"

#include <QString>

#include <optional>

class ZRInstallationSettings;
class ZRSettings;
class VDNRESTClient;

// The login form as the start-up sign-in needs it; the windows supply it.
class ZRLoginPrompt
{
public:
    virtual ~ZRLoginPrompt() = default;
    // Shows Tf_Login with the id and password filled in; true when it closed with OK, which its
    // login button (ZRCloudAccount::zrLoginFromForm) only allows once the account is filled in.
    virtual bool zrShowLogin(const QString &aId, const QString &aPassword) = 0;
};

// What the login form's button came to; the form moves the focus to the field that is missing.
enum class ZRLoginOutcome { loSignedIn, loMissingId, loMissingPassword, loRefused };

// The fields of Tf_Signup.
struct ZRSignupForm
{
    QString Country; // ISO 3166 alpha-2
    QString Organization;
    QString Type = QStringLiteral("Company");
    QString Ip = QStringLiteral("255.255.255.255");
    qint64 Port = 8080;
    QString Id;
    QString Password;
};

// The station's cloud account: the start-up sign-in from the stored id and password, local mode,
// the login, change-password, logout and sign-up requests. Messages and confirmations go through
// the notification facility, so the windows only collect the fields. The stored password is
// kept sealed (ZRUserSecret); credentials and tokens are never logged or shown.
class ZRCloudAccount
{
public:
    static constexpr const char *cLocalId = "quor_local";
    static constexpr const char *cLoginPath = "/api/v1/app/login";
    static constexpr const char *cResetPasswordPath = "/api/v1/auth/common/app/reset_password";
    static constexpr const char *cSignupPath = "/company";

    // aAccount is filled by the sign-in; aSettings takes the per-user settings once signed in.
    ZRCloudAccount(ZRAccount &aAccount, ZRSettings &aSettings, const ZRInstallationSettings &aInstallation);

    // Start-up sign-in; false when the application must end. Without a prompt (the headless
    // station) an empty "lid" runs in local mode and a failed login ends the start.
    bool zrStartUpSignIn(ZRLoginPrompt *aPrompt);

    // Tf_Login's btn_LoginClick: signs in, or switches to local mode for "quor_local", and stores the id
    // and the password; else the reason is shown.
    ZRLoginOutcome zrLoginFromForm(const QString &aId, const QString &aPassword);
    // The configuration screen's btn_ChangePasswordClick; true when the password was changed and the application
    // must end (the next start asks for a login).
    bool zrChangePassword(const QString &aCurrent, const QString &aNew, const QString &aVerify);
    // btn_LogoutClick: asks first; true when confirmed: the stored id and password are cleared and the
    // application must end.
    bool zrLogout();
    // Tf_Signup's btn_SignupClick; true when the service took the registration (back to the login form).
    bool zrSignup(const ZRSignupForm &aForm);
    // The public address of this site from the IP-lookup service; '' when it cannot be had.
    QString zrLookupPublicIp();

    // The stored login id and the stored password, unsealed.
    static QString zrStoredId();
    static QString zrStoredPassword();

private:
    // Sends the login request; on 200 fills the account and answers true, else false with the
    // text to show in aMessage.
    bool zrLogin(const QString &aId, const QString &aPassword, QString &aMessage);
    void zrEnterLocalMode(const QString &aId);
    void zrStoreCredentials(const QString &aId, const QString &aPassword);
    QString zrEncrypted(const QString &aText) const;
    // Posts {"RequestData": {"atp", "lid", "lpw", ["npw",] "did", "cmt"}}, each encrypted, to
    // aPath; true when the service answered 200.
    bool zrPostCredentials(VDNRESTClient &aClient, const QString &aPath, const QString &aId, const QString &aPassword,
                           const std::optional<QString> &aNewPassword = std::nullopt) const;
    // "ResponseData" of the last answer, or why there is none.
    static QString zrResponseData(const VDNRESTClient &aClient);
    static void zrShow(const QString &aTitle, const QString &aText);

    ZRAccount &FAccount;
    ZRSettings &FSettings;
    const ZRInstallationSettings &FInstallation;
};
