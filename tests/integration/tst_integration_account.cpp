#include "common/ZRNotifier.h"
#include "fixtures/ZRTestCloudPeer.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"
#include "integration/ZRCloudAccount.h"
#include "platform/ZRUserSecret.h"
#include "platform/ZRUserStore.h"
#include "settings/ZRINI.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRREG.h"
#include "settings/ZRSettings.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include <openssl/evp.h>

#include <memory>

namespace {
const QString cAesKey = QStringLiteral("0123456789abcdef0123456789ABCDEF");
const QString cAesVector = QStringLiteral("fedcba9876543210");
const QString cRegistrationKey = QStringLiteral("$2y$10$registration.key.of.this.site");

// AES-256-CBC with PKCS#7 over the Latin-1 bytes, as the cloud service expects it; written
// here apart from the station's own so that both must agree.
QString zrCiphertext(const QString &aText)
{
    const QByteArray vKey = cAesKey.toLatin1();
    const QByteArray vVector = cAesVector.toLatin1();
    const QByteArray vClear = aText.toLatin1();
    QByteArray vOut(vClear.size() + 16, '\0');
    int vLength = 0;
    int vFinal = 0;
    EVP_CIPHER_CTX *vCipher = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(vCipher, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char *>(vKey.constData()),
                       reinterpret_cast<const unsigned char *>(vVector.constData()));
    EVP_EncryptUpdate(vCipher, reinterpret_cast<unsigned char *>(vOut.data()), &vLength,
                      reinterpret_cast<const unsigned char *>(vClear.constData()), int(vClear.size()));
    EVP_EncryptFinal_ex(vCipher, reinterpret_cast<unsigned char *>(vOut.data()) + vLength, &vFinal);
    EVP_CIPHER_CTX_free(vCipher);
    return QString::fromLatin1(vOut.left(vLength + vFinal).toBase64());
}

// The login form as a test drives it.
class ZRTestLoginPrompt : public ZRLoginPrompt
{
public:
    explicit ZRTestLoginPrompt(bool aAnswer)
        : FAnswer(aAnswer)
    {
    }
    bool zrShowLogin(const QString &aId, const QString &aPassword) override
    {
        FShown.append({aId, aPassword});
        return FAnswer;
    }
    bool FAnswer;
    QList<QPair<QString, QString>> FShown;
};

QString zrReg(const QString &aKey)
{
    return ZRUserStore::zrReadString(ZRREG::cVDNRegPath, aKey);
}
} // namespace

// A station and user config folder of their own, the installation pointing at the test peers,
// the settings and the account on top.
class ZRAccountStation
{
public:
    ZRAccountStation(const QString &aCloudRoot, const QString &aRegistrationRoot, const QString &aIpLookup)
    {
        const QString vFile = QStringLiteral("INSTALLATION");
        const QString vSection = QStringLiteral("Installation");
        ZRINI::zrSetString(vSection, QStringLiteral("CloudRoot"), vFile, aCloudRoot);
        ZRINI::zrSetString(vSection, QStringLiteral("RegistrationRoot"), vFile, aRegistrationRoot);
        ZRINI::zrSetString(vSection, QStringLiteral("RegistrationKey"), vFile, cRegistrationKey);
        ZRINI::zrSetString(vSection, QStringLiteral("IpLookupUrl"), vFile, aIpLookup);
        ZRINI::zrSetString(vSection, QStringLiteral("AesKey"), vFile, cAesKey);
        ZRINI::zrSetString(vSection, QStringLiteral("AesVector"), vFile, cAesVector);
        FInstallation.zrLoad();
        ZRNotifier::zrSetInstance(&FNotifier);
    }
    ~ZRAccountStation() { ZRNotifier::zrSetInstance(nullptr); }

    void zrStore(const QString &aId, const QString &aStoredPassword)
    {
        ZRREG::zrSetString(QStringLiteral("lid"), aId, ZRREG::cVDNRegPath);
        ZRREG::zrSetString(QStringLiteral("lpw"), aStoredPassword, ZRREG::cVDNRegPath);
    }
    QString zrLastMessage() const
    {
        const QStringList vShown = FNotifier.zrShowingMessages();
        return vShown.isEmpty() ? QString() : vShown.last();
    }

