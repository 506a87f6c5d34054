#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "config/Tf_Config.h"
#include "config/ZRColorButton.h"
#include "config/ZRConfigDialogs.h"
#include "config/ZRConfigLayout.h"
#include "engine/calls/ZRAccount.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"
#include "integration/ZRCloudAccount.h"
#include "settings/ZRINI.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
QString zrStored(const QString &aSection, const QString &aIdent)
{
    return ZRINI::zrGetString(aSection, aIdent, QStringLiteral("CONFIG"), QStringLiteral("<missing>"));
}

// A station folder with its settings loaded and the configuration screen over them.
class ZRConfigFixture
{
public:
    explicit ZRConfigFixture(const QString &aConfig = QString())
    {
        if (!aConfig.isEmpty())
            FStation.zrWriteText(QStringLiteral("data/CONFIG.ini"), aConfig);
        FInstallation.zrLoad();
        FSettings.zrLoadDataBaseServerIP();
        try {
            FSettings.LoadSettings();
        } catch (const ZRError &vError) {
            FLoadError = vError.message();
        }
        FSettings.zrLoadUserSettings();
        FConfig = std::make_unique<Tf_Config>(
            Tf_Config::ZRParts{FSettings, FMainForm, FCloud, QStringLiteral("quor_local"), true});
        FConfig->show();
    }
    Tf_Config &zrConfig() { return *FConfig; }
    ZRSettings &zrSettings() { return FSettings; }
    template <class T> T *zrFind(const QString &aName)
    {
        T *vWidget = FConfig->findChild<T *>(aName);
        if (!vWidget)
            qWarning("no %s", qPrintable(aName));
        return vWidget;
    }
    const QString &zrLoadError() const { return FLoadError; }

private:
    ZRTestStation FStation;
    ZRTestUserConfig FUserConfig;
    ZRMainFormSettings FMainForm;
    ZRInstallationSettings FInstallation;
    ZRSettings FSettings{FMainForm, FInstallation};
    ZRAccount FAccount;
    ZRCloudAccount FCloud{FAccount, FSettings, FInstallation};
    std::unique_ptr<Tf_Config> FConfig;
    QString FLoadError;
};
} // namespace

