// The desktop station keeps receiving, storing and showing calls whatever is on screen, and every
// stop request stops it.
#include "../engine/ZRSimThread.h"
#include "ZRDesktopFixture.h"
#include "ZRTestBell.h"
#include "common/ZRNotifier.h"
#include "engine/calls/ZRCallView.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "platform/ZRQuitSignals.h"
#include "store/ZRConnection.h"
#include "ui/ZRWindowNotifier.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include <csignal>

namespace {
constexpr int cWait = 30000;
constexpr int cBells = 20;

QString zrChip(int aIndex)
{
    return QStringLiteral("1B%1").arg(aIndex, 4, 10, QLatin1Char('0'));
}

// One call key per chip, displayed as "Bed <n>".
void zrRegisterBells(ZRConnection &aConnection)
{
    for (int i = 0; i < cBells; ++i) {
        ZRTestBellRow vRow;
        vRow.BEL_CHIP = zrChip(i);
        vRow.BEL_RECEIVE = QStringLiteral("O");
        vRow.BEL_PC_DISPLAY1 = QStringLiteral("Bed %1").arg(i);
        zrInsertTestBell(aConnection, vRow, ZRTestBellWrite::Plain);
    }
}

qint64 zrCallCount(ZRConnection &aConnection)
{
    return aConnection.zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST")).Rows.first().value(0).toLongLong();
}

QStringList zrVisibleBoxes()
{
    QStringList vTexts;
    for (QWidget *vWidget : QApplication::topLevelWidgets())
        if (auto *vBox = qobject_cast<QMessageBox *>(vWidget); vBox && vBox->isVisible())
            vTexts << vBox->property("zrText").toString();
    return vTexts;
}
} // namespace

class tst_desktop_neverblind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        zrUseEngineFolder(FEngine);
        zrQuitOnSignals();
    }

    void callsArriveWithAMessageOnScreen()
    {
        // A fixed path: the line comes back under it after the unplug.
        QTemporaryDir vLine;
        ZRSimThread vSim(vLine.filePath(QStringLiteral("receiver")));
        ZRDesktopFixture vFixture(QString(), 0, QString(), vSim.zrPath());
        ZRWindowNotifier vWindows;
        vWindows.zrInstall();
        Tf_Main &vMain = vFixture.zrMain();
        QVERIFY(vMain.zrStart(nullptr));
        zrRegisterBells(vMain.zrCore().fdc_Common());
        vMain.mmi_MonitoringClick();
        ZRReceiverLink *vLink = vMain.zrCore().zrReceiverLink();
        QVERIFY(vLink);
        QTRY_COMPARE_WITH_TIMEOUT(vLink->zrStatusText(), QStringLiteral("<b>%1</>").arg(vSim.zrPath()), cWait);

        // An error of the view's update, as a missing picture raises it, stays up throughout.
        const QString vError = QStringLiteral("Cannot open file image/call.gif");
        ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Error"), vError);
        QCOMPARE(zrVisibleBoxes(), QStringList{vError});
        auto *vClock = vMain.zrMonitoringView()->findChild<QLabel *>(QStringLiteral("lbl_Clock"));
        QVERIFY(vClock);

        for (int i = 0; i < cBells / 2; ++i)
            vSim.zrCommand(QStringLiteral("press %1 14").arg(zrChip(i)));
        QTRY_COMPARE_WITH_TIMEOUT(zrCallCount(vMain.zrCore().fdc_Common()), qint64(cBells / 2), cWait);

        // The line goes and comes back under the same path while the box is up.
        vSim.zrCommand(QStringLiteral("unplug"));
        QTRY_VERIFY_WITH_TIMEOUT(zrVisibleBoxes().contains(ZRReceiverLink::zrFailedMessage), cWait);
        QCOMPARE(vLink->zrStatusText(), ZRReceiverLink::zrLostStatus);
        vSim.zrCommand(QStringLiteral("plug"));
        QTRY_COMPARE_WITH_TIMEOUT(vLink->zrStatusText(), QStringLiteral("<b>%1</>").arg(vSim.zrPath()), cWait);
        QTRY_VERIFY_WITH_TIMEOUT(!zrVisibleBoxes().contains(ZRReceiverLink::zrFailedMessage), cWait);

        for (int i = cBells / 2; i < cBells; ++i)
            vSim.zrCommand(QStringLiteral("press %1 14").arg(zrChip(i)));
        QTRY_COMPARE_WITH_TIMEOUT(zrCallCount(vMain.zrCore().fdc_Common()), qint64(cBells), cWait);
        auto *vView = dynamic_cast<ZRCallView *>(vMain.zrMonitoringView());
        QVERIFY(vView);
        QTRY_COMPARE_WITH_TIMEOUT(vView->zrCallsOnScreen().zrCount(), cBells, cWait);

        // The clock goes on, and the error is still there for the person to read.
        const QString vShownTime = vClock->text();
        QTRY_VERIFY_WITH_TIMEOUT(vClock->text() != vShownTime, cWait);
        QCOMPARE(zrVisibleBoxes(), QStringList{vError});
    }

    void stopRequestWithEveryFormOpenStops()
    {
        ZRDesktopFixture vFixture;
        ZRHeadlessNotifier vNotifier;
        ZRNotifier::zrSetInstance(&vNotifier);
        {
            Tf_Main &vMain = vFixture.zrMain();
            QVERIFY(vMain.zrStart(nullptr));
            vMain.mmi_MonitoringClick();
            vMain.mmi_DeviceClick();
            vMain.mmi_ConfigClick();
            vMain.mmi_StatisticsClick();
            vMain.mmi_OptionsClick();
            QVERIFY(vMain.isVisible());
            // The About box runs a loop of its own; the signal comes while it is up.
            QTimer::singleShot(0, &vMain, [&vMain] {
                QTimer::singleShot(0, [] { ::raise(SIGTERM); });
                vMain.mmi_AboutClick();
            });
            // Only a failure reaches this guard.
            QTimer::singleShot(2 * cWait, [] { QCoreApplication::exit(2); });
            QCOMPARE(QApplication::exec(), 0);
        }
        vFixture.zrStop();
        const QString vLog = vFixture.zrStation().zrReadText(QStringLiteral("data/LOG.txt"));
        QVERIFY2(vLog.contains(QStringLiteral("Backup written")), qPrintable(vLog));
        ZRNotifier::zrSetInstance(nullptr);
    }

private:
    QTemporaryDir FEngine;
};

QTEST_MAIN(tst_desktop_neverblind)
#include "tst_desktop_neverblind.moc"
