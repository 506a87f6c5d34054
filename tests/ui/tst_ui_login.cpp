#include "ZRVisibleMessages.h"
#include "fixtures/ZRTestCloudPeer.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"

#include "integration/ZRCloudAccount.h"
#include "platform/ZRUserStore.h"
#include "settings/ZRINI.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRREG.h"
#include "settings/ZRSettings.h"
#include "ui/Tf_Login.h"
#include "ui/Tf_Signup.h"
#include "ui/ZRAccountActions.h"
#include "ui/ZRWindowNotifier.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// A station whose installation points at the test cloud peer and a peer for the other services.
struct ZRLoginStation
{
    ZRLoginStation(const QString &aCloudRoot, const QString &aServicesRoot)
    {
        const QString vFile = QStringLiteral("INSTALLATION");
        const QString vSection = QStringLiteral("Installation");
        ZRINI::zrSetString(vSection, QStringLiteral("CloudRoot"), vFile, aCloudRoot);
        ZRINI::zrSetString(vSection, QStringLiteral("RegistrationRoot"), vFile, aServicesRoot);
        ZRINI::zrSetString(vSection, QStringLiteral("RegistrationKey"), vFile, QStringLiteral("registration-key"));
        ZRINI::zrSetString(vSection, QStringLiteral("IpLookupUrl"), vFile, aServicesRoot + QStringLiteral("/ip"));
        ZRINI::zrSetString(vSection, QStringLiteral("AesKey"), vFile,
                           QStringLiteral("0123456789abcdef0123456789ABCDEF"));
        ZRINI::zrSetString(vSection, QStringLiteral("AesVector"), vFile, QStringLiteral("fedcba9876543210"));
        FInstallation.zrLoad();
        FNotifier.zrInstall();
    }

    ZRTestStation FStation;
    ZRTestUserConfig FConfig;
    ZRWindowNotifier FNotifier;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRAccount FAccount;
    ZRCloudAccount FCloud{FAccount, FSettings, FInstallation};
};

QString zrReg(const QString &aKey)
{
    return ZRUserStore::zrReadString(ZRREG::cVDNRegPath, aKey);
}

// The visible top-level window of that class, or null.
template <class T> T *zrShown()
{
    for (QWidget *vWidget : QApplication::topLevelWidgets()) {
        if (auto *vWindow = qobject_cast<T *>(vWidget); vWindow && vWindow->isVisible())
            return vWindow;
    }
    return nullptr;
}

// Runs aStep on the window of class T as soon as it shows (inside its modal loop).
template <class T> void zrWhenShown(std::function<void(T &)> aStep)
{
    QTimer::singleShot(10, [aStep] {
        if (T *vWindow = zrShown<T>())
            aStep(*vWindow);
        else
            zrWhenShown<T>(aStep);
    });
}

template <class T> T *zrChild(QWidget &aWindow, const char *aName)
{
    T *vChild = aWindow.findChild<T *>(QString::fromLatin1(aName));
    if (!vChild)
        qFatal("no %s", aName);
    return vChild;
}
} // namespace

class tst_ui_login : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFirstStartOffersLocalMode();
    void aRefusedLoginShowsTheResponseAndStays();
    void missingFieldsAreNamed_data();
    void missingFieldsAreNamed();
    void onlyExitOrLoginLeave();
    void signupThenBackToTheLogin();
    void logoutAnsweredNoChangesNothing();

private:
    std::unique_ptr<ZRTestCloudPeer> FCloudPeer;
    std::unique_ptr<ZRTestHttpPeer> FServices;
    std::unique_ptr<ZRLoginStation> S;
};

void tst_ui_login::init()
{
    FCloudPeer = std::make_unique<ZRTestCloudPeer>();
    FServices = std::make_unique<ZRTestHttpPeer>();
    S = std::make_unique<ZRLoginStation>(FCloudPeer->zrRootURL(), FServices->zrURL());
}

void tst_ui_login::cleanup()
{
    zrCloseMessages();
    S.reset();
    FServices.reset();
    FCloudPeer.reset();
}

void tst_ui_login::aFirstStartOffersLocalMode()
{
    QString vShownId;
    bool vHidden = false;
    zrWhenShown<Tf_Login>([&](Tf_Login &aLogin) {
        vShownId = zrChild<QLineEdit>(aLogin, "edt_LoginID")->text();
        vHidden = zrChild<QLineEdit>(aLogin, "edt_LoginPassword")->echoMode() == QLineEdit::Password;
        // Enter in a field logs in.
        QTest::keyClick(zrChild<QLineEdit>(aLogin, "edt_LoginPassword"), Qt::Key_Return);
    });
    ZRWindowLoginPrompt vPrompt(S->FCloud, S->FInstallation);
    QVERIFY(S->FCloud.zrStartUpSignIn(&vPrompt));
    QCOMPARE(vShownId, QStringLiteral("quor_local"));
    QVERIFY(vHidden);
    QVERIFY(S->FAccount.zrValues().LocalMode);
    QCOMPARE(zrReg(QStringLiteral("lid")), QStringLiteral("quor_local"));
    QCOMPARE(FCloudPeer->zrLogins().size(), 0);
}

