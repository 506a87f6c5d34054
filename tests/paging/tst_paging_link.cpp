#include "paging/ZRPagingLink.h"

#include <QSignalSpy>
#include <QTest>

using namespace ZRPagingFrame;

namespace {
// A link whose time-outs the test fires by hand.
struct ZRLinkRig
{
    explicit ZRLinkRig(bool aControl)
        : FLink(aControl, '1', '2')
    {
        QObject::connect(&FLink, &ZRPagingLink::zrWrite, [this](const QByteArray &aBytes) { FWritten += aBytes; });
        QObject::connect(&FLink, &ZRPagingLink::zrArm, [this](int aMSecs) { FArmed = aMSecs; });
        QObject::connect(&FLink, &ZRPagingLink::zrDelivered, [this](qint64 aId) { FDelivered.append(aId); });
        QObject::connect(&FLink, &ZRPagingLink::zrRefused, [this](qint64 aId) { FRefused.append(aId); });
        FLink.zrStart();
    }
    QByteArray zrTake() { return std::exchange(FWritten, {}); }

    ZRPagingLink FLink;
    QByteArray FWritten;
    int FArmed = 0;
    QList<qint64> FDelivered;
    QList<qint64> FRefused;
};

const QByteArray Ack(1, ACK);
const QByteArray Nak(1, NAK);
const QByteArray Eot(1, EOT);
} // namespace

class TstPagingLink : public QObject
{
    Q_OBJECT

private slots:
    void controlSelectsSendsAndEnds()
    {
        ZRLinkRig vRig(true);
        QCOMPARE(vRig.FArmed, ZRPagingTimes{}.FPollInterval);
        const QByteArray vBlock = zrCallBlock("101", "Room 1", 1, 40, false);
        vRig.FLink.zrEnqueue(7, vBlock);
        QCOMPARE(vRig.FArmed, ZRPagingTimes{}.FTurnaround);
        vRig.FLink.zrTimeout();
        QCOMPARE(vRig.zrTake(), zrSelect('2'));
        vRig.FLink.zrReceive(Ack);
        QVERIFY(vRig.FLink.zrUp());
        QCOMPARE(vRig.zrTake(), vBlock);
        QVERIFY(vRig.FDelivered.isEmpty());
        vRig.FLink.zrReceive(Ack);
        QCOMPARE(vRig.FDelivered, QList<qint64>{7});
        QCOMPARE(vRig.zrTake(), Eot);
        QCOMPARE(vRig.FLink.zrPending(), 0);
    }

