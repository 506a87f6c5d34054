#include "ZRSimThread.h"
#include "ZRTestLearningTarget.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "engine/receiver/ZRLinkStatusLog.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "fixtures/ZRTestStation.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <pty.h>
#include <unistd.h>

namespace {

constexpr int cWait = 10000;

// A port that opens but never answers.
class ZRSilentPty
{
public:
    ZRSilentPty()
    {
        char vName[256] = {};
        if (::openpty(&FMaster, &FSlave, vName, nullptr, nullptr) == 0)
            FPath = QString::fromLocal8Bit(vName);
    }
    ~ZRSilentPty()
    {
        ::close(FMaster);
        ::close(FSlave);
    }
    ZRSilentPty(const ZRSilentPty &) = delete;
    ZRSilentPty &operator=(const ZRSilentPty &) = delete;
    QString zrPath() const { return FPath; }

private:
    int FMaster = -1;
    int FSlave = -1;
    QString FPath;
};

// The system's serial devices, as a test lays them out.
class ZRTestPorts : public ZRComPortDirectory
{
public:
    explicit ZRTestPorts(QStringList aPorts)
        : FPorts(std::move(aPorts))
    {
    }
    QStringList zrSystemPorts() const override { return FPorts; }
    QString zrPortForNumber(int aNumber) const override { return FPorts.value(aNumber - 1); }

private:
    QStringList FPorts;
};

class ZRTestBellSink : public ZRBellSink
{
public:
    void oroutine_DoBell(const ZRBellPress &aPress) override
    {
        if (aPress.BellChip == QLatin1String("DEAD00"))
            throw ZRError(QStringLiteral("Duplicate Bell?!"));
        Presses.append(aPress);
    }
    QList<ZRBellPress> Presses;
};

} // namespace

class tst_ReceiverLink : public QObject
{
    Q_OBJECT

    // Fresh for every test function.
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRHeadlessNotifier> FNotifier;
    QString FMode;
    int FNumber = 0;
    QString FName;

    ZRReceiverSettings zrSettings()
    {
        return {[this] { return FMode; }, [this] { return FNumber; }, [this] { return FName; }};
    }

    std::unique_ptr<ZRReceiverLink> zrLink(const QStringList &aSystemPorts = {})
    {
        auto vLink = std::make_unique<ZRReceiverLink>(zrSettings());
        vLink->zrSetPortDirectory(std::make_shared<ZRTestPorts>(aSystemPorts));
        // Answers come at once; the long wait only counts on a loaded machine.
        vLink->zrSetAnswerWaitMSecs(2000);
        return vLink;
    }

    // A link on FName with aSink taking its presses, its port open.
    std::unique_ptr<ZRReceiverLink> zrOpenedLink(ZRTestBellSink &aSink)
    {
        auto vLink = zrLink();
        vLink->zrSetBellSink(&aSink);
        vLink->OpenReceiverPort();
        return vLink;
    }

    QString zrComLog() const { return FStation->zrReadText(QStringLiteral("data/LOG_COMPORT.txt")); }
    bool zrFailedShowing() const { return FNotifier->zrShowingMessages().contains(ZRReceiverLink::zrFailedMessage); }
    QString zrAlive(const ZRReceiverLink &aLink) const
    {
        return QStringLiteral("<b>") + aLink.zrPortName() + QStringLiteral("</>");
    }

    // A tick, then the receiver's answer to its poll.
    void zrTickAnswered(ZRReceiverLink &aLink)
    {
        aLink.routine_CheckComPortConnected();
        QTRY_VERIFY_WITH_TIMEOUT(aLink.zrFrames().zrHeartbeatSeen(), cWait);
    }

private slots:
    void init()
    {
        FStation = std::make_unique<ZRTestStation>();
        FNotifier = std::make_unique<ZRHeadlessNotifier>();
        ZRNotifier::zrSetInstance(FNotifier.get());
        FMode = QStringLiteral("1");
        FNumber = 0;
        FName.clear();
    }
    void cleanup()
    {
        ZRNotifier::zrSetInstance(nullptr);
        FNotifier.reset();
        FStation.reset();
    }

