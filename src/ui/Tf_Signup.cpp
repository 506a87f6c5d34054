#include "ui/Tf_Signup.h"

#include "settings/ZRInstallationSettings.h"
#include "ui/ZRBusy.h"
#include "ui/ZRTranslation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>

namespace {
constexpr int cFieldPointSize = 11;

// Every ISO 3166 alpha-2 code Qt knows, as "KR - South Korea", sorted by code.
void zrFillCountries(QComboBox *aCombo)
{
    QList<std::pair<QString, QString>> vCountries;
    for (int vTerritory = QLocale::Afghanistan; vTerritory <= QLocale::LastTerritory; ++vTerritory) {
        const auto vValue = static_cast<QLocale::Territory>(vTerritory);
        const QString vCode = QLocale::territoryToCode(vValue);
        if (vCode.size() == 2)
            vCountries.append({vCode, QLocale::territoryToString(vValue)});
    }
    std::sort(vCountries.begin(), vCountries.end());
    vCountries.erase(std::unique(vCountries.begin(), vCountries.end(),
                                 [](const auto &aLeft, const auto &aRight) { return aLeft.first == aRight.first; }),
                     vCountries.end());
    for (const auto &vCountry : vCountries)
        aCombo->addItem(vCountry.first + QStringLiteral(" - ") + vCountry.second, vCountry.first);
    const int vHere = aCombo->findData(QLocale::territoryToCode(QLocale::system().territory()));
    aCombo->setCurrentIndex(vHere);
}

// A dotted IPv4 address such as the lookup service answers.
bool zrIsIpv4(const QString &aText)
{
    const QStringList vParts = aText.split(QLatin1Char('.'));
    if (vParts.size() != 4)
        return false;
    return std::all_of(vParts.begin(), vParts.end(), [](const QString &aPart) {
        bool vOk = false;
        const int vValue = aPart.toInt(&vOk);
        return vOk && aPart.size() <= 3 && vValue >= 0 && vValue <= 255;
    });
}
} // namespace