    void nakThenAckSendsOnceMore_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("control station") << true;
        QTest::newRow("polled station") << false;
    }
    void nakThenAckSendsOnceMore()
    {
        QFETCH(bool, control);
        ZRLinkRig vRig(control);
        const QByteArray vBlock = zrCallBlock("101", "Room 1", 1, 40, false);
        vRig.FLink.zrEnqueue(1, vBlock);
        if (control) {
            vRig.FLink.zrTimeout();
        } else {
            QVERIFY(vRig.zrTake().isEmpty());
            // Polled with a block queued: it selects the paging system.
            vRig.FLink.zrReceive(zrPoll('1'));
        }
        QCOMPARE(vRig.zrTake(), zrSelect('2'));
        vRig.FLink.zrReceive(Ack);
        QCOMPARE(vRig.zrTake(), vBlock);
        vRig.FLink.zrReceive(Nak);
        QCOMPARE(vRig.zrTake(), vBlock);
        vRig.FLink.zrReceive(Ack);
        QCOMPARE(vRig.FDelivered, QList<qint64>{1});
        QCOMPARE(vRig.zrTake(), Eot);
    }

    void fourNaksRefuse()
    {
        ZRLinkRig vRig(true);
        vRig.FLink.zrEnqueue(1, zrCallBlock("101", "a", 1, 40, false));
        const QByteArray vSecond = zrCallBlock("102", "b", 1, 40, false);
        vRig.FLink.zrEnqueue(2, vSecond);
        vRig.FLink.zrTimeout();
        vRig.zrTake();
        vRig.FLink.zrReceive(Ack);
        for (int i = 0; i < 1 + ZRPagingLink::MaxResends; ++i) {
            QCOMPARE(vRig.zrTake().front(), SOH);
            vRig.FLink.zrReceive(Nak);
        }
        QCOMPARE(vRig.FRefused, QList<qint64>{1});
        QVERIFY(vRig.FDelivered.isEmpty());
        // The selected paging system takes the next block in the same exchange.
        QCOMPARE(vRig.zrTake(), vSecond);
        vRig.FLink.zrReceive(Ack);
        QCOMPARE(vRig.FDelivered, QList<qint64>{2});
        QCOMPARE(vRig.zrTake(), Eot);
    }

    void silenceKeepsTheBlock()
    {
        ZRLinkRig vRig(true);
        const QByteArray vBlock = zrCallBlock("101", "Room 1", 1, 40, false);
        vRig.FLink.zrEnqueue(1, vBlock);
        vRig.FLink.zrTimeout();
        vRig.FLink.zrReceive(Ack);
        vRig.zrTake();
        QSignalSpy vUp(&vRig.FLink, &ZRPagingLink::zrUpChanged);
        for (int i = 0; i < 1 + ZRPagingLink::MaxResends; ++i)
            vRig.FLink.zrTimeout();
        QCOMPARE(vUp.count(), 1);
        QCOMPARE(vUp.front().front().toBool(), false);
        QVERIFY(vRig.FDelivered.isEmpty() && vRig.FRefused.isEmpty());
        QCOMPARE(vRig.FLink.zrPending(), 1);
        QVERIFY(vRig.zrTake().endsWith(Eot));
        // The line answers again: the block goes out and is delivered once.
        vRig.FLink.zrTimeout();
        QCOMPARE(vRig.zrTake(), zrSelect('2'));
        vRig.FLink.zrReceive(Ack);
        QCOMPARE(vRig.zrTake(), vBlock);
        vRig.FLink.zrReceive(Ack);
        QCOMPARE(vRig.FDelivered, QList<qint64>{1});
    }

    void controlPollsAnIdleLine()
    {
        ZRLinkRig vRig(true);
        vRig.FLink.zrTimeout();
        QCOMPARE(vRig.zrTake(), zrPoll('2'));
        vRig.FLink.zrReceive(Eot);
        QVERIFY(vRig.FLink.zrUp());
        QCOMPARE(vRig.FArmed, ZRPagingTimes{}.FPollInterval);
    }

    void polledAnswersOnlyItsAddress()
    {
        ZRLinkRig vRig(false);
        vRig.FLink.zrReceive(zrPoll('3'));
        QVERIFY(vRig.zrTake().isEmpty());
        vRig.FLink.zrReceive(zrPoll('1'));
        QCOMPARE(vRig.zrTake(), Eot);
        QVERIFY(vRig.FLink.zrUp());
        // A block the paging system selects this station for: ACK when whole, NAK when not.
        vRig.FLink.zrReceive(zrSelect('1'));
        QCOMPARE(vRig.zrTake(), Ack);
        QByteArray vBad = zrBlock('2', {{'7', "1"}});
        vBad.back() = static_cast<char>(vBad.back() ^ 0x40);
        vRig.FLink.zrReceive(vBad);
        QCOMPARE(vRig.zrTake(), Nak);
        vRig.FLink.zrReceive(zrBlock('2', {{'7', "1"}}));
        QCOMPARE(vRig.zrTake(), Ack);
        vRig.FLink.zrReceive(Eot);
        // Without polls the line counts as down.
        vRig.FLink.zrTimeout();
        QVERIFY(!vRig.FLink.zrUp());
    }

    void readerSplitsAcrossReads()
    {
        ZRPagingReader vReader;
        // A poll is EOT <address> ENQ; the same address and ENQ without the EOT select.
        QList<ZRPagingEvent> vEvents = vReader.zrFeed(Eot + zrPoll('1'));
        for (char vByte : zrSelect('2') + zrCallBlock("5", "x", 1, 40, false) + Ack + Eot)
            vEvents += vReader.zrFeed(QByteArray(1, vByte));
        QCOMPARE(vEvents.size(), 6);
        QCOMPARE(vEvents.at(0).FKind, ZRPagingEvent::Eot);
        QCOMPARE(vEvents.at(1).FKind, ZRPagingEvent::Poll);
        QCOMPARE(vEvents.at(1).FAddress, '1');
        QCOMPARE(vEvents.at(2).FKind, ZRPagingEvent::Select);
        QCOMPARE(vEvents.at(2).FAddress, '2');
        QCOMPARE(vEvents.at(3).FKind, ZRPagingEvent::Block);
        QCOMPARE(vEvents.at(4).FKind, ZRPagingEvent::Ack);
        QCOMPARE(vEvents.at(5).FKind, ZRPagingEvent::Eot);
    }
};

QTEST_GUILESS_MAIN(TstPagingLink)
#include "tst_paging_link.moc"
