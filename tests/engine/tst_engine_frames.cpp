#include "ZRReceiverSimulator.h"
#include "ZRTestLearningTarget.h"
#include "common/ZRException.h"
#include "engine/BellKeys.h"
#include "engine/receiver/ZRBellLearning.h"
#include "engine/receiver/ZRComPorts.h"
#include "engine/receiver/ZRFrameLoop.h"
#include "engine/receiver/ZRFrames.h"

#include <QtTest>

namespace {

QByteArray zrPress(const char *aChip, const char *aKey, bool aNoPower = false, bool aLowBattery = false)
{
    return ZRReceiverSimulator::zrEventFrame(QString::fromLatin1(aChip), QString::fromLatin1(aKey), aNoPower,
                                             aLowBattery);
}

QByteArray zrLearning(const char *aChip, const char *aKey, const char *aDisplay, bool aReceive = true)
{
    return ZRReceiverSimulator::zrLearningFrame(
        {QString::fromLatin1(aChip), QString::fromLatin1(aKey), QString::fromLatin1(aDisplay)}, aReceive);
}

// The message aWork raises, empty when it raises nothing.
QString zrErrorOf(const std::function<void()> &aWork)
{
    try {
        aWork();
    } catch (const ZRError &vError) {
        return vError.message();
    }
    return QString();
}

// Runs the frame loop and keeps what it handed on.
struct ZRLoopRun
{
    ZRFrameLoop Loop;
    QList<QByteArray> Frames;
    QStringList Errors;
    // Frames whose handler should fail, as a decoder would.
    std::function<void(ZRFrameKind, const QByteArray &)> Handler;

    bool zrFeed(const QByteArray &aChunk)
    {
        return Loop.zrReceive(
            aChunk,
            [this](ZRFrameKind aKind, const QByteArray &aFrame) {
                if (Handler)
                    Handler(aKind, aFrame);
                Frames.append(aFrame);
            },
            [this](const QByteArray &, const QString &aMessage) { Errors.append(aMessage); });
    }
};

} // namespace