Tf_Signup::Tf_Signup(ZRCloudAccount &aAccount, const ZRInstallationSettings &aInstallation, QWidget *aParent)
    : ZRForm(aParent, Qt::Dialog)
    , FAccount(aAccount)
{
    setObjectName(QStringLiteral("f_Signup"));
    setWindowTitle(QStringLiteral("Sign Up"));
    setMinimumWidth(520);
    const ZRSignupForm vDefaults;

    cbb_Country = new QComboBox(this);
    cbb_Country->setObjectName(QStringLiteral("cbb_Country"));
    cbb_Country->setPlaceholderText(QStringLiteral("Country"));
    zrFillCountries(cbb_Country);
    edt_Organization = new QLineEdit(this);
    edt_Organization->setObjectName(QStringLiteral("edt_Organization"));
    cbb_Type = new QComboBox(this);
    cbb_Type->setObjectName(QStringLiteral("cbb_Type"));
    cbb_Type->setEditable(true);
    cbb_Type->addItem(vDefaults.Type);
    edt_PublicIP = new QLineEdit(vDefaults.Ip, this);
    edt_PublicIP->setObjectName(QStringLiteral("edt_PublicIP"));
    btn_LookupIP = new QPushButton(QStringLiteral("Look Up"), this);
    btn_LookupIP->setObjectName(QStringLiteral("btn_LookupIP"));
    btn_LookupIP->setVisible(!aInstallation.IpLookupUrl().trimmed().isEmpty());
    edt_Port = new QSpinBox(this);
    edt_Port->setObjectName(QStringLiteral("edt_Port"));
    edt_Port->setRange(1, 65535);
    edt_Port->setValue(static_cast<int>(vDefaults.Port));
    edt_UserID = new QLineEdit(this);
    edt_UserID->setObjectName(QStringLiteral("edt_UserID"));
    edt_UserPassword = new QLineEdit(this);
    edt_UserPassword->setObjectName(QStringLiteral("edt_UserPassword"));
    edt_UserPassword->setEchoMode(QLineEdit::Password);

    lbl_Busy = new QLabel(this);
    lbl_Busy->setObjectName(QStringLiteral("lbl_Busy"));
    lbl_Busy->setAlignment(Qt::AlignCenter);
    ZRTranslation::zrKeepText(lbl_Busy);
    btn_Signup = new QPushButton(QStringLiteral("Sign Up"), this);
    btn_Signup->setObjectName(QStringLiteral("btn_Signup"));
    btn_Cancel = new QPushButton(QStringLiteral("Back"), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    for (QPushButton *vButton : {btn_Signup, btn_Cancel})
        vButton->setMinimumSize(110, 36);

    auto *vIp = new QHBoxLayout;
    vIp->addWidget(edt_PublicIP, 1);
    vIp->addWidget(btn_LookupIP);
    auto *vFields = new QFormLayout;
    vFields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vFields->setVerticalSpacing(10);
    const auto vLabel = [this](const char *aName, const QString &aCaption, QWidget *aBuddy) {
        auto *vCaption = new QLabel(aCaption, this);
        vCaption->setObjectName(QString::fromLatin1(aName));
        vCaption->setBuddy(aBuddy);
        return vCaption;
    };
    const auto vRow = [vFields, vLabel](const char *aName, const QString &aCaption, QWidget *aField) {
        vFields->addRow(vLabel(aName, aCaption, aField), aField);
    };
    vRow("lbl_Country", QStringLiteral("COUNTRY"), cbb_Country);
    vRow("lbl_Organization", QStringLiteral("ORGANIZATION"), edt_Organization);
    vRow("lbl_Type", QStringLiteral("TYPE"), cbb_Type);
    vFields->addRow(vLabel("lbl_PublicIP", QStringLiteral("PUBLIC IP"), edt_PublicIP), vIp);
    vRow("lbl_Port", QStringLiteral("PORT"), edt_Port);
    vRow("lbl_UserID", QStringLiteral("ID"), edt_UserID);
    vRow("lbl_UserPassword", QStringLiteral("PASSWORD"), edt_UserPassword);
    auto *vButtons = new QHBoxLayout;
    vButtons->addStretch();
    vButtons->addWidget(btn_Signup);
    vButtons->addWidget(btn_Cancel);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(24, 20, 24, 18);
    vLayout->setSpacing(14);
    vLayout->addLayout(vFields);
    vLayout->addWidget(lbl_Busy);
    vLayout->addLayout(vButtons);
    for (QWidget *vWidget : findChildren<QWidget *>())
        zrSetFontSize(vWidget, cFieldPointSize);

    connect(btn_Signup, &QPushButton::clicked, this, &Tf_Signup::btn_SignupClick);
    connect(btn_Cancel, &QPushButton::clicked, this, [this] { zrSetModalResult(ZRModalResult::mrCancel); });
    connect(btn_LookupIP, &QPushButton::clicked, this, &Tf_Signup::btn_LookupIPClick);
    connect(&FLookup, &QFutureWatcher<QString>::finished, this, [this] {
        btn_LookupIP->setEnabled(true);
        lbl_Busy->clear();
        const QString vFound = FLookup.result();
        if (zrIsIpv4(vFound))
            edt_PublicIP->setText(vFound);
        else
            lbl_Busy->setText(QStringLiteral("Public IP Not Found"));
    });
}

void Tf_Signup::oroutine_FormShow()
{
    if (zrIsFirstShow())
        zrCenterOnScreen();
    edt_Organization->setFocus();
}

Tf_Signup::~Tf_Signup()
{
    FLookup.waitForFinished();
}

ZRSignupForm Tf_Signup::zrForm() const
{
    ZRSignupForm vForm;
    vForm.Country = cbb_Country->currentData().toString();
    vForm.Organization = edt_Organization->text().trimmed();
    vForm.Type = cbb_Type->currentText().trimmed();
    vForm.Ip = edt_PublicIP->text().trimmed();
    vForm.Port = edt_Port->value();
    vForm.Id = edt_UserID->text().trimmed();
    vForm.Password = edt_UserPassword->text();
    return vForm;
}

void Tf_Signup::btn_SignupClick()
{
    bool vTaken = false;
    {
        ZRBusy vBusy({btn_Signup, btn_Cancel}, lbl_Busy, QStringLiteral("Signing up..."));
        vTaken = FAccount.zrSignup(zrForm());
    }
    if (vTaken)
        zrSetModalResult(ZRModalResult::mrOk);
}

void Tf_Signup::btn_LookupIPClick()
{
    if (FLookup.isRunning())
        return;
    btn_LookupIP->setEnabled(false);
    lbl_Busy->setText(QStringLiteral("Looking up the public IP..."));
    // A network answer is never waited for on the GUI thread.
    ZRCloudAccount *vAccount = &FAccount;
    FLookup.setFuture(QtConcurrent::run([vAccount] { return vAccount->zrLookupPublicIp(); }));
}
