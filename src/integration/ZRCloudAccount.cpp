#include "integration/ZRCloudAccount.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRTextLog.h"
#include "integration/VDN.h"
#include "integration/VDNRESTClient.h"
#include "platform/ZRUserSecret.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRREG.h"
#include "settings/ZRSettings.h"

namespace {
const QString cLid = QStringLiteral("lid");
const QString cLpw = QStringLiteral("lpw");
const QString cApplicationType = QStringLiteral("ZAV_DESKTOP");
const QString cUninitialized = QStringLiteral("uninitialized");
const QString cLoginTitle = QStringLiteral("Login");

ZRAccount::ZRValues zrDefaultValues()
{
    ZRAccount::ZRValues vValues;
    vValues.Token = QStringLiteral("N/A");
    vValues.EMail = QStringLiteral("N/A");
    vValues.LocalMode = false;
    vValues.SignedIn = false;
    return vValues;
}
} // namespace

ZRCloudAccount::ZRCloudAccount(ZRAccount &aAccount, ZRSettings &aSettings, const ZRInstallationSettings &aInstallation)
    : FAccount(aAccount)
    , FSettings(aSettings)
    , FInstallation(aInstallation)
{
}

QString ZRCloudAccount::zrStoredId()
{
    return ZRREG::zrGetString(cLid, QString(), ZRREG::cVDNRegPath);
}

QString ZRCloudAccount::zrStoredPassword()
{
    return ZRUserSecret::zrUnprotect(ZRREG::zrGetString(cLpw, QString(), ZRREG::cVDNRegPath));
}

void ZRCloudAccount::zrShow(const QString &aTitle, const QString &aText)
{
    ZRNotifier::zrInstance().zrShowMessage(aTitle, aText);
}

QString ZRCloudAccount::zrEncrypted(const QString &aText) const
{
    return VDN::EncrypteAES(aText, FInstallation.AesKey(), FInstallation.AesVector(), FInstallation.AnsiCodePage());
}

bool ZRCloudAccount::zrPostCredentials(VDNRESTClient &aClient, const QString &aPath, const QString &aId,
                                       const QString &aPassword, const std::optional<QString> &aNewPassword) const
{
    ZRJsonObject vData;
    vData.zrAdd(QStringLiteral("atp"), zrEncrypted(cApplicationType))
        .zrAdd(QStringLiteral("lid"), zrEncrypted(aId))
        .zrAdd(QStringLiteral("lpw"), zrEncrypted(aPassword));
    if (aNewPassword)
        vData.zrAdd(QStringLiteral("npw"), zrEncrypted(*aNewPassword));
    vData.zrAdd(QStringLiteral("did"), zrEncrypted(cUninitialized))
        .zrAdd(QStringLiteral("cmt"), zrEncrypted(cUninitialized));
    aClient.zrApiURL(aPath).zrRequestMethod(ZRRequestMethod::Post).zrAddBodyPair(QStringLiteral("RequestData"), vData);
    return aClient.vdnExecute() && aClient.zrStatusCode() == 200;
}

QString ZRCloudAccount::zrResponseData(const VDNRESTClient &aClient)
{
    if (aClient.zrStatusCode() == 0)
        return QStringLiteral("No answer from the cloud service");
    try {
        return aClient.zrResponseValue(QStringLiteral("ResponseData"));
    } catch (const ZRError &) {
        return QStringLiteral("Status Code: ") + QString::number(aClient.zrStatusCode());
    }
}

void ZRCloudAccount::zrStoreCredentials(const QString &aId, const QString &aPassword)
{
    ZRREG::zrSetString(cLid, aId, ZRREG::cVDNRegPath);
    QString vSealed;
    try {
        vSealed = ZRUserSecret::zrProtect(aPassword);
    } catch (const ZRError &e) {
        // Never the clear text: without a key the next start asks for the password again.
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("The login password is not stored: ") + e.message());
    }
    ZRREG::zrSetString(cLpw, vSealed, ZRREG::cVDNRegPath);
}

void ZRCloudAccount::zrEnterLocalMode(const QString &aId)
{
    ZRAccount::ZRValues vValues = zrDefaultValues();
    vValues.EMail = aId;
    vValues.LocalMode = true;
    vValues.SignedIn = true;
    FAccount.zrSetValues(vValues);
    FSettings.zrLoadUserSettings();
}

