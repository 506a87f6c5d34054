#include "ZRDesktopFixture.h"
#include "ZRTestDatabase.h"
#include "ZRTestProxy.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "config/Tf_Config.h"
#include "desktop/Tf_About.h"
#include "desktop/Tf_Main.h"
#include "desktop/ZRMainStatusBar.h"
#include "devices/Tf_Bell.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"
#include "settings/ZRSettings.h"
#include "station/ZRStationCore.h"
#include "statistics/Tf_Statistics.h"
#include "ui/Tf_Login.h"
#include "views/Tf_StackCall.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// What a panel shows a person: its text and whether it is bold.
std::pair<QString, bool> zrSeen(const QString &aHtml)
{
    QTextDocument vDocument;
    vDocument.setHtml(aHtml);
    QTextCursor vCursor(&vDocument);
    vCursor.movePosition(QTextCursor::NextCharacter);
    return {vDocument.toPlainText(), vCursor.charFormat().fontWeight() >= QFont::Bold};
}

} // namespace

class tst_desktop_main : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { zrUseEngineFolder(FEngine); }
    void init()
    {
        FNotifier = std::make_unique<ZRHeadlessNotifier>();
        ZRNotifier::zrSetInstance(FNotifier.get());
    }
    void cleanup() { ZRNotifier::zrSetInstance(nullptr); }

    void panelMarkupIsBoldText_data()
    {
        QTest::addColumn<QString>("aText");
        QTest::addColumn<QString>("aSeen");
        QTest::addColumn<bool>("aBold");
        QTest::newRow("port answering") << "<b>/dev/ttyUSB0</>"
                                        << "/dev/ttyUSB0" << true;
        QTest::newRow("port lost") << "<b>COMX</b>"
                                   << "COMX" << true;
        QTest::newRow("account") << "<b>QUOR_LOCAL</b>"
                                 << "QUOR_LOCAL" << true;
        QTest::newRow("plain") << "QUOR Monitoring Program V2 0.1.0"
                               << "QUOR Monitoring Program V2 0.1.0" << false;
        QTest::newRow("a text that looks like markup") << "<b>a<b&c</>"
                                                       << "a<b&c" << true;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void panelMarkupIsBoldText()
    {
        QFETCH(QString, aText);
        QFETCH(QString, aSeen);
        QFETCH(bool, aBold);
        const auto [vSeen, vBold] = zrSeen(ZRMainStatusBar::zrPanelHtml(aText));
        QCOMPARE(vSeen, aSeen);
        QCOMPARE(vBold, aBold);
    }

    void startsHiddenWithItsPanelsAndTray()
    {
        ZRDesktopFixture vFixture;
        Tf_Main &vMain = vFixture.zrMain();
        QVERIFY(vMain.zrStart(nullptr));
        QVERIFY(!vMain.isVisible());
        QCOMPARE(vMain.windowTitle(), QStringLiteral("QUOR Monitoring Program V2"));
        QCOMPARE(vMain.StatusBar()->zrPanel(0), QStringLiteral("<b>QUOR_LOCAL</b>"));
        QCOMPARE(vMain.StatusBar()->zrPanel(1), QStringLiteral("<b>COMX</b>"));
        QCOMPARE(zrSeen(vMain.findChild<QLabel *>(QStringLiteral("StatusBar_Panel1"))->text()).first,
                 QStringLiteral("COMX"));
        QVERIFY(vMain.StatusBar()->zrPanel(3).startsWith(QStringLiteral("QUOR Monitoring Program V2 ")));
        QStringList vTray;
        for (QAction *vAction : vMain.zrTrayMenu()->actions())
            vTray << (vAction->isSeparator() ? QStringLiteral("-") : vAction->text());
        QCOMPARE(vTray, (QStringList{QStringLiteral("&Show Monitoring"), QStringLiteral("&Options"),
                                     QStringLiteral("-"), QStringLiteral("&Exit")}));
        QStringList vButtons;
        for (const char *vName :
             {"mmi_Device", "mmi_Monitoring", "mmi_Config", "mmi_Statistics", "mmi_About", "mmi_Help"})
            vButtons << vMain.findChild<QPushButton *>(QString::fromLatin1(vName))->text();
        QCOMPARE(vButtons,
                 (QStringList{QStringLiteral("DEVICE"), QStringLiteral("MONITORING"), QStringLiteral("CONFIG"),
                              QStringLiteral("STATISTICS"), QStringLiteral("ABOUT"), QStringLiteral("HELP")}));
        // "&Options" brings it up; Alt+F4 does not close it.
        vMain.findChild<QAction *>(QStringLiteral("mmi_Options"))->trigger();
        QVERIFY(vMain.isVisible());
        QTest::keyClick(&vMain, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(vMain.isVisible());
    }

    void eachMenuWindowIsMadeOnce()
    {
        ZRDesktopFixture vFixture;
        Tf_Main &vMain = vFixture.zrMain();
        QVERIFY(vMain.zrStart(nullptr));
        auto vClick = [&vMain](const char *aName) {
            vMain.findChild<QPushButton *>(QString::fromLatin1(aName))->click();
        };

        vClick("mmi_Config");
        QWidget *vConfig = vMain.zrConfigWindow();
        QVERIFY(qobject_cast<Tf_Config *>(vConfig));
        QVERIFY(vConfig->isVisible());
        vConfig->close();
        vClick("mmi_Config");
        QCOMPARE(vMain.zrConfigWindow(), vConfig);
        QVERIFY(vConfig->isVisible());

        // ABOUT is modal: answer it as a person would.
        Tf_About *vFirst = nullptr;
        for (int i = 0; i < 2; ++i) {
            QTimer::singleShot(0, &vMain, [&vMain, &vFirst] {
                QVERIFY(vMain.zrAboutWindow()->isVisible());
                if (!vFirst)
                    vFirst = vMain.zrAboutWindow();
                QCOMPARE(vMain.zrAboutWindow(), vFirst);
                vMain.zrAboutWindow()->findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
            });
            vClick("mmi_About");
            QVERIFY(!vMain.zrAboutWindow()->isVisible());
        }
        QVERIFY(vFirst);
        const QString vFolder = QDir::toNativeSeparators(ZRStationFolder::zrPath());
        QVERIFY(Tf_About::zrAboutLines().contains({QStringLiteral("Station folder"), vFolder}));

        vClick("mmi_Monitoring");
        QWidget *vView = vMain.zrMonitoringView();
        QVERIFY(qobject_cast<Tf_StackCall *>(vView));
        QVERIFY(vView->isVisible());
        QVERIFY(vView->isMaximized());
        vView->hide();
        vMain.findChild<QAction *>(QStringLiteral("mmi_ShowMonitoring"))->trigger();
        QCOMPARE(vMain.zrMonitoringView(), vView);
        QVERIFY(vView->isVisible());

        for (const char *vButton : {"mmi_Device", "mmi_Statistics"}) {
            vClick(vButton);
            QWidget *vWindow = QString::fromLatin1(vButton) == QLatin1String("mmi_Device") ? vMain.zrDeviceWindow()
                                                                                           : vMain.zrStatisticsWindow();
            QVERIFY2(vWindow && vWindow->isVisible(), vButton);
            vWindow->close();
            vClick(vButton);
            QCOMPARE(QString::fromLatin1(vButton) == QLatin1String("mmi_Device") ? vMain.zrDeviceWindow()
                                                                                 : vMain.zrStatisticsWindow(),
                     vWindow);
            QVERIFY(vWindow->isVisible());
        }
        QVERIFY(qobject_cast<Tf_Bell *>(vMain.zrDeviceWindow()));
        QVERIFY(qobject_cast<Tf_Statistics *>(vMain.zrStatisticsWindow()));
    }

    // No account stored and the login form left with Exit: the station ends before the database.
    void cancelledLoginEndsBeforeTheDatabase()
    {
        ZRDesktopFixture vFixture;
        Tf_Main &vMain = vFixture.zrMain();
        bool vAsked = false;
        QTimer::singleShot(0, &vMain, [&vAsked] {
            for (QWidget *vWindow : QApplication::topLevelWidgets()) {
                auto *vLogin = qobject_cast<Tf_Login *>(vWindow);
                if (!vLogin || !vLogin->isVisible())
                    continue;
                vAsked = true;
                QCOMPARE(vLogin->findChild<QLineEdit *>(QStringLiteral("edt_LoginID"))->text(),
                         QStringLiteral("quor_local"));
                vLogin->findChild<QPushButton *>(QStringLiteral("btn_Exit"))->click();
            }
        });
        ZRWindowLoginPrompt vPrompt(vMain.zrCore().zrCloudAccount(), vMain.zrCore().zrInstallation());
        QVERIFY(!vMain.zrStart(&vPrompt));
        QVERIFY(vAsked);
        QVERIFY(!vMain.zrCore().zrDataModule());
        QVERIFY(!QFile::exists(QDir(ZRStationFolder::zrDataPath()).filePath(QStringLiteral("QUOR_ZAV.FDB"))));
    }

    // A layout setting changed on the configuration screen lays the stack view out again.
    void configRelaysTheStackView()
    {
        ZRDesktopFixture vFixture;
        Tf_Main &vMain = vFixture.zrMain();
        QVERIFY(vMain.zrStart(nullptr));
        vMain.mmi_MonitoringClick();
        auto *vView = qobject_cast<Tf_StackCall *>(vMain.zrMonitoringView());
        QVERIFY(vView);
        const int vRows = vMain.zrCore().zrSettings().GI_SubCallCount_Row();
        // The main block and two columns of small blocks.
        QCOMPARE(vView->olCallBlock().size(), 1 + 2 * vRows);
        vMain.mmi_ConfigClick();
        auto *vColumns = vMain.zrConfigWindow()->findChild<QSpinBox *>(QStringLiteral("edt_SubCallCount_Col"));
        QVERIFY(vColumns);
        vColumns->setValue(7);
        QCOMPARE(vColumns->value(), 6);
        QCOMPARE(vView->olCallBlock().size(), 1 + 6 * vRows);
    }

    void configEndsTheProgramOnANewServer()
    {
        ZRDesktopFixture vFixture;
        Tf_Main &vMain = vFixture.zrMain();
        QVERIFY(vMain.zrStart(nullptr));
        QSignalSpy vTerminating(&vMain, &Tf_Main::zrTerminating);
        vMain.mmi_ConfigClick();
        auto *vServer = vMain.zrConfigWindow()->findChild<QLineEdit *>(QStringLiteral("edt_DataBaseServerIP"));
        QVERIFY(vServer);
        vServer->setText(QStringLiteral("192.0.2.10"));
        emit vServer->editingFinished();
        QCOMPARE(vTerminating.count(), 1);
        QCOMPARE(vTerminating.first().first().toInt(), 0);
    }

    // A refused value in CONFIG.ini is shown, and the station still comes up.
    void refusedSettingStillStarts()
    {
        ZRDesktopFixture vFixture(QString(), 0, QStringLiteral("CallingType=abort\n"));
        Tf_Main &vMain = vFixture.zrMain();
        QVERIFY(vMain.zrStart(nullptr));
        const QString vError = ZRException(QStringLiteral("Undefined CallingType: abort")).message();
        QVERIFY(FNotifier->zrShowingMessages().contains(vError));
        QCOMPARE(vMain.zrCore().zrSettingsError(), vError);
        QVERIFY(vMain.zrCore().zrCallEngine());
        QVERIFY(vMain.zrCore().zrReceiverLink());
    }

    void lostDataBaseEndsTheStation()
    {
        ZR_REQUIRE_SERVER();
        ZRTestProxy vProxy(QHostAddress::LocalHost, quint16(ZRTestDatabase::zrPort()));
        QVERIFY(vProxy.zrStart());
        ZRDesktopFixture vFixture(QStringLiteral("127.0.0.1"), vProxy.zrPort());
        Tf_Main &vMain = vFixture.zrMain();
        QVERIFY(vMain.zrStart(nullptr));
        QSignalSpy vTerminating(&vMain, &Tf_Main::zrTerminating);
        vProxy.zrCut();
        // The watchdog looks every 10 s.
        QVERIFY(vTerminating.wait(ZRStationCore::zrDataBaseWatchdogMSecs + 5000));
        QCOMPARE(vTerminating.first().first().toInt(), 1);
        ZRConnectionParams vParams;
        vParams.Server = QStringLiteral("127.0.0.1");
        vParams.Database = QDir(ZRStationFolder::zrDataPath()).absoluteFilePath(QStringLiteral("QUOR_ZAV.FDB"));
        // Shown once the station has stopped, so that no box holds the stop.
        QVERIFY(!FNotifier->zrShowingMessages().contains(ZRStationCore::zrConnectionMessage(vParams)));
        QCOMPARE(vMain.zrEndMessage(), ZRStationCore::zrConnectionMessage(vParams));
    }

private:
    QTemporaryDir FEngine;
    std::unique_ptr<ZRHeadlessNotifier> FNotifier;
};

QTEST_MAIN(tst_desktop_main)
#include "tst_desktop_main.moc"