void tst_ui_login::aRefusedLoginShowsTheResponseAndStays()
{
    FCloudPeer->zrRefuseLogin(401, QStringLiteral("Wrong Password For ward@example.org"));
    QStringList vShown;
    bool vStayed = false;
    QString vDisplayed;
    zrWhenShown<Tf_Login>([&](Tf_Login &aLogin) {
        zrChild<QLineEdit>(aLogin, "edt_LoginID")->setText(QStringLiteral("ward@example.org"));
        auto *vPassword = zrChild<QLineEdit>(aLogin, "edt_LoginPassword");
        vPassword->setFocus();
        QTest::keyClicks(vPassword, QStringLiteral("secret-7"));
        vDisplayed = vPassword->displayText();
        QTest::mouseClick(zrChild<QPushButton>(aLogin, "btn_Login"), Qt::LeftButton);
        vShown = zrVisibleMessageTexts();
        vStayed = aLogin.isVisible();
        zrCloseMessages();
        FCloudPeer->zrAcceptLogin();
        QTest::mouseClick(zrChild<QPushButton>(aLogin, "btn_Login"), Qt::LeftButton);
    });
    ZRWindowLoginPrompt vPrompt(S->FCloud, S->FInstallation);
    QVERIFY(vPrompt.zrShowLogin(QString(), QString()));
    QCOMPARE(vShown, QStringList{QStringLiteral("Wrong Password For ward@example.org")});
    QVERIFY(vStayed);
    QVERIFY(!vDisplayed.contains(QStringLiteral("secret")));

    const ZRAccount::ZRValues vValues = S->FAccount.zrValues();
    QVERIFY(vValues.SignedIn);
    QVERIFY(!vValues.LocalMode);
    QCOMPARE(vValues.Token, QStringLiteral("test-auth-token"));
    QCOMPARE(vValues.APP_IDX, 14);
    QCOMPARE(vValues.EMail, QStringLiteral("ward@example.org"));
    QCOMPARE(zrReg(QStringLiteral("lid")), QStringLiteral("ward@example.org"));
    QCOMPARE(ZRCloudAccount::zrStoredPassword(), QStringLiteral("secret-7"));
    QVERIFY(!zrReg(QStringLiteral("lpw")).contains(QStringLiteral("secret-7")));
    QCOMPARE(FCloudPeer->zrLogins().size(), 2);
}

void tst_ui_login::missingFieldsAreNamed_data()
{
    QTest::addColumn<QString>("aId");
    QTest::addColumn<QString>("aPassword");
    QTest::addColumn<QString>("aMessage");
    QTest::addColumn<QString>("aFocused");
    QTest::newRow("no id") << ""
                           << "secret"
                           << "Enter Your LOGIN ID"
                           << "edt_LoginID";
    QTest::newRow("blank id") << "  "
                              << ""
                              << "Enter Your LOGIN ID"
                              << "edt_LoginID";
    QTest::newRow("no password") << "ward@example.org"
                                 << ""
                                 << "Enter Your LOGIN PASSWORD"
                                 << "edt_LoginPassword";
}

void tst_ui_login::missingFieldsAreNamed()
{
    QFETCH(QString, aId);
    QFETCH(QString, aPassword);
    QFETCH(QString, aMessage);
    QFETCH(QString, aFocused);

    Tf_Login vLogin(S->FCloud, S->FInstallation);
    vLogin.zrSetCredentials(aId, aPassword);
    vLogin.show();
    QVERIFY(QTest::qWaitForWindowActive(&vLogin));
    QTest::keyClick(&vLogin, Qt::Key_Enter);
    QCOMPARE(zrVisibleMessageTexts(), QStringList{aMessage});
    zrCloseMessages();
    QVERIFY(vLogin.isVisible());
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), aFocused);
    QCOMPARE(FCloudPeer->zrLogins().size(), 0);
}

void tst_ui_login::onlyExitOrLoginLeave()
{
    bool vStayedAfterClose = false;
    bool vStayedAfterEscape = false;
    zrWhenShown<Tf_Login>([&](Tf_Login &aLogin) {
        // Alt+F4 reaches the window as a close request.
        aLogin.close();
        vStayedAfterClose = aLogin.isVisible();
        QTest::keyClick(&aLogin, Qt::Key_Escape);
        vStayedAfterEscape = aLogin.isVisible();
        QTest::mouseClick(zrChild<QPushButton>(aLogin, "btn_Exit"), Qt::LeftButton);
    });
    ZRWindowLoginPrompt vPrompt(S->FCloud, S->FInstallation);
    QVERIFY(!vPrompt.zrShowLogin(QStringLiteral("ward@example.org"), QStringLiteral("secret")));
    QVERIFY(vStayedAfterClose);
    QVERIFY(vStayedAfterEscape);
    QVERIFY(!S->FAccount.zrValues().SignedIn);
    QCOMPARE(zrReg(QStringLiteral("lid")), QString());
}

