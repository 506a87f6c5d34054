// Presses from a simulated receiver on a pseudo-terminal, through the receiver link, into the
// call engine and the database.
#include "ZRTestReceiver.h"

#include "engine/receiver/ZRReceiverLink.h"

#include <QJsonArray>
#include <QtTest>

namespace {

constexpr int cWait = 30000;
const QString cChip = QStringLiteral("1A2B3C");

} // namespace

class tst_engine_calls_pty : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZR_REQUIRE_SERVER(); }

    void pressesBecomeCallsAndQueueRows()
    {
        ZRCallFixture vF;
        ZRTestBell vBell;
        vBell.BEL_CHIP = cChip;
        vBell.BEL_SEND = QStringLiteral("O");
        vF.zrAddBell(vBell);
        ZRTestReceiver vReceiver(vF);
        ZRSimThread &vSim = vReceiver.Sim;
        ZRReceiverLink &vLink = vReceiver.Link;
        vF.FEngine->zrSetRemindWriter([&vLink](const QByteArray &aBytes) { return vLink.zrWrite(aBytes); });
        vLink.OpenReceiverPort();
        QVERIFY(vLink.zrIsConnected());

        vSim.zrCommand(QStringLiteral("press 1a2b3c 14"));
        QTRY_COMPARE_WITH_TIMEOUT(vF.zrCount(QStringLiteral("T_DATE_LIST")), 1, cWait);
        QCOMPARE(vF.zrCount(QStringLiteral("T_RESTPOST")), 1);
        QCOMPARE(vF.zrCount(QStringLiteral("T_CLOUDPOST")), 1);
        vF.zrRefresh();

        vSim.zrCommand(QStringLiteral("press 1a2b3c 14"));
        QTRY_COMPARE_WITH_TIMEOUT(vF.zrCount(QStringLiteral("T_RESTPOST")), 2, cWait);
        QCOMPARE(vF.zrCalls().first().value(QStringLiteral("CAL_STATUS")).toString(), QStringLiteral("1"));
        vF.zrRefresh();

        // The remind call of the overdue call goes back to the receiver.
        vF.FSettings.GS_CallingType = QStringLiteral("cancel");
        vF.FSettings.GS_VisibleBellManager = QStringLiteral("1");
        vF.FSettings.GI_SecondsCountDown_RemindCallTime = vF.FSettings.GI_SecondsCountDown_DealingTime;
        vF.FClock.zrAdvanceSeconds(vF.FSettings.GI_SecondsCountDown_DealingTime);
        vF.FEngine->zrProgress().oroutine_FlashViewData(vF.FView.zrCallsOnScreen(), ZRClock::zrNow());
        QTRY_VERIFY_WITH_TIMEOUT(vSim.zrReceivedBytes().contains(QByteArray("\x02"
                                                                            "14 1A2B3C\x03")),
                                 cWait);

        vSim.zrCommand(QStringLiteral("press 1a2b3c F4"));
        QTRY_COMPARE_WITH_TIMEOUT(vF.zrCount(QStringLiteral("T_RESTPOST")), 3, cWait);
        QCOMPARE(vF.zrCalls().first().value(QStringLiteral("CAL_STATUS")).toString(), QStringLiteral("3"));
        QCOMPARE(vF.zrRows(QStringLiteral("SELECT RTP_ACTION FROM T_RESTPOST ORDER BY RTP_ZRID"))
                     .last()
                     .value(QStringLiteral("RTP_ACTION"))
                     .toString(),
                 QStringLiteral("D-TotalComplete"));
        QCOMPARE(vF.zrEvents().count(QStringLiteral("T_DATE_LIST_AIUD")), 3);
        vLink.zrStop();
    }

    // A burst as one write: the presses of different keys share a commit, a key's second press
    // repeats the call its first one opened.
    void burstInOneWrite()
    {
        ZRCallFixture vF;
        for (const QString &vChip : {cChip, QStringLiteral("4D5E6F")}) {
            ZRTestBell vBell;
            vBell.BEL_CHIP = vChip;
            vF.zrAddBell(vBell);
        }
        // The view reads its calls after each commit, as the station's does.
        vF.FConnection.zrSetCommittedEvents([&vF](const QStringList &, const QJsonArray &) { vF.zrRefresh(); });
        ZRTestReceiver vReceiver(vF);
        ZRSimThread &vSim = vReceiver.Sim;
        ZRReceiverLink &vLink = vReceiver.Link;
        vLink.OpenReceiverPort();
        QVERIFY(vLink.zrIsConnected());

        const QByteArray vBurst =
            ZRReceiverSimulator::zrEventFrame(cChip, QStringLiteral("14"), false, false) +
            ZRReceiverSimulator::zrEventFrame(QStringLiteral("4D5E6F"), QStringLiteral("14"), false, false) +
            ZRReceiverSimulator::zrEventFrame(cChip, QStringLiteral("14"), false, false);
        vSim.zrCommand(QStringLiteral("raw ") + QString::fromLatin1(vBurst.toHex(' ')));
        QTRY_COMPARE_WITH_TIMEOUT(vF.zrCount(QStringLiteral("T_RESTPOST")), 3, cWait);
        const QList<QVariantMap> vCalls = vF.zrCalls();
        QCOMPARE(vCalls.size(), 2);
        QCOMPARE(vCalls.at(0).value(QStringLiteral("CAL_STATUS")).toString(), QStringLiteral("1"));
        QCOMPARE(vCalls.at(1).value(QStringLiteral("CAL_STATUS")).toString(), QStringLiteral("0"));
        vLink.zrStop();
        vF.FConnection.zrSetCommittedEvents({});
    }
};

QTEST_GUILESS_MAIN(tst_engine_calls_pty)
#include "tst_engine_calls_pty.moc"