bool ZRCloudAccount::zrLogin(const QString &aId, const QString &aPassword, QString &aMessage)
{
    try {
        VDNRESTClient vClient(FInstallation.CloudRoot());
        if (!zrPostCredentials(vClient, QString::fromLatin1(cLoginPath), aId, aPassword)) {
            aMessage = zrResponseData(vClient);
            return false;
        }
        ZRAccount::ZRValues vValues = zrDefaultValues();
        vValues.Token = vClient.zrResponseValue(QStringLiteral("VDN_AUTH_TOKEN"));
        vValues.ADMIN_USRIDX = vClient.zrResponseInteger(QStringLiteral("ADMIN_USRIDX"));
        vValues.OWNER_USRIDX = vClient.zrResponseInteger(QStringLiteral("OWNER_USRIDX"));
        vValues.CUS_IDX = vClient.zrResponseInteger(QStringLiteral("CUS_IDX"));
        vValues.APP_IDX = vClient.zrResponseInteger(QStringLiteral("APP_IDX"));
        vValues.EMail = vClient.zrResponseValue(QStringLiteral("APP_EMAIL"));
        vValues.SignedIn = true;
        FAccount.zrSetValues(vValues);
    } catch (const ZRError &e) {
        // An answer without the account values, or no key to encrypt with.
        aMessage = e.message();
        return false;
    }
    FSettings.zrLoadUserSettings();
    return true;
}

bool ZRCloudAccount::zrStartUpSignIn(ZRLoginPrompt *aPrompt)
{
    FAccount.zrSetValues(zrDefaultValues());
    const QString vId = zrStoredId().trimmed();
    if (vId.isEmpty()) {
        if (!aPrompt) {
            zrEnterLocalMode(QString::fromLatin1(cLocalId));
            return true;
        }
        return aPrompt->zrShowLogin(QString::fromLatin1(cLocalId), QString());
    }
    if (vId == QLatin1String(cLocalId)) {
        zrEnterLocalMode(vId);
        return true;
    }
    const QString vStored = ZRREG::zrGetString(cLpw, QString(), ZRREG::cVDNRegPath);
    const QString vPassword = ZRUserSecret::zrUnprotect(vStored);
    QString vMessage;
    if (zrLogin(vId, vPassword, vMessage)) {
        // A password kept in clear by an older version is sealed now.
        if (!vStored.isEmpty() && !ZRUserSecret::zrIsProtected(vStored))
            zrStoreCredentials(vId, vPassword);
        return true;
    }
    zrShow(cLoginTitle, vMessage);
    if (aPrompt)
        return aPrompt->zrShowLogin(vId, vPassword);
    // Nobody is there to sign in again: a headless hosting station keeps taking calls in local
    // mode rather than ending; its queued cloud rows go out after the next signed-in start.
    AppendTextLog(QStringLiteral("LOG"), QStringLiteral("Cloud sign-in failed: local mode until the next start"));
    zrEnterLocalMode(QString::fromLatin1(cLocalId));
    return true;
}

ZRLoginOutcome ZRCloudAccount::zrLoginFromForm(const QString &aId, const QString &aPassword)
{
    if (aId.trimmed() == QLatin1String(cLocalId)) {
        zrEnterLocalMode(aId.trimmed());
        zrStoreCredentials(aId, aPassword);
        return ZRLoginOutcome::loSignedIn;
    }
    if (aId.trimmed().isEmpty()) {
        zrShow(cLoginTitle, QStringLiteral("Enter Your LOGIN ID"));
        return ZRLoginOutcome::loMissingId;
    }
    if (aPassword.trimmed().isEmpty()) {
        zrShow(cLoginTitle, QStringLiteral("Enter Your LOGIN PASSWORD"));
        return ZRLoginOutcome::loMissingPassword;
    }
    QString vMessage;
    if (!zrLogin(aId.trimmed(), aPassword.trimmed(), vMessage)) {
        zrShow(cLoginTitle, vMessage);
        return ZRLoginOutcome::loRefused;
    }
    zrStoreCredentials(aId.trimmed(), aPassword.trimmed());
    return ZRLoginOutcome::loSignedIn;
}

