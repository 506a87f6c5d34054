#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "fixtures/ZRTestStation.h"
#include "station/ZRExceptionReport.h"
#include "station/ZRReportingApplication.h"

#include <QTimer>
#include <QtTest>

#ifdef STATION_TEST_WIDGETS
#include <QApplication>
#include <QPushButton>
using ZRTestApplication = ZRReportingApplication<QApplication>;
#else
using ZRTestApplication = ZRReportingApplication<QCoreApplication>;
#endif

namespace {
// An event whose handling fails, as a handler that raises would.
const QEvent::Type cFailingEvent = QEvent::Type(QEvent::User + 1);

template <class TObject> class ZRFailing : public TObject
{
public:
    using TObject::TObject;
    QString FMessage = QStringLiteral("ZRException\rRecord Count: SELECT 1");

protected:
    bool event(QEvent *aEvent) override
    {
        if (aEvent->type() == cFailingEvent)
            throw ZRError(FMessage);
        return TObject::event(aEvent);
    }
};
} // namespace

class tst_station_report : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FNotifier = std::make_unique<ZRHeadlessNotifier>();
        ZRNotifier::zrSetInstance(FNotifier.get());
    }
    void cleanup() { ZRNotifier::zrSetInstance(nullptr); }

    void reportText_data()
    {
        QTest::addColumn<int>("aKind");
        QTest::addColumn<QString>("aText");
        QTest::newRow("windowed control")
            << int(ZRSenderKind::skWindowedControl)
            << QStringLiteral("Sender.ClassName: QPushButton\rSender.Name: btn_Save\rE.Message: broken");
        QTest::newRow("component") << int(ZRSenderKind::skComponent)
                                   << QStringLiteral("Sender.ClassName: QPushButton\rSender.Name: btn_Save\rE.Message: "
                                                     "broken");
        QTest::newRow("other") << int(ZRSenderKind::skOther)
                               << QStringLiteral("Sender.ClassName: QPushButton\rE.Message: broken");
    }
    void reportText()
    {
        QFETCH(int, aKind);
        QFETCH(QString, aText);
        QCOMPARE(zrExceptionReportText(ZRSenderKind(aKind), QStringLiteral("QPushButton"), QStringLiteral("btn_Save"),
                                       QStringLiteral("broken")),
                 aText);
    }

    // An error out of the watchdog's tick reaches the event loop through the timer.
    void watchdogPurgeFailureIsKeptUntilTheReceiverAnswers()
    {
        ZRFailing<QTimer> vTimer;
        vTimer.setObjectName(QStringLiteral("Timer_CheckComPortConnected"));
        vTimer.FMessage = QStringLiteral("PurgeComm function failed: Input/output error");
        QEvent vEvent(cFailingEvent);
        QCoreApplication::sendEvent(&vTimer, &vEvent);
        const QString vText = QStringLiteral("Sender.ClassName: QTimer\rSender.Name: Timer_CheckComPortConnected\r"
                                             "E.Message: PurgeComm function failed: Input/output error");
        QCOMPARE(FNotifier->zrShowingMessages(), QStringList{vText});
        zrWithdrawWatchdogError();
        QVERIFY(FNotifier->zrShowingMessages().isEmpty());
    }

    void otherWatchdogErrorsStay()
    {
        ZRFailing<QTimer> vTimer;
        vTimer.setObjectName(QStringLiteral("Timer_CheckComPortConnected"));
        QEvent vEvent(cFailingEvent);
        QCoreApplication::sendEvent(&vTimer, &vEvent);
        zrWithdrawWatchdogError();
        QCOMPARE(FNotifier->zrShowingMessages().size(), 1);
        QVERIFY(FNotifier->zrShowingMessages().first().endsWith(QStringLiteral("E.Message: ZRException\rRecord Count: "
                                                                               "SELECT 1")));
    }

#ifdef STATION_TEST_WIDGETS
    void widgetErrorNamesTheControlAndTheLoopGoesOn()
    {
        ZRFailing<QPushButton> vButton;
        vButton.setObjectName(QStringLiteral("btn_RefreshLog"));
        QEvent vEvent(cFailingEvent);
        QCoreApplication::sendEvent(&vButton, &vEvent);
        QCOMPARE(FNotifier->zrShowingMessages(),
                 QStringList{QStringLiteral("Sender.ClassName: QPushButton\rSender.Name: btn_RefreshLog\r"
                                            "E.Message: ZRException\rRecord Count: SELECT 1")});
        // The loop still runs events after the report.
        bool vRan = false;
        QTimer::singleShot(0, &vButton, [&vRan] { vRan = true; });
        QTRY_VERIFY(vRan);
    }
#endif

private:
    // The reports also go to the log of a station folder of the test's own.
    ZRTestStation FStation;
    std::unique_ptr<ZRHeadlessNotifier> FNotifier;
};

int main(int argc, char *argv[])
{
    ZRTestApplication vApp(argc, argv);
    tst_station_report vTest;
    return QTest::qExec(&vTest, argc, argv);
}

#include "tst_station_report.moc"
