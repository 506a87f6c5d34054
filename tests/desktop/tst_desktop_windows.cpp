// The desktop station's windows on a real window manager (openbox on an X server of the test's
// own): what is mapped and where, not what the widgets believe.

#include "ZRDesktopFixture.h"
#include "ZRTestCall.h"
#include "fixtures/ZRTestDisplay.h"

#include "common/ZRClock.h"
#include "common/ZRNotifier.h"
#include "common/ZRTimeText.h"
#include "desktop/Tf_Main.h"
#include "station/ZRStationCore.h"
#include "store/ZRConnection.h"
#include "ui/ZRTranslation.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {
constexpr int cSettle = 15000;

// Mapped and viewable for the X server, and exposed for Qt.
bool zrOnScreen(QWidget *aWindow)
{
    return aWindow->windowHandle() && aWindow->windowHandle()->isExposed() &&
           ZRTestDisplay::zrMapState(aWindow->winId()) == QLatin1String("IsViewable");
}

bool zrInsideWorkArea(QWidget *aWindow)
{
    return aWindow->screen()->availableGeometry().contains(aWindow->frameGeometry());
}

QString zrCount(QWidget *aView)
{
    return aView->findChild<QLabel *>(QStringLiteral("lbl_CallCountCount"))->text();
}
} // namespace