    void openNamedPortAndProveIt()
    {
        ZRSimThread vSim(FStation->zrFile(QStringLiteral("receiver")));
        FName = vSim.zrPath();
        auto vLink = zrLink();
        QSignalSpy vStatus(vLink.get(), &ZRReceiverLink::zrStatusChanged);
        QSignalSpy vAnswered(vLink.get(), &ZRReceiverLink::zrReceiverAnswered);
        vLink->OpenReceiverPort();
        QVERIFY(vLink->zrIsConnected());
        QCOMPARE(vLink->zrPortName(), FName);
        QVERIFY(zrComLog().contains(QStringLiteral("ComPortAfterOpen: ") + FName));
        QCOMPARE(vSim.zrPollsAnswered(), 1);

        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), QStringLiteral("<b>") + FName + QStringLiteral("</>"));
        QCOMPARE(vStatus.size(), 1);
        QCOMPARE(vAnswered.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(vSim.zrPollsAnswered(), 2, cWait);
        QVERIFY(!zrFailedShowing());
    }

    void pressesReachTheCallEngine()
    {
        ZRSimThread vSim;
        FName = vSim.zrPath();
        auto vLink = zrLink();
        ZRTestBellSink vSink;
        vLink->zrSetBellSink(&vSink);
        QSignalSpy vErrors(vLink.get(), &ZRReceiverLink::zrErrorRaised);
        vLink->OpenReceiverPort();
        QVERIFY(vLink->zrIsConnected());

        vSim.zrCommand(QStringLiteral("press 1a2b3c 14 lowbattery"));
        vSim.zrCommand(QStringLiteral("garbage 200"));
        vSim.zrCommand(QStringLiteral("press DEAD00 14"));
        // A frame split over two writes.
        const QByteArray vFrame =
            ZRReceiverSimulator::zrEventFrame(QStringLiteral("ABCDEF"), QStringLiteral("D8"), true, false);
        vSim.zrSend(vFrame.left(5));
        QTRY_VERIFY_WITH_TIMEOUT(vLink->zrFrames().zrReceiveBuffer().endsWith(vFrame.left(5)), cWait);
        vSim.zrSend(vFrame.mid(5));
        QTRY_COMPARE_WITH_TIMEOUT(vSink.Presses.size(), 2, cWait);

        QCOMPARE(vSink.Presses.at(0).BellChip, QStringLiteral("1A2B3C"));
        QCOMPARE(vSink.Presses.at(0).BellKey16, QStringLiteral("14"));
        QCOMPARE(vSink.Presses.at(0).RawKey16, QStringLiteral("16"));
        QCOMPARE(vSink.Presses.at(0).LowBattery, QStringLiteral("1"));
        QCOMPARE(vSink.Presses.at(0).NoPower, QStringLiteral("0"));
        QCOMPARE(vSink.Presses.at(1).BellChip, QStringLiteral("ABCDEF"));
        QCOMPARE(vSink.Presses.at(1).BellKey16, QStringLiteral("D8"));
        QCOMPARE(vSink.Presses.at(1).NoPower, QStringLiteral("1"));

        // The call engine's error is reported; the frames after it still came through.
        QCOMPARE(vErrors.size(), 1);
        QCOMPARE(vErrors.first().at(0).toString(), QStringLiteral("ComPort"));
        QCOMPARE(vErrors.first().at(1).toString(), QStringLiteral("Duplicate Bell?!"));
        QVERIFY(zrComLog().contains(QStringLiteral("FrameDropped: <02>140DEAD00<03> Duplicate Bell?!")));
    }

    void floodOfGarbageOverThePort()
    {
        ZRSimThread vSim;
        FName = vSim.zrPath();
        ZRTestBellSink vSink;
        auto vLink = zrOpenedLink(vSink);
        QVERIFY(vLink->zrIsConnected());
        // Noise, then STX after STX with no ETX: nothing can make a frame of either.
        vSim.zrCommandLater(QStringLiteral("garbage 100000"));
        vSim.zrCommandLater(QStringLiteral("raw ") + QString(QStringLiteral("02")).repeated(20000));
        vSim.zrCommandLater(QStringLiteral("press 1A2B3C 14"));
        QTRY_COMPARE_WITH_TIMEOUT(vSink.Presses.size(), 1, cWait);
        // Thrown away, not kept (a read of exactly "|" would count as an answer instead).
        QVERIFY(vLink->zrFrames().zrDiscardedBytes() >= 119990);
        QVERIFY(vLink->zrFrames().zrReceiveBuffer().isEmpty());
    }

    void learningFramesBecomeBellRows()
    {
        ZRSimThread vSim;
        FName = vSim.zrPath();
        vSim.zrCommand(QStringLiteral("bell 1A2B3C 14 R101"));
        vSim.zrCommand(QStringLiteral("bell 1A2B3C 24 R101"));
        auto vLink = zrLink();
        ZRTestTarget vTarget;
        vLink->zrSetLearningTarget(&vTarget);
        vLink->OpenReceiverPort();
        zrTickAnswered(*vLink);

        // With the polls unanswered, only a frame can bring the heartbeat: the one without a
        // bell does, and adds no row.
        vSim.zrCommand(QStringLiteral("silent"));
        vLink->routine_CheckComPortConnected();
        QVERIFY(!vLink->zrFrames().zrHeartbeatSeen());
        vSim.zrSend(ZRReceiverSimulator::zrEmptyLearningFrame());
        QTRY_VERIFY_WITH_TIMEOUT(vLink->zrFrames().zrHeartbeatSeen(), cWait);
        QVERIFY(vTarget.Bells.isEmpty());

        vSim.zrCommand(QStringLiteral("answer"));
        QVERIFY(vLink->zrWrite(ZRReceiverSimulator::zrLearningRequest()));
        QTRY_COMPARE_WITH_TIMEOUT(vTarget.Bells.size(), 2, cWait);
        QCOMPARE(vTarget.Bells.at(0).BEL_KEY16, QStringLiteral("14"));
        QCOMPARE(vTarget.Bells.at(0).BEL_MAIN_DISPLAY, QStringLiteral("R101"));
        QCOMPARE(vTarget.Bells.at(1).BEL_TYPESTR, QStringLiteral("PairCancel"));

        // Learning the same bells again adds nothing.
        vLink->zrWrite(ZRReceiverSimulator::zrLearningRequest());
        QTest::qWait(300);
        QCOMPARE(vTarget.Bells.size(), 2);
    }

    void learningFrameWithoutDeviceScreen()
    {
        ZRSimThread vSim;
        FName = vSim.zrPath();
        vSim.zrCommand(QStringLiteral("bell 1A2B3C 14"));
        auto vLink = zrLink();
        ZRTestBellSink vSink;
        vLink->zrSetBellSink(&vSink);
        QSignalSpy vErrors(vLink.get(), &ZRReceiverLink::zrErrorRaised);
        vLink->OpenReceiverPort();
        vSim.zrCommand(QStringLiteral("learn"));
        vSim.zrCommand(QStringLiteral("press 1A2B3C 14"));
        QTRY_COMPARE_WITH_TIMEOUT(vSink.Presses.size(), 1, cWait);
        QCOMPARE(vErrors.size(), 2); // the bell's frame and the closing one
        QCOMPARE(vErrors.first().at(1).toString(), QStringLiteral("not Assigned(f_Bell) or not f_Bell.Visible?!?!"));
    }

    void searchKeepsTheAnsweringPort()
    {
        ZRSilentPty vFirst;
        ZRSilentPty vSecond;
        ZRSimThread vSim;
        ZRSilentPty vLast;
        auto vLink = zrLink(
            {QStringLiteral("/nonexistent/ttyS0"), vFirst.zrPath(), vSecond.zrPath(), vSim.zrPath(), vLast.zrPath()});
        vLink->zrSetAnswerWaitMSecs(1000);
        vLink->OpenReceiverPort();
        QVERIFY(vLink->zrIsConnected());
        QCOMPARE(vLink->zrPortName(), vSim.zrPath());
        const QString vLog = zrComLog();
        for (const QString &vSilent : {vFirst.zrPath(), vSecond.zrPath()}) {
            QVERIFY(vLog.contains(QStringLiteral("ComPortAfterOpen: ") + vSilent));
            QVERIFY(vLog.contains(QStringLiteral("ComPortBeforeClose: ") + vSilent));
        }
        QVERIFY(!vLog.contains(vLast.zrPath()));
        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), zrAlive(*vLink));
    }

    void portNumberAndName_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("nameWins");
        QTest::newRow("number 2") << 2 << false;
        QTest::newRow("name over number 1") << 1 << true;
        QTest::newRow("unknown number, search") << 9 << false;
    }
    void portNumberAndName()
    {
        QFETCH(int, number);
        QFETCH(bool, nameWins);
        ZRSilentPty vSilent;
        ZRSimThread vSim;
        FNumber = number;
        FName = nameWins ? vSim.zrPath() : QString();
        auto vLink = zrLink({vSilent.zrPath(), vSim.zrPath()});
        vLink->zrSetAnswerWaitMSecs(1000);
        vLink->OpenReceiverPort();
        QCOMPARE(vLink->zrPortName(), vSim.zrPath());
        QCOMPARE(zrComLog().contains(vSilent.zrPath()), number == 9);
    }

    void namedDeviceThatIsGoneIsWaitedFor()
    {
        // Whatever else answers on the machine is never polled while a device is named.
        ZRSimThread vOther;
        FName = FStation->zrFile(QStringLiteral("ttyUSB-gone"));
        auto vLink = zrLink({vOther.zrPath()});
        vLink->OpenReceiverPort();
        QVERIFY(!vLink->zrIsConnected());
        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), ZRReceiverLink::zrLostStatus);
        vLink->routine_CheckComPortConnected();
        QVERIFY(!zrComLog().contains(vOther.zrPath()));

        // The named device comes back under its path.
        ZRSimThread vBack(FName);
        for (int i = 0; i < 3 && !vLink->zrIsConnected(); ++i)
            vLink->routine_CheckComPortConnected();
        QVERIFY(vLink->zrIsConnected());
        QCOMPARE(vLink->zrPortName(), FName);
    }

    void fixedSilentPortStaysUntilTheWatchdogJudgesIt()
    {
        ZRSilentPty vSilent;
        FNumber = 1;
        auto vLink = zrLink({vSilent.zrPath()});
        vLink->zrSetAnswerWaitMSecs(100);
        vLink->OpenReceiverPort();
        QVERIFY(vLink->zrIsConnected());
        // The after-open heartbeat keeps the port one tick, but proves nothing.
        vLink->routine_CheckComPortConnected();
        QVERIFY(vLink->zrIsConnected());
        QCOMPARE(vLink->zrStatusText(), QString());
        vLink->routine_CheckComPortConnected();
        QVERIFY(!vLink->zrIsConnected());
        QCOMPARE(vLink->zrStatusText(), ZRReceiverLink::zrLostStatus);
        QVERIFY(zrFailedShowing());
    }

    void silentReceiverAndBack()
    {
        ZRSimThread vSim;
        FName = vSim.zrPath();
        auto vLink = zrLink();
        QSignalSpy vStatus(vLink.get(), &ZRReceiverLink::zrStatusChanged);
        vLink->OpenReceiverPort();
        zrTickAnswered(*vLink);
        QCOMPARE(vLink->zrStatusText(), zrAlive(*vLink));

        vSim.zrCommand(QStringLiteral("silent"));
        vLink->routine_CheckComPortConnected(); // passes on the answer to the last poll
        QVERIFY(!zrFailedShowing());
        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), ZRReceiverLink::zrLostStatus);
        QVERIFY(zrFailedShowing());
        QVERIFY(!vLink->zrIsConnected());

        vLink->routine_CheckComPortConnected(); // reopens, unanswered
        QVERIFY(vLink->zrIsConnected());
        vLink->routine_CheckComPortConnected(); // after-open grace: nothing claimed
        QCOMPARE(vLink->zrStatusText(), ZRReceiverLink::zrLostStatus);
        QVERIFY(zrFailedShowing());

        // Back: the poll of the grace tick went unanswered, so one more loss, then a fresh open.
        vSim.zrCommand(QStringLiteral("answer"));
        vLink->routine_CheckComPortConnected();
        QVERIFY(!vLink->zrIsConnected());
        vLink->routine_CheckComPortConnected();
        QVERIFY(vLink->zrIsConnected());
        QVERIFY(zrFailedShowing());
        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), zrAlive(*vLink));
        QVERIFY(!zrFailedShowing());
        // Shown once while the link was down, however many ticks found it down.
        QCOMPARE(FStation->zrReadText(QStringLiteral("data/LOG.txt")).count(QStringLiteral("Connect ComPort Failed")),
                 2);
    }

    void hungUpLineClosesAtOnce()
    {
        ZRSimThread vSim(FStation->zrFile(QStringLiteral("receiver")));
        FName = vSim.zrPath();
        auto vLink = zrLink();
        vLink->OpenReceiverPort();
        QVERIFY(vLink->zrIsConnected());

        vSim.zrCommand(QStringLiteral("unplug"));
        QTRY_VERIFY_WITH_TIMEOUT(!vLink->zrIsConnected(), cWait);
        QTest::qWait(100);
        const QString vLog = zrComLog();
        QVERIFY2(vLog.count(QStringLiteral("ComPortError: ")) < 5, qPrintable(vLog));
        QVERIFY(vLog.contains(QStringLiteral("ComPortBeforeClose: ") + FName));

        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), ZRReceiverLink::zrLostStatus);
        QVERIFY(zrFailedShowing());
        vSim.zrCommand(QStringLiteral("plug"));
        vLink->routine_CheckComPortConnected(); // reopens and is answered
        QVERIFY(vLink->zrIsConnected());
        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), zrAlive(*vLink));
        QVERIFY(!zrFailedShowing());
    }

    void pressesWaitingAtReopenAreRecorded()
    {
        ZRSimThread vSim(FStation->zrFile(QStringLiteral("receiver")));
        FName = vSim.zrPath();
        ZRTestBellSink vSink;
        auto vLink = zrOpenedLink(vSink);
        QVERIFY(vLink->zrIsConnected());
        vSim.zrCommand(QStringLiteral("unplug"));
        QTRY_VERIFY_WITH_TIMEOUT(!vLink->zrIsConnected(), cWait);
        QVERIFY(zrComLog().contains(QStringLiteral("ComPortError: ReadError: the device is gone (") + FName));
        QVERIFY(!zrComLog().contains(QStringLiteral("File exists")));

        // Pressed while the station had no port open: the receiver holds them on the line.
        vSim.zrCommand(QStringLiteral("plug"));
        constexpr int cPresses = 20;
        for (int i = 0; i < cPresses; ++i)
            vSim.zrCommand(QStringLiteral("press 1A2B%1 14").arg(i, 2, 10, QLatin1Char('0')));
        vLink->OpenReceiverPort();
        QVERIFY(vLink->zrIsConnected());
        QTRY_COMPARE_WITH_TIMEOUT(vSink.Presses.size(), cPresses, cWait);
        for (int i = 0; i < cPresses; ++i)
            QCOMPARE(vSink.Presses.at(i).BellChip, QStringLiteral("1A2B%1").arg(i, 2, 10, QLatin1Char('0')));
        // Confirmed by the answer behind them, and what was waiting is in the log.
        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), zrAlive(*vLink));
        QVERIFY(zrComLog().contains(QStringLiteral("ComPortReadAtOpen: ")));
    }

    void receiveModeKdv()
    {
        ZRSimThread vSim;
        FName = vSim.zrPath();
        auto vLink = zrLink();
        vLink->OpenReceiverPort();
        QVERIFY(vLink->zrIsConnected());
        FMode = QStringLiteral("2");
        vLink->routine_CheckComPortConnected();
        QVERIFY(!vLink->zrIsConnected());
        QCOMPARE(vLink->zrPortName(), QString());
        QCOMPARE(vLink->zrStatusText(), ZRReceiverLink::zrKdvStatus);
        QVERIFY(zrComLog().contains(QStringLiteral("ComPortBeforeClose: ") + FName));
        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrPortName(), QString());

        // Started in this mode, no port is ever opened.
        auto vOther = zrLink();
        vOther->zrWatchdog()->setInterval(20);
        QSignalSpy vStatus(vOther.get(), &ZRReceiverLink::zrStatusChanged);
        vOther->zrStart();
        QVERIFY(vStatus.wait(cWait));
        QCOMPARE(vOther->zrPortName(), QString());
        QCOMPARE(vSim.zrPollsAnswered(), 1);
    }

    void undefinedReceiveMode()
    {
        FMode = QStringLiteral("k");
        auto vLink = zrLink();
        try {
            vLink->routine_CheckComPortConnected();
            QFAIL("no error");
        } catch (const ZRException &vError) {
            QCOMPARE(vError.message(), QStringLiteral("ZRException\rUndefined ReceiveMode: k"));
        }
        QSignalSpy vErrors(vLink.get(), &ZRReceiverLink::zrErrorRaised);
        vLink->zrWatchdog()->setInterval(20);
        vLink->zrStart();
        QVERIFY(vErrors.wait(cWait));
        QCOMPARE(vErrors.first().at(0).toString(), QStringLiteral("Timer_CheckComPortConnected"));
        QCOMPARE(vErrors.first().at(1).toString(), QStringLiteral("ZRException\rUndefined ReceiveMode: k"));
    }

    void watchdogTimerAndHeadlessLog()
    {
        ZRSimThread vSim;
        FName = vSim.zrPath();
        auto vLink = zrLink();
        new ZRLinkStatusLog(vLink.get());
        QCOMPARE(vLink->zrWatchdog()->interval(), 3000);
        QCOMPARE(vLink->zrWatchdog()->objectName(), QStringLiteral("Timer_CheckComPortConnected"));
        vLink->zrWatchdog()->setInterval(100);
        vLink->zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vLink->zrStatusText(), zrAlive(*vLink), cWait);
        vSim.zrCommand(QStringLiteral("silent"));
        QTRY_VERIFY_WITH_TIMEOUT(zrFailedShowing(), cWait);
        vSim.zrCommand(QStringLiteral("answer"));
        QTRY_VERIFY_WITH_TIMEOUT(!zrFailedShowing(), cWait);
        vLink->zrStop();
        QVERIFY(!vLink->zrIsConnected());

        const QString vLog = FStation->zrReadText(QStringLiteral("data/LOG.txt"));
        QCOMPARE(vLog.count(QStringLiteral("ReceiverStatus: <b>") + FName + QStringLiteral("</>")), 2);
        QCOMPARE(vLog.count(QStringLiteral("ReceiverStatus: <b>COMX</b>")), 1);
        QVERIFY(vLog.contains(QStringLiteral("Message withdrawn: Connect ComPort Failed")));
    }

    void talksToTheSimulatorProgram()
    {
        const QString vLinkPath = FStation->zrFile(QStringLiteral("bellsim-link"));
        QProcess vSim;
        vSim.setProcessChannelMode(QProcess::MergedChannels);
        vSim.start(QStringLiteral(BELLSIM_PATH),
                   {QStringLiteral("--link"), vLinkPath, QStringLiteral("--bell"), QStringLiteral("1A2B3C:14:R101")});
        QVERIFY(vSim.waitForStarted(cWait));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(vLinkPath), cWait);
        FName = vLinkPath;
        auto vLink = zrLink();
        ZRTestBellSink vSink;
        ZRTestTarget vTarget;
        vLink->zrSetBellSink(&vSink);
        vLink->zrSetLearningTarget(&vTarget);
        vLink->OpenReceiverPort();
        vLink->routine_CheckComPortConnected();
        QCOMPARE(vLink->zrStatusText(), QStringLiteral("<b>") + vLinkPath + QStringLiteral("</>"));

        vSim.write("press 1A2B3C 14 nopower\n");
        QTRY_COMPARE_WITH_TIMEOUT(vSink.Presses.size(), 1, cWait);
        QCOMPARE(vSink.Presses.first().NoPower, QStringLiteral("1"));
        vLink->zrWrite(ZRReceiverSimulator::zrLearningRequest());
        QTRY_COMPARE_WITH_TIMEOUT(vTarget.Bells.size(), 1, cWait);
        QCOMPARE(vTarget.Bells.first().BEL_PC_DISPLAY1, QStringLiteral("R101"));

        vSim.write("quit\n");
        QVERIFY(vSim.waitForFinished(cWait));
        QCOMPARE(vSim.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(vLinkPath));
    }

    void simulatorScriptAndDemo()
    {
        const QString vScript = FStation->zrFile(QStringLiteral("presses.txt"));
        FStation->zrWriteText(QStringLiteral("presses.txt"), QStringLiteral("# two presses, a pause, then random ones\n"
                                                                            "bell 00000A 28\n"
                                                                            "press 00000A 28\n"
                                                                            "wait 50\n"
                                                                            "press 00000A 28 nopower lowbattery\n"
                                                                            "demo 100\n"));
        const QString vLinkPath = FStation->zrFile(QStringLiteral("bellsim-link"));
        QProcess vSim;
        vSim.start(QStringLiteral(BELLSIM_PATH), {QStringLiteral("--link"), vLinkPath});
        QVERIFY(vSim.waitForStarted(cWait));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(vLinkPath), cWait);
        FName = vLinkPath;
        auto vLink = zrLink();
        ZRTestBellSink vSink;
        vLink->zrSetBellSink(&vSink);
        vLink->OpenReceiverPort();
        QVERIFY(vLink->zrIsConnected());

        QByteArray vOutput;
        vSim.write("bogus\n");
        QTRY_VERIFY_WITH_TIMEOUT((vOutput += vSim.readAllStandardOutput()).contains("unknown command"), cWait);
        // The script runs from standard input too; the demo keeps pressing the one bell.
        vSim.write(FStation->zrReadText(QStringLiteral("presses.txt")).toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(vSink.Presses.size() >= 5, cWait);
        QCOMPARE(vSink.Presses.at(1).RawKey16, QStringLiteral("2B"));
        for (const ZRBellPress &vPress : std::as_const(vSink.Presses))
            QCOMPARE(vPress.BellKey16, QStringLiteral("28"));
        vSim.terminate();
        QVERIFY(vSim.waitForFinished(cWait));
        QVERIFY(!QFileInfo::exists(vLinkPath));

        // The same script given with --script.
        QProcess vScripted;
        vScripted.start(QStringLiteral(BELLSIM_PATH),
                        {QStringLiteral("--link"), vLinkPath, QStringLiteral("--script"), vScript});
        QVERIFY(vScripted.waitForStarted(cWait));
        QByteArray vScriptOutput;
        QTRY_VERIFY_WITH_TIMEOUT((vScriptOutput += vScripted.readAllStandardOutput()).contains("demo: 100"), cWait);
        vScripted.write("quit\n");
        QVERIFY(vScripted.waitForFinished(cWait));
    }
};

QTEST_GUILESS_MAIN(tst_ReceiverLink)
#include "tst_engine_receiverlink.moc"