    ZRTestStation FStation;
    ZRTestUserConfig FConfig;
    ZRHeadlessNotifier FNotifier;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRAccount FAccount;
    ZRCloudAccount FCloud{FAccount, FSettings, FInstallation};
};

class tst_IntegrationAccount : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRTestCloudPeer> FCloudPeer;
    std::unique_ptr<ZRTestHttpPeer> FServices; // registration, IP lookup, password reset
    std::unique_ptr<ZRAccountStation> S;

private slots:
    void init()
    {
        FCloudPeer = std::make_unique<ZRTestCloudPeer>();
        FServices = std::make_unique<ZRTestHttpPeer>();
        S = std::make_unique<ZRAccountStation>(FCloudPeer->zrRootURL(), FServices->zrURL(),
                                               FServices->zrURL(QStringLiteral("/ip?format=json")));
    }
    void cleanup()
    {
        S.reset();
        FServices.reset();
        FCloudPeer.reset();
    }

    void startUpSignInFromTheStoredId_data()
    {
        QTest::addColumn<QString>("lid");
        QTest::addColumn<bool>("cloud");
        QTest::newRow("never signed in, headless") << QString() << false;
        QTest::newRow("local mode") << QStringLiteral("quor_local") << false;
        QTest::newRow("cloud account") << QStringLiteral("nurse@ward") << true;
    }
    void startUpSignInFromTheStoredId()
    {
        QFETCH(QString, lid);
        QFETCH(bool, cloud);
        S->zrStore(lid, ZRUserSecret::zrProtect(QStringLiteral("Pässword 1")));
        ZRREG::zrSetString(QStringLiteral("umv"), QStringLiteral("1"), ZRREG::cVDNRegPath);

        QVERIFY(S->FCloud.zrStartUpSignIn(nullptr));
        const ZRAccount::ZRValues vValues = S->FAccount.zrValues();
        QVERIFY(vValues.SignedIn);
        QCOMPARE(vValues.LocalMode, !cloud);
        QCOMPARE(S->FSettings.GS_UseMapView(), QStringLiteral("1"));
        QCOMPARE(FCloudPeer->zrLogins().size(), cloud ? 1 : 0);
        if (!cloud) {
            QCOMPARE(vValues.EMail, QStringLiteral("quor_local"));
            QCOMPARE(QList<qint64>({vValues.ADMIN_USRIDX, vValues.OWNER_USRIDX, vValues.CUS_IDX, vValues.APP_IDX}),
                     QList<qint64>({-1, -1, -1, -1}));
            return;
        }
        QCOMPARE(vValues.Token, QStringLiteral("test-auth-token"));
        QCOMPARE(vValues.EMail, QStringLiteral("ward@example.org"));
        QCOMPARE(QList<qint64>({vValues.ADMIN_USRIDX, vValues.OWNER_USRIDX, vValues.CUS_IDX, vValues.APP_IDX}),
                 QList<qint64>({11, 12, 13, 14}));
        // Every field encrypted, in order.
        QCOMPARE(FCloudPeer->zrPeer().zrLastRequest().Body,
                 QStringLiteral(
                     "{\"RequestData\":{\"atp\":\"%1\",\"lid\":\"%2\",\"lpw\":\"%3\",\"did\":\"%4\",\"cmt\":\"%4\"}}")
                     .arg(zrCiphertext(QStringLiteral("ZAV_DESKTOP")), zrCiphertext(lid),
                          zrCiphertext(QStringLiteral("Pässword 1")), zrCiphertext(QStringLiteral("uninitialized")))
                     .toUtf8());
        // Neither the token nor the password is told anywhere.
        const QString vLog = S->FStation.zrReadText(QStringLiteral("data/LOG.txt"));
        QVERIFY(!vLog.contains(QLatin1String("test-auth-token")));
        QVERIFY(!vLog.contains(QLatin1String("Pässword")));
    }

    void emptyIdOffersTheLoginFormPresetToLocalMode_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("closed") << false;
    }
    void emptyIdOffersTheLoginFormPresetToLocalMode()
    {
        QFETCH(bool, confirmed);
        ZRTestLoginPrompt vPrompt(confirmed);
        QCOMPARE(S->FCloud.zrStartUpSignIn(&vPrompt), confirmed);
        QCOMPARE(vPrompt.FShown, (QList<QPair<QString, QString>>{{QStringLiteral("quor_local"), QString()}}));
        QCOMPARE(FCloudPeer->zrPeer().zrRequestCount(), 0);
    }

    void failedLoginShowsTheAnswerThenTheForm_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << true << QStringLiteral("Wrong ID or Password");
        QTest::newRow("no answer") << false << QStringLiteral("No answer from the cloud service");
    }
    void failedLoginShowsTheAnswerThenTheForm()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, message);
        FCloudPeer->zrRefuseLogin(401, QStringLiteral("Wrong ID or Password"));
        if (!reachable)
            FCloudPeer->zrPeer().zrStop();
        S->zrStore(QStringLiteral("nurse@ward"), ZRUserSecret::zrProtect(QStringLiteral("old-password")));

        ZRTestLoginPrompt vPrompt(false);
        QVERIFY(!S->FCloud.zrStartUpSignIn(&vPrompt));
        QCOMPARE(S->zrLastMessage(), message);
        QCOMPARE(vPrompt.FShown,
                 (QList<QPair<QString, QString>>{{QStringLiteral("nurse@ward"), QStringLiteral("old-password")}}));
        QVERIFY(!S->FAccount.zrSignedIn());
        // Headless: no form to offer; the station goes on taking calls in local mode.
        QVERIFY(S->FCloud.zrStartUpSignIn(nullptr));
        QVERIFY(S->FAccount.zrValues().LocalMode);
        QCOMPARE(S->FAccount.zrValues().APP_IDX, -1);
        QCOMPARE(zrReg(QStringLiteral("lid")), QStringLiteral("nurse@ward"));
    }

    void loginFormChecksThenStores_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("storedPassword");
        QTest::newRow("no id") << QString() << QStringLiteral("x") << false << int(ZRLoginOutcome::loMissingId)
                               << QStringLiteral("Enter Your LOGIN ID") << QString() << QString();
        QTest::newRow("no password") << QStringLiteral("nurse@ward") << QStringLiteral("  ") << false
                                     << int(ZRLoginOutcome::loMissingPassword)
                                     << QStringLiteral("Enter Your LOGIN PASSWORD") << QString() << QString();
        QTest::newRow("refused") << QStringLiteral("nurse@ward") << QStringLiteral("bad") << true
                                 << int(ZRLoginOutcome::loRefused) << QStringLiteral("Wrong ID or Password")
                                 << QString() << QString();
        QTest::newRow("signed in, trimmed") << QStringLiteral(" nurse@ward ") << QStringLiteral(" s3cret pass ")
                                            << false << int(ZRLoginOutcome::loSignedIn) << QString()
                                            << QStringLiteral("nurse@ward") << QStringLiteral("s3cret pass");
        // A "-" never stands in the sealed (base64) text, so the clear password cannot turn up
        // there by chance.
        QTest::newRow("local mode, as typed")
            << QStringLiteral("quor_local") << QStringLiteral("any-pass") << false << int(ZRLoginOutcome::loSignedIn)
            << QString() << QStringLiteral("quor_local") << QStringLiteral("any-pass");
    }
    void loginFormChecksThenStores()
    {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(bool, refuse);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(QString, storedId);
        QFETCH(QString, storedPassword);
        if (refuse)
            FCloudPeer->zrRefuseLogin(401, QStringLiteral("Wrong ID or Password"));

        QCOMPARE(int(S->FCloud.zrLoginFromForm(id, password)), outcome);
        QCOMPARE(S->zrLastMessage(), message);
        QCOMPARE(ZRCloudAccount::zrStoredId(), storedId);
        QCOMPARE(ZRCloudAccount::zrStoredPassword(), storedPassword);
        QCOMPARE(S->FAccount.zrSignedIn(), outcome == int(ZRLoginOutcome::loSignedIn));
        if (!storedPassword.isEmpty()) {
            // Sealed in the store, the clear text nowhere in its file.
            QVERIFY(ZRUserSecret::zrIsProtected(zrReg(QStringLiteral("lpw"))));
            QFile vStore(ZRUserStore::zrLocation(ZRREG::cVDNRegPath));
            QVERIFY(vStore.open(QIODevice::ReadOnly));
            QVERIFY(!vStore.readAll().contains(storedPassword.toUtf8()));
        }
    }

    void passwordKeptInClearBeforeIsSealedAtSignIn()
    {
        S->zrStore(QStringLiteral("nurse@ward"), QStringLiteral("plain-old"));
        QVERIFY(S->FCloud.zrStartUpSignIn(nullptr));
        QCOMPARE(FCloudPeer->zrLogins().first().value(QStringLiteral("lpw")).toString(),
                 zrCiphertext(QStringLiteral("plain-old")));
        QVERIFY(ZRUserSecret::zrIsProtected(zrReg(QStringLiteral("lpw"))));
        QCOMPARE(ZRCloudAccount::zrStoredPassword(), QStringLiteral("plain-old"));
        QCOMPARE(QFile::permissions(ZRKeyFileKeeper::zrKeyPath()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void valueThatCannotBeUnsealedIsTakenAsItIs()
    {
        const QString vSealed = ZRUserSecret::zrProtect(QStringLiteral("s3cret"));
        QCOMPARE(ZRUserSecret::zrUnprotect(vSealed), QStringLiteral("s3cret"));
        QString vChanged = vSealed;
        vChanged[10] = vChanged.at(10) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QCOMPARE(ZRUserSecret::zrUnprotect(vChanged), vChanged);
        // Sealed under another user's key.
        QVERIFY(QFile::remove(ZRKeyFileKeeper::zrKeyPath()));
        QCOMPARE(ZRUserSecret::zrUnprotect(vSealed), vSealed);
        QVERIFY(ZRUserSecret::zrProtect(QStringLiteral("s3cret")) != vSealed);
    }

    void passwordIsNotStoredWithoutAKey()
    {
        // The config folder cannot take the key file: the store keeps no password at all.
        QVERIFY(QFile::remove(ZRKeyFileKeeper::zrKeyPath()) || !QFile::exists(ZRKeyFileKeeper::zrKeyPath()));
        QVERIFY(QDir().mkpath(ZRKeyFileKeeper::zrKeyPath())); // a folder where the key file would go
        QCOMPARE(S->FCloud.zrLoginFromForm(QStringLiteral("nurse@ward"), QStringLiteral("s3cret")),
                 ZRLoginOutcome::loSignedIn);
        QCOMPARE(ZRCloudAccount::zrStoredId(), QStringLiteral("nurse@ward"));
        QCOMPARE(zrReg(QStringLiteral("lpw")), QString());
        QVERIFY(S->FStation.zrReadText(QStringLiteral("data/LOG.txt"))
                    .contains(QLatin1String("The login password is not stored")));
    }

    void logoutAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void logoutAsksFirst()
    {
        QFETCH(bool, yes);
        const QString vSealed = ZRUserSecret::zrProtect(QStringLiteral("s3cret"));
        S->zrStore(QStringLiteral("nurse@ward"), vSealed);
        S->FNotifier.zrQueueAnswer({yes, QString()});
        QCOMPARE(S->FCloud.zrLogout(), yes);
        QCOMPARE(zrReg(QStringLiteral("lid")), yes ? QString() : QStringLiteral("nurse@ward"));
        QCOMPARE(zrReg(QStringLiteral("lpw")), yes ? QString() : vSealed);
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("changed");
        const QString vOld = QStringLiteral("old-password");
        const QString vNew = QStringLiteral("new-password");
        QTest::newRow("no current") << QString() << vNew << vNew << 200 << QStringLiteral("Enter Current Password")
                                    << false;
        QTest::newRow("no new") << vOld << QString() << vNew << 200 << QStringLiteral("Enter New Password") << false;
        QTest::newRow("no verify") << vOld << vNew << QString() << 200 << QStringLiteral("Enter Verify Password")
                                   << false;
        QTest::newRow("verify differs") << vOld << vNew << QStringLiteral("new-passwort") << 200
                                        << QStringLiteral("Wrong Verify Password") << false;
        QTest::newRow("refused") << vOld << vNew << vNew << 400 << QStringLiteral("Wrong Password") << false;
        QTest::newRow("changed") << vOld << vNew << vNew << 200 << QStringLiteral("Password Changed") << true;
    }
    void changePassword()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, verify);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, changed);
        FCloudPeer->zrPeer().zrAnswer(ZRPeerAnswer::zrJson(
            status, {{QStringLiteral("ResponseData"),
                      status == 200 ? QStringLiteral("Password Changed") : QStringLiteral("Wrong Password")}}));
        S->zrStore(QStringLiteral("nurse@ward"), ZRUserSecret::zrProtect(QStringLiteral("old-password")));

        QCOMPARE(S->FCloud.zrChangePassword(current, next, verify), changed);
        QCOMPARE(S->zrLastMessage(), message);
        QCOMPARE(ZRCloudAccount::zrStoredId(), changed ? QString() : QStringLiteral("nurse@ward"));
        if (status != 400 && !changed) {
            QCOMPARE(FCloudPeer->zrPeer().zrRequestCount(), 0);
            return;
        }
        const ZRPeerRequest vRequest = FCloudPeer->zrPeer().zrLastRequest();
        QCOMPARE(vRequest.Path, QByteArray(ZRCloudAccount::cResetPasswordPath));
        QCOMPARE(vRequest.Body,
                 QStringLiteral("{\"RequestData\":{\"atp\":\"%1\",\"lid\":\"%2\",\"lpw\":\"%3\",\"npw\":\"%4\","
                                "\"did\":\"%5\",\"cmt\":\"%5\"}}")
                     .arg(zrCiphertext(QStringLiteral("ZAV_DESKTOP")), zrCiphertext(QStringLiteral("nurse@ward")),
                          zrCiphertext(current), zrCiphertext(next), zrCiphertext(QStringLiteral("uninitialized")))
                     .toUtf8());
    }

    void signupChecksThenRegisters_data()
    {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("no organization") << QString() << QStringLiteral("ward") << QStringLiteral("pw")
                                         << QStringLiteral("input organization");
        QTest::newRow("no id") << QStringLiteral("Clinic") << QString() << QStringLiteral("pw")
                               << QStringLiteral("input id");
        QTest::newRow("no password") << QStringLiteral("Clinic") << QStringLiteral("ward") << QString()
                                     << QStringLiteral("input password");
        QTest::newRow("registered") << QStringLiteral("Clinic") << QStringLiteral("ward") << QStringLiteral("pw")
                                    << QStringLiteral("registered");
    }
    void signupChecksThenRegisters()
    {
        QFETCH(QString, organization);
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QString, message);
        FServices->zrAnswer(200, "{\"result\":\" registered \"}");
        ZRSignupForm vForm;
        vForm.Country = QStringLiteral("DE");
        vForm.Organization = organization;
        vForm.Id = id;
        vForm.Password = password;

        QCOMPARE(S->FCloud.zrSignup(vForm), message == QLatin1String("registered"));
        QCOMPARE(S->zrLastMessage(), message);
        if (message != QLatin1String("registered")) {
            QCOMPARE(FServices->zrRequestCount(), 0);
            return;
        }
        const ZRPeerRequest vRequest = FServices->zrLastRequest();
        QCOMPARE(vRequest.Method, QByteArray("POST"));
        QCOMPARE(vRequest.Path, QByteArray("/company"));
        QCOMPARE(vRequest.zrHeader("AuthorizationKey"), cRegistrationKey.toUtf8());
        QCOMPARE(vRequest.Body, QByteArray("{\"data\":[{\"COM_ISO3166A2\":\"DE\",\"COM_NAME\":\"Clinic\",\"COM_TYPE\":"
                                           "\"Company\",\"COM_IP\":\"255.255.255.255\",\"COM_PORT\":8080,"
                                           "\"USR_NAME\":\"ward\",\"USR_PASSWORD\":\"pw\"}]}"));
    }

    void publicIpFromTheLookupService()
    {
        FServices->zrAnswer(200, "{\"ip\":\"203.0.113.7\"}");
        QCOMPARE(S->FCloud.zrLookupPublicIp(), QStringLiteral("203.0.113.7"));
        QCOMPARE(FServices->zrLastRequest().Target, QByteArray("/ip?format=json"));
        FServices->zrStop();
        QCOMPARE(S->FCloud.zrLookupPublicIp(), QString());
    }
};

QTEST_GUILESS_MAIN(tst_IntegrationAccount)
#include "tst_integration_account.moc"