bool ZRCloudAccount::zrChangePassword(const QString &aCurrent, const QString &aNew, const QString &aVerify)
{
    const QString vTitle = QStringLiteral("Change Password");
    if (aCurrent.isEmpty()) {
        zrShow(vTitle, QStringLiteral("Enter Current Password"));
        return false;
    }
    if (aNew.isEmpty()) {
        zrShow(vTitle, QStringLiteral("Enter New Password"));
        return false;
    }
    if (aVerify.isEmpty()) {
        zrShow(vTitle, QStringLiteral("Enter Verify Password"));
        return false;
    }
    if (aVerify != aNew) {
        zrShow(vTitle, QStringLiteral("Wrong Verify Password"));
        return false;
    }
    QString vMessage;
    bool vChanged = false;
    try {
        VDNRESTClient vClient(FInstallation.CloudRoot());
        vChanged =
            zrPostCredentials(vClient, QString::fromLatin1(cResetPasswordPath), zrStoredId().trimmed(), aCurrent, aNew);
        vMessage = zrResponseData(vClient);
    } catch (const ZRError &e) {
        vMessage = e.message();
    }
    zrShow(vTitle, vMessage);
    if (vChanged)
        zrStoreCredentials(QString(), QString());
    return vChanged;
}

bool ZRCloudAccount::zrLogout()
{
    if (!ZRNotifier::zrInstance()
             .zrConfirm(QStringLiteral("Logout"), QStringLiteral("Logout And Terminate Program\rContinue?"))
             .Yes)
        return false;
    zrStoreCredentials(QString(), QString());
    return true;
}

bool ZRCloudAccount::zrSignup(const ZRSignupForm &aForm)
{
    const QString vTitle = QStringLiteral("Sign Up");
    if (aForm.Organization.trimmed().isEmpty()) {
        zrShow(vTitle, QStringLiteral("input organization"));
        return false;
    }
    if (aForm.Id.trimmed().isEmpty()) {
        zrShow(vTitle, QStringLiteral("input id"));
        return false;
    }
    if (aForm.Password.isEmpty()) {
        zrShow(vTitle, QStringLiteral("input password"));
        return false;
    }
    ZRJsonObject vCompany;
    vCompany.zrAdd(QStringLiteral("COM_ISO3166A2"), aForm.Country)
        .zrAdd(QStringLiteral("COM_NAME"), aForm.Organization)
        .zrAdd(QStringLiteral("COM_TYPE"), aForm.Type)
        .zrAdd(QStringLiteral("COM_IP"), aForm.Ip)
        .zrAdd(QStringLiteral("COM_PORT"), aForm.Port)
        .zrAdd(QStringLiteral("USR_NAME"), aForm.Id)
        .zrAdd(QStringLiteral("USR_PASSWORD"), aForm.Password);
    QString vMessage;
    bool vTaken = false;
    try {
        VDNRESTClient vClient(FInstallation.RegistrationRoot());
        vClient.zrApiURL(QString::fromLatin1(cSignupPath))
            .zrRequestMethod(ZRRequestMethod::Post)
            .zrAddParam(QStringLiteral("AuthorizationKey"), FInstallation.RegistrationKey(), ZRParamOption::DoNotEncode)
            .zrAddBodyJson(QStringLiteral("data"), '[' + vCompany.zrToJson() + ']');
        const bool vAnswered = vClient.vdnExecute();
        vTaken = vAnswered && vClient.zrStatusCode() == 200;
        vMessage = vAnswered ? vClient.zrResponseInfo() : QStringLiteral("No answer from the registration service");
    } catch (const ZRError &e) {
        vMessage = e.message();
    }
    zrShow(vTitle, vMessage);
    return vTaken;
}

QString ZRCloudAccount::zrLookupPublicIp()
{
    if (FInstallation.IpLookupUrl().trimmed().isEmpty())
        return QString();
    try {
        VDNRESTClient vClient(FInstallation.IpLookupUrl().trimmed());
        vClient.zrApiURL(QString()).zrRequestMethod(ZRRequestMethod::Get);
        if (vClient.vdnExecute() && vClient.zrStatusCode() == 200)
            return vClient.zrResponseValue(QStringLiteral("ip")).trimmed();
    } catch (const ZRError &) {
        // No address: the form keeps what it shows.
    }
    return QString();
}