class tst_desktop_windows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable()); // openbox alone has no tray
        zrUseEngineFolder(FEngine);
    }
    void init()
    {
        FNotifier = std::make_unique<ZRHeadlessNotifier>();
        ZRNotifier::zrSetInstance(FNotifier.get());
        FFixture = std::make_unique<ZRDesktopFixture>();
        QVERIFY(FFixture->zrMain().zrStart(nullptr));
    }
    void cleanup()
    {
        FFixture.reset();
        ZRNotifier::zrSetInstance(nullptr);
    }

    // Alt+Enter and double-clicks on the title switch maximized and normal; however fast they
    // come, the window manager keeps the view on the screen.
    void monitoringStaysMappedThroughToggles()
    {
        zrAddOpenCalls(3);
        QWidget *vView = zrOpenMonitoring();
        QTRY_COMPARE_WITH_TIMEOUT(zrCount(vView), QStringLiteral("3"), cSettle);
        // Each toggle flips what the window manager last granted: wait for it before the next, so
        // the state after ten is known whatever the machine's speed.
        for (int i = 0; i < 10; ++i) {
            const bool vWasMaximized = vView->isMaximized();
            QTest::keyClick(vView, Qt::Key_Return, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(vView->isMaximized() != vWasMaximized, cSettle);
        }
        QTRY_VERIFY_WITH_TIMEOUT(zrOnScreen(vView), cSettle);
        QTRY_VERIFY_WITH_TIMEOUT(vView->isMaximized(), cSettle);
        auto *vTitle = vView->findChild<QLabel *>(QStringLiteral("lbl_Title"));
        for (int i = 0; i < 4; ++i) {
            QTest::mouseDClick(vTitle, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY_WITH_TIMEOUT(zrOnScreen(vView), cSettle);
        QCOMPARE(zrCount(vView), QStringLiteral("3"));
        // Normal again: inside the screen, with its border.
        QTest::keyClick(vView, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!vView->isMaximized() && zrOnScreen(vView), cSettle);
        QTRY_VERIFY_WITH_TIMEOUT(zrInsideWorkArea(vView), cSettle);
        QVERIFY(!vView->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    // The count is the database's from the first picture on, and a second show or a
    // translation pass does not put the first-seen "0" back.
    void titleCountsTheOpenCallsAfterEveryShow()
    {
        zrAddOpenCalls(4);
        QWidget *vView = zrOpenMonitoring();
        QCOMPARE(zrCount(vView), QStringLiteral("4"));
        vView->hide();
        FFixture->zrMain().findChild<QAction *>(QStringLiteral("mmi_ShowMonitoring"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(zrOnScreen(vView), cSettle);
        QCOMPARE(zrCount(vView), QStringLiteral("4"));
        ZRTranslation::ZRLanguageFile vEnglish(QStringLiteral("English"));
        ZRTranslation::zrTranslateForm(vView, vEnglish);
        QCOMPARE(zrCount(vView), QStringLiteral("4"));
        QCOMPARE(vView->findChild<QLabel *>(QStringLiteral("lbl_CallCountLabel"))->text(),
                 QStringLiteral("CALL COUNT"));
    }

    // Without a tray nothing brings a closed view back: it stays, and the main form comes up.
    void closingWithoutATrayLeavesTheWindows()
    {
        QWidget *vView = zrOpenMonitoring();
        vView->close();
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(zrOnScreen(vView), cSettle);
        QTRY_VERIFY_WITH_TIMEOUT(zrOnScreen(&FFixture->zrMain()), cSettle);
        // MONITORING brings it to the front again.
        FFixture->zrMain().findChild<QPushButton *>(QStringLiteral("mmi_Monitoring"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(zrOnScreen(vView), cSettle);
    }

    void windowsOpenInsideTheScreen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("main form") << QString();
        QTest::newRow("device") << QStringLiteral("mmi_Device");
        QTest::newRow("statistics") << QStringLiteral("mmi_Statistics");
    }
    void windowsOpenInsideTheScreen()
    {
        QFETCH(QString, button);
        Tf_Main &vMain = FFixture->zrMain();
        vMain.findChild<QAction *>(QStringLiteral("mmi_Options"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(zrOnScreen(&vMain), cSettle);
        QWidget *vWindow = &vMain;
        if (!button.isEmpty()) {
            vMain.findChild<QPushButton *>(button)->click();
            vWindow = button == QLatin1String("mmi_Device") ? vMain.zrDeviceWindow() : vMain.zrStatisticsWindow();
        }
        QTRY_VERIFY_WITH_TIMEOUT(zrOnScreen(vWindow), cSettle);
        // The frame the window manager gave it lies inside the work area, title bar and all.
        QTRY_VERIFY2_WITH_TIMEOUT(zrInsideWorkArea(vWindow),
                                  qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                                 .arg(vWindow->frameGeometry().x())
                                                 .arg(vWindow->frameGeometry().y())
                                                 .arg(vWindow->frameGeometry().width())
                                                 .arg(vWindow->frameGeometry().height())
                                                 .arg(vWindow->screen()->availableGeometry().width())
                                                 .arg(vWindow->screen()->availableGeometry().height())),
                                  cSettle);
        QVERIFY(vWindow->frameGeometry().size() != vWindow->geometry().size()); // it has its frame
    }

private:
    void zrAddOpenCalls(int aCount)
    {
        ZRConnection &vConnection = FFixture->zrMain().zrCore().fdc_Common();
        const QString vNow = ZRTimeText::zrFromDateTime(ZRClock::zrNow().addSecs(-5));
        for (int i = 1; i <= aCount; ++i)
            zrInsertCall(vConnection, 900 + i, vNow,
                         {{"CAL_STATUS", "0"}, {"CAL_DISPLAY1", QStringLiteral("Room %1").arg(i)}});
    }
    QWidget *zrOpenMonitoring()
    {
        FFixture->zrMain().findChild<QPushButton *>(QStringLiteral("mmi_Monitoring"))->click();
        QWidget *vView = FFixture->zrMain().zrMonitoringView();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(vView && zrOnScreen(vView), cSettle); }();
        return vView;
    }

    QTemporaryDir FEngine;
    std::unique_ptr<ZRHeadlessNotifier> FNotifier;
    std::unique_ptr<ZRDesktopFixture> FFixture;
};

int main(int argc, char **argv)
{
    ZRTestDisplay vDisplay(ZRTestDisplay::zrSizeFromEnvironment());
    if (!vDisplay.zrIsUp())
        return vDisplay.zrFail();
    QApplication vApplication(argc, argv);
    tst_desktop_windows vTest;
    return QTest::qExec(&vTest, argc, argv);
}

#include "tst_desktop_windows.moc"
