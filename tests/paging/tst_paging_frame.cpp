#include "ZRPagerSimulator.h"
#include "common/ZRException.h"
#include "paging/ZRPagingFrame.h"
#include "paging/ZRPagingSettings.h"

#include <QJsonObject>
#include <QTest>

using namespace ZRPagingFrame;

class TstPagingFrame : public QObject
{
    Q_OBJECT

private slots:
    void callBlock_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("sevenBit");
        QTest::addColumn<QByteArray>("block");
        // Worked out by hand: the BCC is the XOR of every byte after SOH through ETX.
        QTest::newRow("first rung") << "101"
                                    << "Room 2 bed 1 0:00" << 1 << 40 << false
                                    << QByteArray::fromHex(
                                           "013102311f3130311e321f526f6f6d203220626564203120303a30301e361f31034e");
        QTest::newRow("text cut") << "199"
                                  << "Ward A 3:05 and more" << 3 << 11 << false
                                  << QByteArray::fromHex("013102311f3139391e321f57617264204120333a30351e361f330375");
        QTest::newRow("control and umlaut on 7 bits") << "5" << QString::fromUtf8("a\tb\xc3\xa4") << 2 << 40 << true
                                                      << QByteArray::fromHex("013102311f351e321f6120623f1e361f320301");
    }
    void callBlock()
    {
        QFETCH(QString, address);
        QFETCH(QString, text);
        QFETCH(int, priority);
        QFETCH(int, length);
        QFETCH(bool, sevenBit);
        QFETCH(QByteArray, block);
        const QByteArray vBlock = zrCallBlock(address, text, priority, length, sevenBit);
        QCOMPARE(vBlock.toHex(' '), block.toHex(' '));
        ZRBlock vParsed;
        QVERIFY(zrParseBlock(vBlock, &vParsed));
        QCOMPARE(vParsed.FHeader, HeaderCall);
        QCOMPARE(vParsed.FRecords.front().FData, address.toLatin1());
    }

    void pollAndSelect()
    {
        QCOMPARE(zrPoll('2'), QByteArray::fromHex("043205"));
        QCOMPARE(zrSelect('2'), QByteArray::fromHex("3205"));
    }

    // What the pager simulator takes: a call block with a call address of digits.
    void simulatorChecksTheLayout()
    {
        ZRBlock vParsed;
        QVERIFY(zrParseBlock(zrCallBlock("101", "Room", 2, 40, false), &vParsed));
        QCOMPARE(ZRPagerSimulator::zrCheckCallBlock(vParsed), QString());
        const QJsonObject vPage = ZRPagerSimulator::zrPageJson(vParsed);
        QCOMPARE(vPage.value("address").toString(), QStringLiteral("101"));
        QCOMPARE(vPage.value("text").toString(), QStringLiteral("Room"));
        QCOMPARE(vPage.value("priority").toString(), QStringLiteral("2"));
        QVERIFY(zrParseBlock(zrBlock('2', {{'1', "101"}}), &vParsed));
        QVERIFY(!ZRPagerSimulator::zrCheckCallBlock(vParsed).isEmpty());
        QVERIFY(zrParseBlock(zrBlock('1', {{'2', "Room"}}), &vParsed));
        QVERIFY(!ZRPagerSimulator::zrCheckCallBlock(vParsed).isEmpty());
    }

    void bccOfBareBlock() { QCOMPARE(zrBlock('1', {{'1', "7"}}), QByteArray::fromHex("013102311f370329")); }

    void refusesWhatBreaksTheFraming()
    {
        QVERIFY_THROWS_EXCEPTION(ZRException, zrBlock('1', {{'2', QByteArray("a\x03z")}}));
        QVERIFY_THROWS_EXCEPTION(ZRException, zrCallBlock("10a", "x", 1, 40, false));
        QVERIFY_THROWS_EXCEPTION(ZRException, zrCallBlock("", "x", 1, 40, false));
        QVERIFY_THROWS_EXCEPTION(ZRException, zrCallBlock("1", "x", 10, 40, false));
    }

    void parseRejectsDamage()
    {
        QByteArray vBlock = zrCallBlock("101", "Room", 1, 40, false);
        ZRBlock vParsed;
        QVERIFY(zrParseBlock(vBlock, &vParsed));
        QCOMPARE(vParsed.FRecords.size(), 3);
        QByteArray vBadBcc = vBlock;
        vBadBcc.back() = static_cast<char>(vBadBcc.back() ^ 1);
        QVERIFY(!zrParseBlock(vBadBcc, &vParsed));
        QVERIFY(!zrParseBlock(vBlock.left(vBlock.size() - 1), &vParsed));
    }

    void escalation_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<ZRPagingStep>>("steps");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << "0:101,60:102,180:199" << QList<ZRPagingStep>{{0, "101"}, {60, "102"}, {180, "199"}}
                                 << true;
        QTest::newRow("unsorted, spaces")
            << " 60 : 102 , 0:101" << QList<ZRPagingStep>{{0, "101"}, {60, "102"}} << true;
        QTest::newRow("empty") << "" << QList<ZRPagingStep>{} << true;
        QTest::newRow("no colon") << "0-101" << QList<ZRPagingStep>{} << false;
        QTest::newRow("negative") << "-5:101" << QList<ZRPagingStep>{} << false;
        QTest::newRow("letters") << "0:ward" << QList<ZRPagingStep>{} << false;
        QTest::newRow("same second") << "0:101,0:102" << QList<ZRPagingStep>{} << false;
        QTest::newRow("trailing comma") << "0:101," << QList<ZRPagingStep>{} << false;
    }
    void escalation()
    {
        QFETCH(QString, value);
        QFETCH(QList<ZRPagingStep>, steps);
        QFETCH(bool, valid);
        if (!valid) {
            try {
                ZRPagingSettings::zrParseEscalation(QStringLiteral("PagingEscalation"), value);
                QFAIL("accepted");
            } catch (const ZRException &vError) {
                QVERIFY2(vError.detail().startsWith(QStringLiteral("PagingEscalation \"")),
                         qPrintable(vError.detail()));
            }
            return;
        }
        QCOMPARE(ZRPagingSettings::zrParseEscalation(QStringLiteral("PagingEscalation"), value), steps);
    }

    void otherSettings()
    {
        QCOMPARE(ZRPagingSettings::zrParseFraming("7e1"), true);
        QCOMPARE(ZRPagingSettings::zrParseFraming("8N1"), false);
        QVERIFY_THROWS_EXCEPTION(ZRException, ZRPagingSettings::zrParseFraming("8E2"));
        QCOMPARE(ZRPagingSettings::zrParseAddress("PagingStationAddress", "1"), '1');
        QVERIFY_THROWS_EXCEPTION(ZRException, ZRPagingSettings::zrParseAddress("PagingStationAddress", "0"));
        QVERIFY_THROWS_EXCEPTION(ZRException, ZRPagingSettings::zrParseAddress("PagingStationAddress", "12"));
        QCOMPARE(ZRPagingSettings::zrParseNumber("PagingTextLength", "40", 1, 160), 40);
        QVERIFY_THROWS_EXCEPTION(ZRException, ZRPagingSettings::zrParseNumber("PagingTextLength", "0", 1, 160));
        QVERIFY_THROWS_EXCEPTION(ZRException, ZRPagingSettings::zrParseNumber("PagingTextLength", "4x", 1, 160));
        QVERIFY_THROWS_EXCEPTION(ZRException, ZRPagingSettings::zrParseSwitch("PagingControlStation", "yes"));
    }

    void fromInstallationValues()
    {
        const ZRPagingSettings vDefaults = ZRPagingSettings::zrFromValues({});
        QVERIFY(vDefaults.FPortName.isEmpty());
        QCOMPARE(vDefaults.FBaudRate, 9600);
        QCOMPARE(vDefaults.FTextLength, 40);
        QCOMPARE(vDefaults.FEscalation.size(), 3);
        const ZRPagingSettings vSet = ZRPagingSettings::zrFromValues({{"pagingportname", "/dev/ttyS1"},
                                                                      {"PagingFraming", "7E1"},
                                                                      {"PagingControlStation", "1"},
                                                                      {"PagingEscalation", "10:5"},
                                                                      {"PagingEscalation_ICU", "0:301"},
                                                                      {"HttpServerPort", "8080"}});
        QCOMPARE(vSet.FPortName, QStringLiteral("/dev/ttyS1"));
        QVERIFY(vSet.FSevenBit && vSet.FControlStation);
        QCOMPARE(vSet.zrLadderFor("Ward"), (QList<ZRPagingStep>{{10, "5"}}));
        QCOMPARE(vSet.zrLadderFor("ICU"), (QList<ZRPagingStep>{{0, "301"}}));
        QVERIFY_THROWS_EXCEPTION(ZRException, ZRPagingSettings::zrFromValues({{"PagingBaudRate", "fast"}}));
        QVERIFY_THROWS_EXCEPTION(ZRException, ZRPagingSettings::zrFromValues({{"PagingSystemAddress", "1"}}));
    }
};

QTEST_APPLESS_MAIN(TstPagingFrame)
#include "tst_paging_frame.moc"
