#include "ZRPagerSim.h"
#include "common/ZRException.h"
#include "paging/ZRPagingPort.h"

#include <QSignalSpy>
#include <QTest>

using namespace ZRPagingFrame;

namespace {
ZRPagingSettings zrSettings(const QString &aPort, bool aControl)
{
    ZRPagingSettings vSettings;
    vSettings.FPortName = aPort;
    vSettings.FControlStation = aControl;
    return vSettings;
}

// Short time-outs keep the test quick; every check waits for the state, not for the time.
const ZRPagingTimes Times{200, 50, 1000};

QByteArray zrAddressOf(const ZRBlock &aBlock)
{
    return aBlock.FRecords.front().FData;
}
} // namespace

class TstPagingPort : public QObject
{
    Q_OBJECT

private slots:
    void bothRolesDeliverInOrder_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("station polls") << true;
        QTest::newRow("paging system polls") << false;
    }
    void bothRolesDeliverInOrder()
    {
        QFETCH(bool, control);
        ZRPagerSim vSim(!control);
        QVERIFY(!vSim.zrPath().isEmpty());
        ZRPagingPort vPort(zrSettings(vSim.zrPath(), control), Times);
        QSignalSpy vDelivered(&vPort.zrLink(), &ZRPagingLink::zrDelivered);
        vPort.zrOpen();
        QVERIFY(vPort.zrIsOpen());
        QTRY_VERIFY(vPort.zrLink().zrUp());
        for (int i = 1; i <= 3; ++i)
            vPort.zrLink().zrEnqueue(i, zrCallBlock(QString::number(100 + i), "Room", i, 40, false));
        QTRY_COMPARE(vDelivered.count(), 3);
        QCOMPARE(vSim.FSim.FAccepted.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(zrAddressOf(vSim.FSim.FAccepted.at(i)), QByteArray::number(101 + i));
            QCOMPARE(vDelivered.at(i).front().toLongLong(), i + 1);
        }
    }

    void nakThenAckOnTheLine()
    {
        ZRPagerSim vSim(false);
        vSim.FSim.FNakNext = 1;
        ZRPagingPort vPort(zrSettings(vSim.zrPath(), true), Times);
        QSignalSpy vDelivered(&vPort.zrLink(), &ZRPagingLink::zrDelivered);
        vPort.zrOpen();
        vPort.zrLink().zrEnqueue(1, zrCallBlock("101", "Room", 1, 40, false));
        QTRY_COMPARE(vDelivered.count(), 1);
        QCOMPARE(vSim.FSim.FBlocksSeen, 2);
        QCOMPARE(vSim.FSim.FAccepted.size(), 1);
    }

    // An answer lost to noise: the block goes out again and counts as sent only on the ACK
    // that arrives; the paging system has it twice, as the line allows no better.
    void corruptedAnswerIsNotAnAck()
    {
        ZRPagerSim vSim(false);
        ZRPagingPort vPort(zrSettings(vSim.zrPath(), true), Times);
        QSignalSpy vDelivered(&vPort.zrLink(), &ZRPagingLink::zrDelivered);
        vPort.zrOpen();
        QTRY_VERIFY(vPort.zrLink().zrUp());
        QCOMPARE(vSim.FSim.zrCommand("corrupt"), QStringLiteral("the next block's answer is corrupted"));
        vPort.zrLink().zrEnqueue(1, zrCallBlock("101", "Room", 1, 40, false));
        QTRY_COMPARE_WITH_TIMEOUT(vDelivered.count(), 1, 10000);
        QCOMPARE(vSim.FSim.FBlocksSeen, 2);
        QCOMPARE(vSim.FSim.FAccepted.size(), 2);
    }

    void simulatorCommands()
    {
        ZRPagerSim vSim(false);
        QCOMPARE(vSim.FSim.zrCommand("nak 2"), QStringLiteral("the next 2 block(s) get NAK"));
        QCOMPARE(vSim.FSim.FNakNext, 2);
        QCOMPARE(vSim.FSim.zrCommand("silent"), QStringLiteral("silent"));
        QVERIFY(vSim.FSim.FSilent);
        QCOMPARE(vSim.FSim.zrCommand("answer"), QStringLiteral("answering"));
        QCOMPARE(vSim.FSim.zrCommand("vanish"), QStringLiteral("line hung up"));
        QVERIFY(!vSim.FLine.zrIsPlugged());
        QVERIFY(vSim.FSim.zrCommand("back").startsWith(QStringLiteral("line back on ")));
        QVERIFY(vSim.FLine.zrIsPlugged());
        QVERIFY_THROWS_EXCEPTION(ZRError, vSim.FSim.zrCommand("nak x"));
        QVERIFY_THROWS_EXCEPTION(ZRError, vSim.FSim.zrCommand("jump"));
    }

    void silentSystemThenBackLosesNothing_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("station polls") << true;
        QTest::newRow("paging system polls") << false;
    }
    void silentSystemThenBackLosesNothing()
    {
        QFETCH(bool, control);
        ZRPagerSim vSim(!control);
        ZRPagingPort vPort(zrSettings(vSim.zrPath(), control), Times);
        QSignalSpy vDelivered(&vPort.zrLink(), &ZRPagingLink::zrDelivered);
        vPort.zrOpen();
        QTRY_VERIFY(vPort.zrLink().zrUp());
        vSim.FSim.FSilent = true;
        for (int i = 1; i <= 3; ++i)
            vPort.zrLink().zrEnqueue(i, zrCallBlock(QString::number(100 + i), "Room", 1, 40, false));
        QTRY_VERIFY_WITH_TIMEOUT(!vPort.zrLink().zrUp(), 10000);
        QVERIFY(vDelivered.isEmpty());
        // A page of a call completed during the outage is taken back before it is sent.
        QVERIFY(vPort.zrLink().zrWithdraw(2));
        vSim.FSim.FSilent = false;
        QTRY_COMPARE_WITH_TIMEOUT(vDelivered.count(), 2, 10000);
        QList<QByteArray> vAddresses;
        for (const ZRBlock &vBlock : vSim.FSim.FAccepted)
            vAddresses.append(zrAddressOf(vBlock));
        // Nothing was on the line when it went silent: each page arrives once, in order, and
        // the withdrawn one never.
        QCOMPARE(vAddresses, (QList<QByteArray>{"101", "103"}));
        QCOMPARE(vDelivered.at(0).front().toLongLong(), 1);
        QCOMPARE(vDelivered.at(1).front().toLongLong(), 3);
    }

    void vanishedDeviceIsReopened()
    {
        auto vSim = std::make_unique<ZRPagerSim>(false);
        const QString vPath = vSim->zrPath();
        ZRPagingPort vPort(zrSettings(vPath, true), Times);
        QSignalSpy vProblems(&vPort, &ZRPagingPort::zrPortProblem);
        vPort.zrOpen();
        QTRY_VERIFY(vPort.zrLink().zrUp());
        vSim.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!vPort.zrIsOpen(), 10000);
        QVERIFY(!vPort.zrLink().zrUp());
        QVERIFY(vProblems.front().front().toString().contains("lost"));
    }

    void missingPortIsTriedAgain()
    {
        ZRPagingPort vPort(zrSettings("/dev/no-such-paging-port", true), Times);
        QSignalSpy vProblems(&vPort, &ZRPagingPort::zrPortProblem);
        vPort.zrOpen();
        QVERIFY(!vPort.zrIsOpen());
        QCOMPARE(vProblems.count(), 1);
        QVERIFY(vProblems.front().front().toString().contains("trying again in 1 s"));
        QTRY_COMPARE_WITH_TIMEOUT(vProblems.count(), 2, 5000);
        QVERIFY(vProblems.at(1).front().toString().contains("trying again in 2 s"));
    }
};

QTEST_GUILESS_MAIN(TstPagingPort)
#include "tst_paging_port.moc"
