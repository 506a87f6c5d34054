// The windows of src/ui for scripts/screenshots.
#include "ZRScreenshot.h"

#include "common/ZRNotifier.h"
#include "settings/ZRINI.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "ui/Tf_Confirm.h"
#include "ui/Tf_Login.h"
#include "ui/Tf_Notification.h"
#include "ui/Tf_Signup.h"
#include "ui/Tf_Translate.h"
#include "ui/ZRGrid.h"
#include "ui/ZRWindowNotifier.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace {
// The settings and the account the account windows need.
struct ZRAccountScene
{
    ZRAccountScene()
    {
        ZRINI::zrSetString(QStringLiteral("Installation"), QStringLiteral("IpLookupUrl"),
                           QStringLiteral("INSTALLATION"), QStringLiteral("https://lookup.invalid/json"));
        FInstallation.zrLoad();
    }
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRAccount FAccount;
    ZRCloudAccount FCloud{FAccount, FSettings, FInstallation};
};

void zrLogin(ZRScreenshot::ZRScene &aScene)
{
    auto &vAccount = aScene.zrKeep(std::make_unique<ZRAccountScene>());
    auto &vLogin = aScene.zrKeep(std::make_unique<Tf_Login>(vAccount.FCloud, vAccount.FInstallation));
    vLogin.zrSetCredentials(QString::fromLatin1(ZRCloudAccount::cLocalId), QString());
    aScene.zrShow(&vLogin);
}

void zrSignup(ZRScreenshot::ZRScene &aScene)
{
    auto &vAccount = aScene.zrKeep(std::make_unique<ZRAccountScene>());
    aScene.zrShow(&aScene.zrKeep(std::make_unique<Tf_Signup>(vAccount.FCloud, vAccount.FInstallation)));
}

void zrNotification(ZRScreenshot::ZRScene &aScene)
{
    ZRNotifier &vNotifier = ZRNotifier::zrInstance();
    vNotifier.zrNotify(QStringLiteral("ComPort"), QStringLiteral("Connect ComPort Failed"));
    vNotifier.zrNotify(QStringLiteral("REST"), QStringLiteral("RestPost: Status Code: 503\rService Unavailable"));
    vNotifier.zrNotify(QStringLiteral("Cloud"), QStringLiteral("Upload queued: 3 calls wait for the cloud service"));
    vNotifier.zrNotify(QStringLiteral("Backup"), QStringLiteral("Data backup written: ~/DataBackup/DB/QUOR_ZAV.FBK"));
    QThread::msleep(1100);
    vNotifier.zrNotify(QStringLiteral("ComPort"), QStringLiteral("Receiver answers again on /dev/ttyUSB0"));
    QCoreApplication::processEvents();
    aScene.zrShow(&static_cast<ZRWindowNotifier &>(vNotifier).zrNotificationWindow());
}

void zrConfirm(ZRScreenshot::ZRScene &aScene)
{
    aScene.zrShow(&aScene.zrKeep(std::make_unique<Tf_Confirm>(
        QStringLiteral("Complete"), QStringLiteral("Complete With Memo?\rTime: 12-31 03:12:08\rDisplay: Room 2 bed 1"),
        QStringLiteral("Checked the drip, patient asleep"))));
}