class tst_Frames : public QObject
{
    Q_OBJECT

private slots:
    void decodeEventFrame_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("noPower");
        QTest::addColumn<QString>("lowBattery");
        QTest::newRow("both bits") << QByteArray("\x02"
                                                 "170"
                                                 "1A2B3C"
                                                 "\x03")
                                   << "1A2B3C"
                                   << "14"
                                   << "1"
                                   << "1";
        QTest::newRow("plain") << QByteArray("\x02"
                                             "140"
                                             "000001"
                                             "\x03")
                               << "000001"
                               << "14"
                               << "0"
                               << "0";
        QTest::newRow("low battery") << QByteArray("\x02"
                                                   "2A0"
                                                   "ABCDEF"
                                                   "\x03")
                                     << "ABCDEF"
                                     << "28"
                                     << "0"
                                     << "1";
        QTest::newRow("tail not read") << QByteArray("\x02"
                                                     "D9X"
                                                     "FFFFFF"
                                                     "tail"
                                                     "\x03")
                                       << "FFFFFF"
                                       << "D8"
                                       << "1"
                                       << "0";
    }
    void decodeEventFrame()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, chip);
        QFETCH(QString, key);
        QFETCH(QString, noPower);
        QFETCH(QString, lowBattery);
        const ZRBellPress vPress = zrDecodeEventFrame(frame);
        QCOMPARE(vPress.BellChip, chip);
        QCOMPARE(vPress.BellKey16, key);
        QCOMPARE(vPress.RawKey16, QString::fromLatin1(frame.mid(1, 2)));
        QCOMPARE(vPress.NoPower, noPower);
        QCOMPARE(vPress.LowBattery, lowBattery);
    }

    void decodeEventFrameErrors_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown key") << QByteArray("\x02"
                                                   "980"
                                                   "1A2B3C"
                                                   "\x03")
                                     << "error3344: unknown bell key 16";
        QTest::newRow("short") << QByteArray("\x02"
                                             "140"
                                             "1A2B"
                                             "\x03")
                               << "Invalid event frame: <02>1401A2B<03>";
        QTest::newRow("chip not hex") << QByteArray("\x02"
                                                    "140"
                                                    "1A2B3G"
                                                    "\x03")
                                      << "Invalid event frame: <02>1401A2B3G<03>";
    }
    void decodeEventFrameErrors()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, message);
        QCOMPARE(zrErrorOf([&] { zrDecodeEventFrame(frame); }), message);
    }

    void decodeLearningFrame_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("receive");
        QTest::addColumn<QString>("display");
        QTest::newRow("17 gives 14 O") << zrLearning("1A2B3C", "14", "R101") << "1A2B3C"
                                       << "14"
                                       << "O"
                                       << "R101";
        QTest::newRow("16 gives 14 X") << zrLearning("00FF10", "14", "A-Z_09", false) << "00FF10"
                                       << "14"
                                       << "X"
                                       << "A-Z_09";
        QTest::newRow("2B gives 28 O") << zrLearning("ABCDEF", "28", "") << "ABCDEF"
                                       << "28"
                                       << "O"
                                       << "";
    }
    void decodeLearningFrame()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, chip);
        QFETCH(QString, key);
        QFETCH(QString, receive);
        QFETCH(QString, display);
        const ZRLearningFrame vFrame = zrDecodeLearningFrame(frame);
        QVERIFY(vFrame.zrCarriesBell());
        QCOMPARE(vFrame.BellChip, chip);
        QCOMPARE(vFrame.BellKey16, key);
        QCOMPARE(vFrame.Receive, receive);
        QCOMPARE(vFrame.Display, display);
    }

    void learningFrameErrors_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("message");
        QByteArray vNoEnd = zrLearning("1A2B3C", "14", "1");
        vNoEnd[16] = 'x';
        QTest::newRow("no #") << vNoEnd << QStringLiteral("!vBellData.EndsWith(#): ") + QString::fromLatin1(vNoEnd);
        QByteArray vNoStart = zrLearning("1A2B3C", "14", "1");
        vNoStart[0] = 'x';
        QTest::newRow("no @") << vNoStart
                              << QStringLiteral("!vBellData.StartsWith(@): ") + QString::fromLatin1(vNoStart);
        QByteArray vOneDigit = zrLearning("1A2B3C", "14", "1");
        vOneDigit[3] = '\x0B';
        QTest::newRow("one hex digit") << vOneDigit << "Length(vBellOXHex)<>2";
    }
    void learningFrameErrors()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, message);
        QCOMPARE(zrErrorOf([&] { zrDecodeLearningFrame(frame); }), message);
    }

    void learningFrameWithoutBell()
    {
        const ZRLearningFrame vFrame = zrDecodeLearningFrame(ZRReceiverSimulator::zrEmptyLearningFrame());
        QCOMPARE(vFrame.RawKeyHex, QStringLiteral("FF"));
        QVERIFY(!vFrame.zrCarriesBell());
    }

    void displayCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("9") << 9 << "9";
        QTest::newRow("10") << 10 << "";
        QTest::newRow("11") << 11 << "A";
        QTest::newRow("36") << 36 << "Z";
        QTest::newRow("37") << 37 << "-";
        QTest::newRow("38") << 38 << "_";
        QTest::newRow("39") << 39 << "";
        QTest::newRow("40") << 40 << QString(QChar(94));
        QTest::newRow("255") << 255 << QString(QChar(309));
    }
    void displayCode()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(zrDisplayCodeText(static_cast<quint8>(code)), text);
    }

    // Frame loop ------------------------------------------------------------------------

    void splitFrameDecodedOnce()
    {
        ZRLoopRun vRun;
        const QByteArray vFrame = zrPress("1A2B3C", "14");
        for (qsizetype vIndex = 0; vIndex + 1 < vFrame.size(); ++vIndex) {
            QVERIFY(!vRun.zrFeed(vFrame.mid(vIndex, 1)));
            QVERIFY(vRun.Frames.isEmpty());
        }
        QVERIFY(vRun.zrFeed(vFrame.right(1)));
        QCOMPARE(vRun.Frames, QList<QByteArray>{vFrame});
        QVERIFY(vRun.Loop.zrReceiveBuffer().isEmpty());
        QVERIFY(vRun.Loop.zrHeartbeatSeen());

        const QByteArray vLearning = zrLearning("1A2B3C", "14", "R1");
        vRun.zrFeed(vLearning.left(16));
        QCOMPARE(vRun.Frames.size(), 1);
        vRun.zrFeed(vLearning.right(1));
        QCOMPARE(vRun.Frames.last(), vLearning);
    }

    void framesOfOneChunkInOrder()
    {
        ZRLoopRun vRun;
        const QByteArray vFirst = zrPress("1A2B3C", "14");
        const QByteArray vSecond = zrPress("00000A", "28", true);
        const QByteArray vLearning = zrLearning("1A2B3C", "24", "B2");
        vRun.zrFeed(vFirst + vSecond + vLearning + vFirst.left(3));
        QCOMPARE(vRun.Frames, (QList<QByteArray>{vFirst, vSecond, vLearning}));
        QCOMPARE(vRun.Loop.zrReceiveBuffer(), vFirst.left(3));
    }

    void pollAnswer()
    {
        ZRLoopRun vRun;
        vRun.Loop.zrClearHeartbeat();
        QVERIFY(vRun.zrFeed("|"));
        QVERIFY(vRun.Loop.zrReceiveBuffer().isEmpty());
        QVERIFY(vRun.Loop.zrHeartbeatSeen());

        // With other characters it is no answer, and goes with the next frame.
        vRun.Loop.zrClearHeartbeat();
        const QByteArray vFrame = zrPress("1A2B3C", "14");
        QVERIFY(!vRun.zrFeed("|" + vFrame.left(4)));
        QVERIFY(!vRun.Loop.zrHeartbeatSeen());
        vRun.zrFeed(vFrame.mid(4) + "|]");
        QCOMPARE(vRun.Frames, QList<QByteArray>{vFrame});
        QVERIFY(vRun.Loop.zrReceiveBuffer().isEmpty());
    }

    void learningFrameHoldingControlBytes()
    {
        // Display digits 2 and 3 are STX and ETX as bytes; the frame stays whole.
        ZRLoopRun vRun;
        const QByteArray vLearning = zrLearning("020302", "14", "232323");
        QVERIFY(vLearning.contains('\x02') && vLearning.contains('\x03'));
        vRun.zrFeed(vLearning.left(10));
        vRun.zrFeed(vLearning.mid(10));
        QCOMPARE(vRun.Frames, QList<QByteArray>{vLearning});
    }

    void failedFrameDroppedAndLoopGoesOn()
    {
        ZRLoopRun vRun;
        vRun.Handler = [](ZRFrameKind aKind, const QByteArray &aFrame) {
            if (aKind == ZRFrameKind::Event)
                zrDecodeEventFrame(aFrame);
            else
                zrDecodeLearningFrame(aFrame);
        };
        QByteArray vBadLearning = zrLearning("1A2B3C", "14", "1");
        vBadLearning[16] = 'x';
        const QByteArray vGood = zrPress("1A2B3C", "14");
        vRun.Loop.zrClearHeartbeat();
        QVERIFY(!vRun.zrFeed(zrPress("1A2B3C", "98") + vBadLearning));
        QCOMPARE(vRun.Errors.size(), 2);
        QCOMPARE(vRun.Errors.first(), QStringLiteral("error3344: unknown bell key 16"));
        QVERIFY(vRun.Errors.last().startsWith(QStringLiteral("!vBellData.EndsWith(#): ")));
        QVERIFY(!vRun.Loop.zrHeartbeatSeen());
        QVERIFY(vRun.zrFeed(vGood));
        QCOMPARE(vRun.Frames, QList<QByteArray>{vGood});
    }

    void garbageBetweenFrames_data()
    {
        QTest::addColumn<QByteArray>("garbage");
        QTest::newRow("text") << QByteArray("hello world ] | % 0123");
        QTest::newRow("stray ETX") << QByteArray("\x03\x03 abc \x03");
        QTest::newRow("frame without end") << QByteArray("\x02"
                                                         "140"
                                                         "1A2B");
        QTest::newRow("binary") << QByteArray("\x00\xFF\x7F\x80\x01\x1B", 6);
    }
    void garbageBetweenFrames()
    {
        QFETCH(QByteArray, garbage);
        ZRLoopRun vRun;
        const QByteArray vFirst = zrPress("1A2B3C", "14");
        const QByteArray vSecond = zrPress("ABCDEF", "D8");
        vRun.zrFeed(vFirst + garbage);
        vRun.zrFeed(garbage + vSecond);
        QCOMPARE(vRun.Frames, (QList<QByteArray>{vFirst, vSecond}));
        QVERIFY(vRun.Loop.zrReceiveBuffer().isEmpty());
    }

    void bufferBoundedUnderFlood_data()
    {
        QTest::addColumn<QByteArray>("flood");
        QTest::newRow("no frame start") << QByteArray(4096, 'x');
        QTest::newRow("one STX, no ETX") << QByteArray("\x02") + QByteArray(4096, 'x');
        QTest::newRow("many STX") << QByteArray(4096, '\x02');
        QTest::newRow("learning starts") << QByteArray(4096, '@');
    }
    void bufferBoundedUnderFlood()
    {
        QFETCH(QByteArray, flood);
        ZRLoopRun vRun;
        for (int vRound = 0; vRound < 100; ++vRound) {
            for (qsizetype vIndex = 0; vIndex < flood.size(); vIndex += 37) {
                vRun.zrFeed(flood.mid(vIndex, 37));
                QVERIFY(vRun.Loop.zrReceiveBuffer().size() <= zrMaxEventFrameLength);
            }
        }
        vRun.Frames.clear();
        // Good frames get through once the flood ends; a partial learning frame may take 16
        // characters with it.
        const QByteArray vGood = zrPress("1A2B3C", "14");
        vRun.zrFeed(vGood + vGood + vGood);
        QVERIFY(vRun.Frames.contains(vGood));
    }

    void afterOpen()
    {
        ZRLoopRun vRun;
        vRun.zrFeed("\x02"
                    "14");
        vRun.Loop.zrClearHeartbeat();
        vRun.Loop.zrAfterOpen();
        QVERIFY(vRun.Loop.zrReceiveBuffer().isEmpty());
        QCOMPARE(vRun.Loop.zrHeartbeatBuffer(), QByteArray("|"));
    }

    // Learning -------------------------------------------------------------------------

    void learnedBellRow()
    {
        ZRTestTarget vTarget;
        const ZRStringList vKeys = zrBuildKeyList();
        zrLearnBell(zrDecodeLearningFrame(zrLearning("1A2B3C", "24", "R101", false)), vKeys, &vTarget);
        QCOMPARE(vTarget.Bells.size(), 1);
        const ZRLearnedBell &vBell = vTarget.Bells.first();
        QCOMPARE(vBell.BEL_ZRID, 1001);
        QCOMPARE(vBell.BEL_CHIP, QStringLiteral("1A2B3C"));
        QCOMPARE(vBell.BEL_RECEIVE, QStringLiteral("X"));
        QCOMPARE(vBell.BEL_KEY16, QStringLiteral("24"));
        QCOMPARE(vBell.BEL_KEY, QStringLiteral("2"));
        QCOMPARE(vBell.BEL_SEND, QStringLiteral("X"));
        QCOMPARE(vBell.BEL_GROUP, QStringLiteral("1A2B3C"));
        QCOMPARE(vBell.BEL_TYPE, QStringLiteral("2"));
        QCOMPARE(vBell.BEL_TYPESTR, QStringLiteral("PairCancel"));
        QCOMPARE(vBell.BEL_PAIRCODE, std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(vBell.BEL_SOUND, std::optional<QString>(QStringLiteral("canceled.wav")));
        QVERIFY(!vBell.BEL_SECTION && !vBell.BEL_PC_DISPLAY2 && !vBell.BEL_MANAGER_NAME);
        QCOMPARE(vBell.BEL_MAIN_DISPLAY, QStringLiteral("R101"));
        QCOMPARE(vBell.BEL_PC_DISPLAY1, QStringLiteral("R101"));
        QCOMPARE(vBell.BEL_COLOR, QStringLiteral("clRed"));
        QCOMPARE(vBell.MAP_ZRID, 0);
        QCOMPARE(vBell.BEL_LEFT, 0);
        QCOMPARE(vBell.BEL_TOP, 0);
    }

    void learningSameBellTwiceAddsOnce()
    {
        ZRTestTarget vTarget;
        const ZRStringList vKeys = zrBuildKeyList();
        const ZRLearningFrame vFrame = zrDecodeLearningFrame(zrLearning("1A2B3C", "14", "1"));
        zrLearnBell(vFrame, vKeys, &vTarget);
        zrLearnBell(vFrame, vKeys, &vTarget);
        zrLearnBell(zrDecodeLearningFrame(ZRReceiverSimulator::zrEmptyLearningFrame()), vKeys, &vTarget);
        QCOMPARE(vTarget.Bells.size(), 1);
        QCOMPARE(vTarget.LastId, 1001);
    }

    void learningErrors()
    {
        ZRTestTarget vTarget;
        const ZRStringList vKeys = zrBuildKeyList();
        vTarget.Visible = false;
        const ZRLearningFrame vFrame = zrDecodeLearningFrame(zrLearning("1A2B3C", "14", "1"));
        QVERIFY_THROWS_EXCEPTION(ZRError, zrLearnBell(vFrame, vKeys, &vTarget));
        QVERIFY_THROWS_EXCEPTION(ZRError, zrLearnBell(vFrame, vKeys, nullptr));
        vTarget.Visible = true;
        // Raw 10: a second digit below 2 gives no key code the key list knows.
        QByteArray vRaw = zrLearning("1A2B3C", "14", "1");
        vRaw[3] = '\x10';
        QCOMPARE(zrErrorOf([&] { zrLearnBell(zrDecodeLearningFrame(vRaw), vKeys, &vTarget); }),
                 QStringLiteral("GetZRKey: Not Found Key"));
        QVERIFY(vTarget.Bells.isEmpty());
    }

    // Port names -----------------------------------------------------------------------

    void portNames()
    {
        const ZRComPortDirectory vDirectory;
        QCOMPARE(vDirectory.zrPortForNumber(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(vDirectory.zrPortForNumber(7), QStringLiteral("/dev/ttyS6"));
        QCOMPARE(vDirectory.zrPortForNumber(0), QString());
        QCOMPARE(zrFixedComPort(vDirectory, 3, QString()), QStringLiteral("/dev/ttyS2"));
        QCOMPARE(zrFixedComPort(vDirectory, 3, QStringLiteral(" /dev/ttyUSB0 ")), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(zrFixedComPort(vDirectory, 0, QString()), QString());
        QCOMPARE(
            zrSortComPorts({QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyS10"),
                            QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyS2"),
                            QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyS2")}),
            (QStringList{QStringLiteral("/dev/ttyS2"), QStringLiteral("/dev/ttyS10"), QStringLiteral("/dev/ttyACM0"),
                         QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")}));
        const QStringList vSearch = zrComPortSearchList(vDirectory, QStringLiteral("/dev/ttyUSB9"));
        QCOMPARE(vSearch.value(0), QStringLiteral("/dev/ttyUSB9"));
        QCOMPARE(vSearch.mid(1), vDirectory.zrSystemPorts());
    }
};

QTEST_GUILESS_MAIN(tst_Frames)
#include "tst_engine_frames.moc"