class tst_config : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FNotifier = std::make_unique<ZRHeadlessNotifier>();
        ZRNotifier::zrSetInstance(FNotifier.get());
    }
    void cleanup()
    {
        ZRNotifier::zrSetInstance(nullptr);
        ZRConfigDialogs::zrSetColorChooser({});
        ZRConfigDialogs::zrSetFolderChooser({});
    }

    // Every setting a technician may change has one place and one editor on the screen.
    void everySettingHasItsEditor()
    {
        ZRConfigFixture vFixture;
        QSet<int> vPlaced;
        for (const ZRConfigPlace &vPlace : ZRConfigLayout::zrPlaces()) {
            QVERIFY2(!vPlaced.contains(int(vPlace.Id)), zrSettingDescriptor(vPlace.Id).Name.data());
            vPlaced.insert(int(vPlace.Id));
        }
        for (const ZRSettingDescriptor &vSetting : zrSettingsCatalogue()) {
            if (ZRConfigLayout::zrIsHidden(vSetting.Id))
                continue;
            QVERIFY2(vPlaced.contains(int(vSetting.Id)), vSetting.Name.data());
            const QString vName = QStringLiteral("edt_") + QString(vSetting.Name).mid(3);
            QVERIFY2(vFixture.zrConfig().findChild<QWidget *>(vName), qPrintable(vName));
        }
    }

    void tabsAsNamed()
    {
        ZRConfigFixture vFixture;
        QTabWidget *vTabs = vFixture.zrConfig().pc_Config();
        QStringList vVisible;
        for (int i = 0; i < vTabs->count(); ++i)
            if (vTabs->isTabVisible(i))
                vVisible << vTabs->tabText(i);
        QCOMPARE(vVisible, (QStringList{QStringLiteral("Appearance01"), QStringLiteral("Appearance02"),
                                        QStringLiteral("Etc"), QStringLiteral("Account")}));
    }

    void adminTabTogglesWithCtrlAltO()
    {
        ZRConfigFixture vFixture;
        Tf_Config &vConfig = vFixture.zrConfig();
        vConfig.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&vConfig));
        QVERIFY(!vConfig.zrAdminVisible());
        QTest::keyClick(&vConfig, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(vConfig.zrAdminVisible());
        QVERIFY(vConfig.pc_Config()->isTabVisible(4));
        QCOMPARE(vConfig.pc_Config()->tabText(4), QStringLiteral("Admin"));
        QTest::keyClick(&vConfig, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!vConfig.zrAdminVisible());
    }

    // What a person types beyond the rule is shown as the setter stored it.
    void spinBoxShowsTheStoredValue_data()
    {
        QTest::addColumn<QString>("aEditor");
        QTest::addColumn<int>("aTyped");
        QTest::addColumn<int>("aShown");
        QTest::addColumn<QString>("aSection");
        QTest::addColumn<QString>("aIdent");
        QTest::newRow("columns above the range") << "edt_SubCallCount_Col" << 7 << 6 << "Appearance"
                                                 << "SubCallCountCol";
        QTest::newRow("backup interval below an hour") << "edt_DataBackupIntervalMinutes" << 30 << 60 << "Etc"
                                                       << "DataBackupIntervalMinutes";
        QTest::newRow("backup only at exit") << "edt_DataBackupIntervalMinutes" << 0 << 0 << "Etc"
                                             << "DataBackupIntervalMinutes";
    }
    void spinBoxShowsTheStoredValue()
    {
        QFETCH(QString, aEditor);
        QFETCH(int, aTyped);
        QFETCH(int, aShown);
        QFETCH(QString, aSection);
        QFETCH(QString, aIdent);
        ZRConfigFixture vFixture;
        QSignalSpy vLayout(&vFixture.zrSettings(), &ZRSettings::zrMonitoringViewLayout);
        auto *vSpin = vFixture.zrFind<QSpinBox>(aEditor);
        QVERIFY(vSpin);
        // As the arrows or a typed value deliver it: the spin box's own range first.
        vSpin->setValue(aTyped);
        QCOMPARE(vSpin->value(), aShown);
        QCOMPARE(zrStored(aSection, aIdent), QString::number(aShown));
        if (aIdent == QLatin1String("SubCallCountCol"))
            QCOMPARE(vLayout.count(), 1);
    }

    // Shift+L on the monitoring view changes the setting; the check box follows.
    void checkBoxesFollowTheSetting()
    {
        ZRConfigFixture vFixture;
        auto *vLog = vFixture.zrFind<QCheckBox>(QStringLiteral("edt_VisibleLog"));
        QVERIFY(vLog);
        QVERIFY(vLog->isChecked());
        vFixture.zrSettings().SetGB_VisibleLog(false);
        QVERIFY(!vLog->isChecked());
        vLog->click();
        QVERIFY(vFixture.zrSettings().GB_VisibleLog());
        QCOMPARE(zrStored(QStringLiteral("Appearance"), QStringLiteral("VisibleLog")), QStringLiteral("1"));
    }

    void colourButtonShowsTheColourText()
    {
        ZRConfigFixture vFixture;
        ZRConfigDialogs::zrSetColorChooser([](QWidget *, const QColor &aInitial) -> std::optional<QColor> {
            // The title bar's maroon is offered first.
            if (aInitial != QColor(128, 0, 0))
                return std::nullopt;
            return QColor(255, 152, 0);
        });
        auto *vButton = vFixture.zrFind<ZRColorButton>(QStringLiteral("edt_ColorBackground_TitleBar"));
        QVERIFY(vButton);
        QCOMPARE(vButton->text(), QStringLiteral("clMaroon"));
        vButton->click();
        QCOMPARE(vButton->text(), QStringLiteral("$000098FF"));
        QCOMPARE(vFixture.zrSettings().GS_ColorBackground_TitleBar(), QStringLiteral("$000098FF"));
        QCOMPARE(zrStored(QStringLiteral("Appearance"), QStringLiteral("ColorBackgroundTitle")),
                 QStringLiteral("$000098FF"));
    }

    // A hand-edited CallingType stops the loader; the screen shows it and puts it right.
    void refusedValueCanBeRepaired()
    {
        ZRConfigFixture vFixture(QStringLiteral("[Etc]\nCallingType=abort\n"));
        QVERIFY2(vFixture.zrLoadError().contains(QStringLiteral("Undefined CallingType: abort")),
                 qPrintable(vFixture.zrLoadError()));
        auto *vCombo = vFixture.zrFind<QComboBox>(QStringLiteral("edt_CallingType"));
        QVERIFY(vCombo);
        QCOMPARE(vCombo->currentText(), QStringLiteral("abort (not accepted)"));
        const int vNormal = vCombo->findText(QStringLiteral("Normal"));
        QVERIFY(vNormal >= 0);
        vCombo->setCurrentIndex(vNormal);
        emit vCombo->activated(vNormal);
        QCOMPARE(vFixture.zrSettings().GS_CallingType(), QStringLiteral("Normal"));
        QCOMPARE(zrStored(QStringLiteral("Etc"), QStringLiteral("CallingType")), QStringLiteral("Normal"));
        QCOMPARE(vCombo->currentText(), QStringLiteral("Normal"));
        QCOMPARE(vCombo->findText(QStringLiteral("abort (not accepted)")), -1);
    }

    void newDataBaseServerEndsTheProgram()
    {
        ZRConfigFixture vFixture;
        QSignalSpy vTerminate(&vFixture.zrConfig(), &Tf_Config::zrTerminateRequested);
        vFixture.zrConfig().zrToggleAdmin();
        auto *vServer = vFixture.zrFind<QLineEdit>(QStringLiteral("edt_DataBaseServerIP"));
        QVERIFY(vServer);
        QCOMPARE(vServer->text(), QStringLiteral("127.0.0.1"));
        // Leaving the field unchanged changes nothing.
        emit vServer->editingFinished();
        QCOMPARE(vTerminate.count(), 0);
        vServer->setText(QStringLiteral("192.0.2.10"));
        emit vServer->editingFinished();
        QCOMPARE(vTerminate.count(), 1);
        QCOMPARE(vTerminate.first().first().toInt(), 0);
        QCOMPARE(FNotifier->zrShowingMessages(), QStringList{Tf_Config::cServerChanged});
        QCOMPARE(zrStored(QStringLiteral("Etc"), QStringLiteral("DataBaseServerIP")), QStringLiteral("192.0.2.10"));
    }

    void backupFolderFromTheChooser()
    {
        ZRConfigFixture vFixture;
        const QString vChosen = QDir(ZRStationFolder::zrPath()).filePath(QStringLiteral("backups"));
        ZRConfigDialogs::zrSetFolderChooser([vChosen](QWidget *, const QString &) { return vChosen; });
        auto *vText = vFixture.zrFind<QLineEdit>(QStringLiteral("edt_DataBackupPath_Text"));
        auto *vChoose = vFixture.zrFind<QToolButton>(QStringLiteral("edt_DataBackupPath_Choose"));
        QVERIFY(vText && vChoose);
        QCOMPARE(vText->text(), ZRStationFolder::zrDataPath());
        vChoose->click();
        QCOMPARE(vText->text(), vChosen);
        QCOMPARE(zrStored(QStringLiteral("Etc"), QStringLiteral("DataBackupPath")), vChosen);
        // An emptied field goes back to the data folder.
        vText->clear();
        emit vText->editingFinished();
        QCOMPARE(vText->text(), ZRStationFolder::zrDataPath());
    }

    void logoutAsksFirst_data()
    {
        QTest::addColumn<bool>("aYes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void logoutAsksFirst()
    {
        QFETCH(bool, aYes);
        ZRConfigFixture vFixture;
        QSignalSpy vTerminate(&vFixture.zrConfig(), &Tf_Config::zrTerminateRequested);
        FNotifier->zrQueueAnswer({aYes, QString()});
        auto *vLogout = vFixture.zrFind<QPushButton>(QStringLiteral("btn_Logout"));
        QVERIFY(vLogout);
        vLogout->click();
        QCOMPARE(vTerminate.count(), aYes ? 1 : 0);
        // Local mode has no cloud password to change.
        QVERIFY(!vFixture.zrFind<QPushButton>(QStringLiteral("btn_ChangePassword"))->isEnabled());
    }

private:
    std::unique_ptr<ZRHeadlessNotifier> FNotifier;
};

QTEST_MAIN(tst_config)
#include "tst_config.moc"