void tst_ui_login::signupThenBackToTheLogin()
{
    FServices->zrSetRule([](const ZRPeerRequest &aRequest) {
        if (aRequest.Path == "/ip")
            return ZRPeerAnswer::zrJson(200, {{QStringLiteral("ip"), QStringLiteral("203.0.113.7")}});
        return ZRPeerAnswer::zrJson(200, {{QStringLiteral("result"), QStringLiteral("registered")}});
    });
    QStringList vMessages;
    QString vIp;
    bool vLoginHidden = false;
    bool vLookupShown = false;
    bool vBackAtLogin = false;
    zrWhenShown<Tf_Login>([&](Tf_Login &aLogin) {
        zrWhenShown<Tf_Signup>([&](Tf_Signup &aSignup) {
            vLoginHidden = !aLogin.isVisible();
            auto *vLookup = zrChild<QPushButton>(aSignup, "btn_LookupIP");
            vLookupShown = vLookup->isVisible();
            QTest::mouseClick(vLookup, Qt::LeftButton);
            QTRY_VERIFY(vLookup->isEnabled());
            vIp = zrChild<QLineEdit>(aSignup, "edt_PublicIP")->text();

            QTest::mouseClick(zrChild<QPushButton>(aSignup, "btn_Signup"), Qt::LeftButton);
            vMessages << zrVisibleMessageTexts();
            zrCloseMessages();
            auto *vCountry = zrChild<QComboBox>(aSignup, "cbb_Country");
            vCountry->setCurrentIndex(vCountry->findData(QStringLiteral("DE")));
            QTest::keyClicks(zrChild<QLineEdit>(aSignup, "edt_Organization"), QStringLiteral("St. Mary Clinic"));
            QTest::keyClicks(zrChild<QLineEdit>(aSignup, "edt_UserID"), QStringLiteral("ward"));
            QTest::keyClicks(zrChild<QLineEdit>(aSignup, "edt_UserPassword"), QStringLiteral("pw"));
            QTest::mouseClick(zrChild<QPushButton>(aSignup, "btn_Signup"), Qt::LeftButton);
            vMessages << zrVisibleMessageTexts();
            zrCloseMessages();
            QTimer::singleShot(0, [&] {
                vBackAtLogin = aLogin.isVisible() && !zrShown<Tf_Signup>();
                QTest::mouseClick(zrChild<QPushButton>(aLogin, "btn_Exit"), Qt::LeftButton);
            });
        });
        QTest::mouseClick(zrChild<QPushButton>(aLogin, "btn_Signup"), Qt::LeftButton);
    });
    ZRWindowLoginPrompt vPrompt(S->FCloud, S->FInstallation);
    QVERIFY(!vPrompt.zrShowLogin(QStringLiteral("quor_local"), QString()));
    QVERIFY(vLoginHidden);
    QVERIFY(vLookupShown);
    QCOMPARE(vIp, QStringLiteral("203.0.113.7"));
    QCOMPARE(vMessages, (QStringList{QStringLiteral("input organization"), QStringLiteral("registered")}));
    QVERIFY(vBackAtLogin);
    const QJsonObject vCompany =
        FServices->zrLastRequest().zrJson().value(QStringLiteral("data")).toArray().at(0).toObject();
    QCOMPARE(vCompany.value(QStringLiteral("COM_ISO3166A2")).toString(), QStringLiteral("DE"));
    QCOMPARE(vCompany.value(QStringLiteral("COM_NAME")).toString(), QStringLiteral("St. Mary Clinic"));
    QCOMPARE(vCompany.value(QStringLiteral("COM_IP")).toString(), QStringLiteral("203.0.113.7"));
    QCOMPARE(vCompany.value(QStringLiteral("COM_PORT")).toInt(), 8080);
    QCOMPARE(vCompany.value(QStringLiteral("USR_NAME")).toString(), QStringLiteral("ward"));
}

void tst_ui_login::logoutAnsweredNoChangesNothing()
{
    ZRREG::zrSetString(QStringLiteral("lid"), QStringLiteral("ward@example.org"), ZRREG::cVDNRegPath);
    S->FNotifier.zrQueueAnswer({false, QString()});
    QVERIFY(!ZRAccountActions::zrLogout(S->FCloud));
    QCOMPARE(zrReg(QStringLiteral("lid")), QStringLiteral("ward@example.org"));
    S->FNotifier.zrQueueAnswer({true, QString()});
    QVERIFY(ZRAccountActions::zrLogout(S->FCloud));
    QCOMPARE(zrReg(QStringLiteral("lid")), QString());

    QVERIFY(!ZRAccountActions::zrChangePassword(S->FCloud, QStringLiteral("old"), QStringLiteral("new"),
                                                QStringLiteral("neu")));
    QCOMPARE(zrVisibleMessageTexts(), QStringList{QStringLiteral("Wrong Verify Password")});
}

QTEST_MAIN(tst_ui_login)
#include "tst_ui_login.moc"