void zrTranslation(ZRScreenshot::ZRScene &aScene)
{
    const QString vSection = QStringLiteral("Deutsch");
    const QList<std::pair<const char *, const char *>> vEntries{{"CALL COUNT", "ANZAHL RUFE"},
                                                                {"CALL TIME", "RUFZEIT"},
                                                                {"DEVICE", "GERAETE"},
                                                                {"DISPLAY", "ANZEIGE"},
                                                                {"Exit", "Beenden"},
                                                                {"LOGIN ID", "ANMELDE-ID"},
                                                                {"LOGIN PASSWORD", "KENNWORT"},
                                                                {"MEMO", "NOTIZ"},
                                                                {"MONITORING", "UEBERWACHUNG"},
                                                                {"RESPONSE INFO", "ANTWORT"},
                                                                {"RESPONSE TIME", "ANTWORTZEIT"},
                                                                {"Save", "Speichern"},
                                                                {"Sign Up", "Registrieren"},
                                                                {"STATISTICS", "STATISTIK"},
                                                                {"Login", "Anmelden"}};
    for (const auto &[vKey, vValue] : vEntries)
        ZRINI::zrSetString(vSection, QString::fromUtf8(vKey), QStringLiteral("LANGUAGE"), QString::fromUtf8(vValue));
    aScene.zrShow(&aScene.zrKeep(std::make_unique<Tf_Translate>(vSection)));
}
// A grid as zrInit sets it up, with the open-call rule of the log.
void zrGrid(ZRScreenshot::ZRScene &aScene)
{
    auto &vForm = aScene.zrKeep(std::make_unique<ZRForm>());
    vForm.setWindowTitle(QStringLiteral("Grid"));
    auto *vView = new QTableView(&vForm);
    vView->setObjectName(QStringLiteral("dgrd_Log"));
    auto *vModel = new QStandardItemModel(0, 6, vView);
    vModel->setHorizontalHeaderLabels({QStringLiteral("CAL_ZRID"), QStringLiteral("CAL_STATUS"),
                                       QStringLiteral("CAL_DISPLAY"), QStringLiteral("CAL_CALL_TIME"),
                                       QStringLiteral("CREATEDDATE"), QStringLiteral("DELETED")});
    const QList<QStringList> vRows{{"1042", "1", "Room 2 bed 1", "12-31 03:12:08", "2026-12-31 03:12:08", "0"},
                                   {"1041", "4", "Room 101 bed 2", "12-31 02:58:41", "2026-12-31 02:58:41", "0"},
                                   {"1040", "2", "병동 3 침대 4", "12-31 02:40:03", "2026-12-31 02:40:03", "1"},
                                   {"1039", "6", "Day room", "12-31 01:15:27", "2026-12-31 01:15:27", "0"}};
    for (const QStringList &vRow : vRows) {
        QList<QStandardItem *> vItems;
        for (const QString &vText : vRow)
            vItems << new QStandardItem(vText);
        vModel->appendRow(vItems);
    }
    vView->setModel(vModel);
    ZRGridModel &vGrid = ZRGrid::zrInit(vView);
    ZRGrid::zrSetGridMode(vView, ZRGrid::gmReadOnlyRow);
    vGrid.zrSetCaption(2, QStringLiteral("DISPLAY"));
    vGrid.zrSetCaption(3, QStringLiteral("CALL TIME"));
    ZRGrid::zrSetColumn(vView, 2, 20);
    ZRGrid::zrSetColumn(vView, 3, 14, Qt::AlignCenter);
    ZRGrid::zrDelegate(vView)->zrAddRule([](const QModelIndex &aIndex) -> std::optional<ZRCellColors> {
        if (aIndex.siblingAtColumn(1).data().toString() == QLatin1String("1"))
            return ZRCellColors{QColor(Qt::red), QColor(Qt::white)};
        return std::nullopt;
    });
    auto *vLayout = new QVBoxLayout(&vForm);
    vLayout->addWidget(vView);
    vForm.resize(760, 200);
    aScene.zrShow(&vForm);
}
} // namespace

int main(int argc, char **argv)
{
    return ZRScreenshot::zrMain(argc, argv,
                                {{QStringLiteral("login"), zrLogin},
                                 {QStringLiteral("signup"), zrSignup},
                                 {QStringLiteral("notification"), zrNotification},
                                 {QStringLiteral("confirm"), zrConfirm},
                                 {QStringLiteral("translation"), zrTranslation},
                                 {QStringLiteral("grid"), zrGrid}});
}
