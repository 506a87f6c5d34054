#include "common/ZRTextLog.h"
#include "engine/sound/ZRAlsaSoundOutput.h"
#include "engine/sound/ZRCallSounds.h"
#include "engine/sound/ZRPlayAudio.h"
#include "engine/sound/ZRRecordingSoundOutput.h"
#include "engine/sound/ZRSoundPlayThread.h"
#include "engine/sound/ZRSpeech.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <cmath>
#include <sndfile.h>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(QList<qint64>)

namespace {

constexpr int cWait = 30000;
constexpr int cNoStopAsync = ZRSoundPlayer::cSndAsync | ZRSoundPlayer::cSndNoStop;

// A short mono beep, a real wave file.
void zrWriteWave(const QString &aPath, int aFrames = 400)
{
    SF_INFO vInfo{};
    vInfo.samplerate = 8000;
    vInfo.channels = 1;
    vInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *vFile = sf_open(QFile::encodeName(aPath).constData(), SFM_WRITE, &vInfo);
    QVERIFY2(vFile, sf_strerror(nullptr));
    std::vector<short> vSamples(static_cast<size_t>(aFrames));
    for (int i = 0; i < aFrames; ++i)
        vSamples[static_cast<size_t>(i)] = static_cast<short>(8000 * std::sin(i * 0.3));
    QCOMPARE(sf_writef_short(vFile, vSamples.data(), aFrames), static_cast<sf_count_t>(aFrames));
    sf_close(vFile);
}

QList<qint64> zrIds(const QList<ZRSoundRecord> &aRecords)
{
    QList<qint64> vIds;
    for (const ZRSoundRecord &vRecord : aRecords)
        vIds << vRecord.FCAL_ID;
    return vIds;
}

QStringList zrLogLines(const ZRTestStation &aStation, const QString &aStart)
{
    QStringList vLines;
    for (const QString &vLine : aStation.zrReadText(QStringLiteral("data/LOG.txt")).split(QLatin1Char('\n')))
        if (vLine.mid(18).startsWith(aStart))
            vLines << vLine;
    return vLines;
}

// A station folder with the given real wave files in sound/ (and outside.wav beside it), and
// the sound loop on a recording output, not yet started.
struct ZRSoundRig
{
    explicit ZRSoundRig(const QStringList &aWaves = {})
    {
        for (const QString &vWave : aWaves)
            zrWriteWave(FStation.zrFile(QStringLiteral("sound/") + vWave));
        zrWriteWave(FStation.zrFile(QStringLiteral("outside.wav")));
    }

    ZRTestStation FStation;
    ZRSoundList FList;
    ZRRecordingSoundOutput FOutput;
    ZRSoundPlayer FPlayer{FOutput};
    std::atomic_bool FWarning{false};
    ZRSoundPlayThread FLoop{FList, FPlayer, FWarning};
};

class ZRFakeBells : public ZRBellSoundLookup
{
public:
    QStringList FRows;
    std::optional<ZRCallBell> FCall;
    QString FChip;
    QString FKey16;
    qint64 FCalId = 0;

    QStringList zrBellSounds(const QString &aBEL_CHIP, const QString &aBEL_KEY16) override
    {
        FChip = aBEL_CHIP;
        FKey16 = aBEL_KEY16;
        return FRows;
    }
    std::optional<ZRCallBell> zrCallBell(qint64 aCAL_ID) override
    {
        FCalId = aCAL_ID;
        return FCall;
    }
};

} // namespace

class tst_EngineSound : public QObject
{
    Q_OBJECT

private slots:
    void soundFilePath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("file") << QStringLiteral("call.wav") << true;
        QTest::newRow("inside after dots") << QStringLiteral("sub/../call.wav") << true;
        QTest::newRow("missing") << QStringLiteral("bell.wav") << false;
        QTest::newRow("folder") << QStringLiteral("sub") << false;
        QTest::newRow("leaves the folder") << QStringLiteral("../outside.wav") << false;
        QTest::newRow("absolute") << QStringLiteral("OUTSIDE") << false;
    }
    void soundFilePath()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        ZRSoundRig vRig({QStringLiteral("call.wav")});
        QDir(vRig.FStation.zrFile(QStringLiteral("sound"))).mkpath(QStringLiteral("sub"));
        if (name == QLatin1String("OUTSIDE"))
            name = vRig.FStation.zrFile(QStringLiteral("outside.wav"));
        const QString vPath = zrSoundFilePath(zrSoundFolder(), name);
        QCOMPARE(vPath.isEmpty(), !found);
        if (found)
            QCOMPARE(vPath, vRig.FStation.zrFile(QStringLiteral("sound/call.wav")));
    }

    void playAudioPlaysFilesAndSpeaksTheRest_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("wave file") << QStringLiteral("call.wav") << QStringList{QStringLiteral("play call.wav")};
        QTest::newRow("missing file") << QStringLiteral("bell.wav") << QStringList{QStringLiteral("speak bell.wav")};
        QTest::newRow("two words, no files")
            << QStringLiteral("Nurse Room") << QStringList{QStringLiteral("speak Nurse"), QStringLiteral("speak Room")};
        QTest::newRow("mixed, extra blanks")
            << QStringLiteral("  Room  call.wav 12 ")
            << QStringList{QStringLiteral("speak Room"), QStringLiteral("play call.wav"), QStringLiteral("speak 12")};
        QTest::newRow("outside the folder")
            << QStringLiteral("../outside.wav") << QStringList{QStringLiteral("speak ../outside.wav")};
        QTest::newRow("blank") << QStringLiteral("   ") << QStringList{};
    }
    void playAudioPlaysFilesAndSpeaksTheRest()
    {
        QFETCH(QString, names);
        QFETCH(QStringList, heard);
        ZRSoundRig vRig({QStringLiteral("call.wav")});
        zrPlayAudio(vRig.FPlayer, names, ZRSoundPlayer::cSndSync);
        QCOMPARE(vRig.FOutput.zrLines(), heard);
    }

    void playAudioUsesTheGivenFolder()
    {
        ZRSoundRig vRig;
        zrWriteWave(vRig.FStation.zrFile(QStringLiteral("file/chime.wav")));
        zrPlayAudio(vRig.FPlayer, QStringLiteral("chime.wav"), ZRSoundPlayer::cSndSync,
                    vRig.FStation.zrFile(QStringLiteral("file")));
        zrPlayAudio(vRig.FPlayer, QStringLiteral("chime.wav"), ZRSoundPlayer::cSndSync);
        QCOMPARE(vRig.FOutput.zrLines(),
                 (QStringList{QStringLiteral("play chime.wav"), QStringLiteral("speak chime.wav")}));
    }

    // A sound playing asynchronously, then a second one with the given flags.
    void playerFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("firstCutOff");
        QTest::addColumn<bool>("secondHeard");
        QTest::newRow("0 cuts off") << int(ZRSoundPlayer::cSndSync) << true << true;
        QTest::newRow("16 waits for it") << int(ZRSoundPlayer::cSndNoStop) << false << true;
        QTest::newRow("17 yields") << cNoStopAsync << false << false;
        QTest::newRow("1 cuts off") << int(ZRSoundPlayer::cSndAsync) << true << true;
    }
    void playerFlags()
    {
        QFETCH(int, flags);
        QFETCH(bool, firstCutOff);
        QFETCH(bool, secondHeard);
        ZRRecordingSoundOutput vOutput;
        // Long enough that the second request surely comes while the first one plays.
        vOutput.zrSetDuration(QStringLiteral("first"), 3000);
        ZRSoundPlayer vPlayer(vOutput);
        vPlayer.zrSpeak(QStringLiteral("first"), cNoStopAsync);
        QTRY_COMPARE_WITH_TIMEOUT(vOutput.zrCount(), 1, cWait);
        vPlayer.zrSpeak(QStringLiteral("second"), flags);
        QTRY_VERIFY_WITH_TIMEOUT(!vPlayer.zrIsPlaying(), cWait);
        const QList<ZRHeardSound> vSounds = vOutput.zrSounds();
        QCOMPARE(vSounds.first().FCutOff, firstCutOff);
        QCOMPARE(vSounds.size(), secondHeard ? 2 : 1);
        if (secondHeard)
            QVERIFY(vSounds.at(1).FStartMSecs >= vSounds.at(0).FEndMSecs);
    }

    void thinning_data()
    {
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<qint64>("played");
        QTest::addColumn<QList<qint64>>("after");
        using L = QList<qint64>;
        QTest::newRow("played call keeps its repeats") << L{7, 7} << qint64(7) << L{7, 7};
        QTest::newRow("single records stay") << L{8, 9} << qint64(7) << L{8, 9};
        QTest::newRow("one repeat less per call") << L{8, 8, 8, 9, 9} << qint64(7) << L{8, 8, 9};
        QTest::newRow("interleaved: back-most goes") << L{8, 9, 8, 9} << qint64(7) << L{8, 9};
        QTest::newRow("sounds of no call stay") << L{-1, -1, 8} << qint64(7) << L{-1, -1, 8};
        QTest::newRow("mixed") << L{-1, 7, 8, 8, 7, -1} << qint64(7) << L{-1, 7, 8, 7, -1};
        QTest::newRow("empty") << L{} << qint64(7) << L{};
    }
    void thinning()
    {
        QFETCH(QList<qint64>, before);
        QFETCH(qint64, played);
        QFETCH(QList<qint64>, after);
        QList<ZRSoundRecord> vRecords;
        for (qint64 vId : before)
            vRecords << ZRSoundRecord{vId, QString::number(vId)};
        zrThinSoundList(vRecords, played);
        QCOMPARE(zrIds(vRecords), after);
    }

    void callSoundRepeatThreePlaysThreeTimesInOrder()
    {
        ZRSoundRig vRig({QStringLiteral("call.wav")});
        ZRSoundThreads vThreads;
        zrStartCallSoundThread(vThreads, vRig.FList, 41, QStringLiteral("call.wav"), ZRSoundSettings{true, 3});
        QVERIFY(vThreads.zrWaitForDone(cWait));
        QCOMPARE(vRig.FList.zrRecords(), QList<ZRSoundRecord>(3, ZRSoundRecord{41, QStringLiteral("call.wav")}));

        vRig.FOutput.zrSetDuration(40);
        vRig.FLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrCount(), 3, cWait);
        QTRY_VERIFY_WITH_TIMEOUT(vRig.FList.zrRecords().isEmpty() && !vRig.FPlayer.zrIsPlaying(), cWait);
        vRig.FLoop.zrStop();
        const QList<ZRHeardSound> vSounds = vRig.FOutput.zrSounds();
        QCOMPARE(vRig.FOutput.zrLines(), QStringList(3, QStringLiteral("play call.wav")));
        for (qsizetype i = 1; i < vSounds.size(); ++i)
            QVERIFY(vSounds.at(i).FStartMSecs >= vSounds.at(i - 1).FEndMSecs);
    }

    void callSoundRecords_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<bool>("soundsOn");
        QTest::addColumn<QList<qint64>>("ids");
        using L = QList<qint64>;
        // The list holds a completion sound and an older record of call 41 beforehand.
        QTest::newRow("repeat press replaces") << 2 << true << L{41, 41, -1};
        QTest::newRow("repeat 0 counts as 1") << 0 << true << L{41, -1};
        QTest::newRow("sounds off queue nothing") << 3 << false << L{-1};
    }
    void callSoundRecords()
    {
        QFETCH(int, repeat);
        QFETCH(bool, soundsOn);
        QFETCH(QList<qint64>, ids);
        ZRSoundList vList;
        vList.zrInsertFront(ZRSoundRecord{41, QStringLiteral("old.wav")});
        vList.zrInsertFront(ZRSoundRecord{-1, QStringLiteral("canceled.wav")});
        zrQueueCallSound(vList, 41, QStringLiteral("call.wav"), ZRSoundSettings{soundsOn, repeat});
        const QList<ZRSoundRecord> vRecords = vList.zrRecords();
        QCOMPARE(zrIds(vRecords), ids);
        for (const ZRSoundRecord &vRecord : vRecords)
            QVERIFY(vRecord.FCAL_SOUND != QLatin1String("old.wav"));
    }

    void completionDeletesTheWaitingRecords()
    {
        ZRSoundRig vRig;
        zrQueueCallSound(vRig.FList, 41, QStringLiteral("call.wav"), ZRSoundSettings{true, 3});
        vRig.FOutput.zrSetDuration(3000);
        vRig.FLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrCount(), 1, cWait);
        // The main thread's calls return while the sound still plays: the loop holds no lock then.
        vRig.FList.zrDeleteCall(41);
        vRig.FList.zrInsertFront(ZRSoundRecord{-1, QStringLiteral("canceled.wav")});
        QCOMPARE(vRig.FOutput.zrSounds().first().FEndMSecs, qint64(-1));
        QCOMPARE(vRig.FList.zrRecords(), QList<ZRSoundRecord>{(ZRSoundRecord{-1, QStringLiteral("canceled.wav")})});
        vRig.FList.zrClear();
        QTRY_VERIFY_WITH_TIMEOUT(!vRig.FPlayer.zrIsPlaying(), cWait);
        vRig.FLoop.zrStop();
        QCOMPARE(vRig.FOutput.zrLines(), QStringList{QStringLiteral("speak call.wav")});
    }

    // Records that come while a sound plays are queued and thinned as if they had waited for it.
    void soundsQueuedDuringASoundKeepTheirOrder()
    {
        ZRSoundRig vRig;
        vRig.FOutput.zrSetDuration(QStringLiteral("first"), 400);
        vRig.FList.zrInsertFront(ZRSoundRecord{41, QStringLiteral("first")});
        vRig.FLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrCount(), 1, cWait);
        zrQueueCallSound(vRig.FList, 42, QStringLiteral("second"), ZRSoundSettings{true, 3});
        vRig.FList.zrInsertFront(ZRSoundRecord{41, QStringLiteral("again")});
        vRig.FList.zrInsertFront(ZRSoundRecord{-1, QStringLiteral("canceled")});
        QCOMPARE(vRig.FOutput.zrSounds().first().FEndMSecs, qint64(-1));
        QTRY_VERIFY_WITH_TIMEOUT(vRig.FList.zrRecords().isEmpty() && !vRig.FPlayer.zrIsPlaying(), cWait);
        vRig.FLoop.zrStop();
        // After "canceled" and again after "again" call 42 loses its back-most record.
        QCOMPARE(vRig.FOutput.zrLines(), (QStringList{QStringLiteral("speak first"), QStringLiteral("speak canceled"),
                                                      QStringLiteral("speak again"), QStringLiteral("speak second")}));
    }

    void warningFollowsTheFlagWithSoundsOff()
    {
        ZRSoundRig vRig({QStringLiteral("warning.wav")});
        zrQueueCallSound(vRig.FList, 41, QStringLiteral("call.wav"), ZRSoundSettings{false, 3});
        QVERIFY(vRig.FList.zrRecords().isEmpty());
        vRig.FOutput.zrSetDuration(20);
        vRig.FWarning.store(true);
        vRig.FLoop.zrStart();
        QTRY_VERIFY_WITH_TIMEOUT(vRig.FOutput.zrCount() >= 3, cWait);
        vRig.FWarning.store(false);
        QTRY_VERIFY_WITH_TIMEOUT(!vRig.FPlayer.zrIsPlaying(), cWait);
        const int vHeard = vRig.FOutput.zrCount();
        QTest::qWait(200);
        QCOMPARE(vRig.FOutput.zrCount(), vHeard);
        vRig.FLoop.zrStop();
        for (const ZRHeardSound &vSound : vRig.FOutput.zrSounds()) {
            QCOMPARE(vSound.FName, QStringLiteral("warning.wav"));
            QVERIFY(!vSound.FCutOff);
        }
    }

    // Without a device the warning is tried once, then again only after a while.
    void missingDeviceIsRetriedSlowly()
    {
        ZRTestClock vClock;
        ZRSoundRig vRig({QStringLiteral("warning.wav")});
        vRig.FOutput.zrSetDeviceMissing(true);
        vRig.FWarning.store(true);
        vRig.FLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrAttempts(), 1, cWait);
        // Some thirty rounds of the loop.
        QTest::qWait(300);
        QCOMPARE(vRig.FOutput.zrAttempts(), 1);
        vClock.zrAdvanceSeconds(6);
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrAttempts(), 2, cWait);
        vRig.FOutput.zrSetDeviceMissing(false);
        vClock.zrAdvanceSeconds(6);
        QTRY_VERIFY_WITH_TIMEOUT(vRig.FOutput.zrCount() >= 1, cWait);
        vRig.FLoop.zrStop();
        QCOMPARE(vRig.FOutput.zrLines().first(), QStringLiteral("play warning.wav"));
    }

    // A missing warning.wav is spoken, but looked for and spoken only now and then, and logged once.
    void missingWarningFileIsRetriedSlowly()
    {
        ZRTestClock vClock;
        ZRSoundRig vRig;
        vRig.FWarning.store(true);
        vRig.FLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrCount(), 1, cWait);
        QTest::qWait(300);
        QCOMPARE(vRig.FOutput.zrLines(), QStringList{QStringLiteral("speak warning.wav")});
        vClock.zrAdvanceSeconds(6);
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrCount(), 2, cWait);
        QCOMPARE(zrLogLines(vRig.FStation, QStringLiteral("Sound file not found")).size(), 1);

        zrWriteWave(vRig.FStation.zrFile(QStringLiteral("sound/warning.wav")));
        vClock.zrAdvanceSeconds(6);
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrLines().last(), QStringLiteral("play warning.wav"), cWait);
        vRig.FLoop.zrStop();
    }

    void callSoundWaitsForTheWarningToEnd()
    {
        ZRSoundRig vRig({QStringLiteral("warning.wav")});
        vRig.FOutput.zrSetDuration(QStringLiteral("warning.wav"), 300);
        vRig.FWarning.store(true);
        vRig.FLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrCount(), 1, cWait);
        vRig.FWarning.store(false);
        vRig.FList.zrInsertFront(ZRSoundRecord{41, QStringLiteral("Room")});
        QTRY_VERIFY_WITH_TIMEOUT(vRig.FList.zrRecords().isEmpty() && !vRig.FPlayer.zrIsPlaying(), cWait);
        vRig.FLoop.zrStop();
        // On a slow machine a second warning may have started before the flag went down.
        const QList<ZRHeardSound> vSounds = vRig.FOutput.zrSounds();
        QStringList vLines = vRig.FOutput.zrLines();
        QCOMPARE(vLines.takeLast(), QStringLiteral("speak Room"));
        QVERIFY(!vLines.isEmpty());
        QCOMPARE(vLines, QStringList(vLines.size(), QStringLiteral("play warning.wav")));
        for (qsizetype i = 1; i < vSounds.size(); ++i) {
            QVERIFY(!vSounds.at(i - 1).FCutOff);
            QVERIFY(vSounds.at(i).FStartMSecs >= vSounds.at(i - 1).FEndMSecs);
        }
    }

    void twoWordBellSoundIsSpokenWordByWord()
    {
        ZRSoundRig vRig;
        ZRFakeBells vBells;
        vBells.FRows = {QStringLiteral("Nurse Room")};
        routine_PlayBellSound(vRig.FList, vBells, QStringLiteral("A1B2C3"), QStringLiteral("14"));
        vRig.FLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrCount(), 2, cWait);
        vRig.FLoop.zrStop();
        QCOMPARE(vRig.FOutput.zrLines(), (QStringList{QStringLiteral("speak Nurse"), QStringLiteral("speak Room")}));
    }

    void playBellSound_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("key16");
        QTest::addColumn<QString>("queued");
        QTest::newRow("one row") << QStringList{QStringLiteral("bell.wav")} << QStringLiteral("F4")
                                 << QStringLiteral("bell.wav");
        QTest::newRow("two rows") << QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav")}
                                  << QStringLiteral("F4") << QString();
        QTest::newRow("no row, call key") << QStringList{} << QStringLiteral("14") << QString();
        QTest::newRow("no row, repeater key") << QStringList{} << QStringLiteral("D8") << QString();
        for (const char *vKey : {"F4", "E4", "84", "24", "34", "44", "54", "64", "74", "A4", "B4", "C4", "D4"})
            QTest::newRow(qPrintable(QStringLiteral("no row, cancel key %1").arg(QLatin1String(vKey))))
                << QStringList{} << QString::fromLatin1(vKey) << QStringLiteral("canceled.wav");
    }
    void playBellSound()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, key16);
        QFETCH(QString, queued);
        const QList<ZRSoundRecord> vWaiting{ZRSoundRecord{41, QStringLiteral("call.wav")}};
        const QList<ZRSoundRecord> vExpected =
            queued.isEmpty() ? vWaiting : QList<ZRSoundRecord>{ZRSoundRecord{-1, queued}} + vWaiting;

        ZRFakeBells vBells;
        vBells.FRows = rows;
        ZRSoundList vByKey;
        vByKey.zrInsertFront(vWaiting.first());
        routine_PlayBellSound(vByKey, vBells, QStringLiteral("A1B2C3"), key16);
        QCOMPARE(vByKey.zrRecords(), vExpected);
        QCOMPARE(vBells.FChip, QStringLiteral("A1B2C3"));
        QCOMPARE(vBells.FKey16, key16);

        vBells.FCall = ZRCallBell{QStringLiteral("D4E5F6"), key16};
        ZRSoundList vByCall;
        vByCall.zrInsertFront(vWaiting.first());
        routine_PlayBellSound(vByCall, vBells, qint64(77));
        QCOMPARE(vBells.FCalId, qint64(77));
        QCOMPARE(vBells.FChip, QStringLiteral("D4E5F6"));
        QCOMPARE(vByCall.zrRecords(), vExpected);
    }

    void playBellSoundOfAMissingCallDoesNothing()
    {
        ZRFakeBells vBells;
        ZRSoundList vList;
        routine_PlayBellSound(vList, vBells, qint64(77));
        QVERIFY(vList.zrRecords().isEmpty());
        QVERIFY(vBells.FKey16.isEmpty());
    }

    void playAudioThreadPlaysOnceUnlessStopped()
    {
        ZRSoundRig vRig;
        ZRSoundThreads vThreads;
        zrPlayAudioThread(vThreads, vRig.FPlayer, QStringLiteral("canceled.wav"), ZRSoundPlayer::cSndSync);
        QVERIFY(vThreads.zrWaitForDone(cWait));
        QCOMPARE(vRig.FOutput.zrLines(), QStringList{QStringLiteral("speak canceled.wav")});
        vThreads.zrStop();
        zrPlayAudioThread(vThreads, vRig.FPlayer, QStringLiteral("canceled.wav"), ZRSoundPlayer::cSndSync);
        QVERIFY(vThreads.zrWaitForDone(cWait));
        QCOMPARE(vRig.FOutput.zrCount(), 1);
    }

    void stoppingTheLoopCutsOffItsSound()
    {
        ZRSoundRig vRig;
        zrQueueCallSound(vRig.FList, 41, QStringLiteral("Room"), ZRSoundSettings{true, 2});
        vRig.FOutput.zrSetDuration(10 * 60 * 1000);
        vRig.FLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FOutput.zrCount(), 1, cWait);
        vRig.FLoop.zrStop();
        QVERIFY(!vRig.FLoop.zrIsRunning());
        QCOMPARE(vRig.FOutput.zrCount(), 1);
        QVERIFY(vRig.FOutput.zrSounds().first().FCutOff);
        QVERIFY(!vRig.FPlayer.zrIsPlaying());
    }

    // The real sound card path: without a device it logs once and never waits.
    void alsaOutputWithoutDeviceLogsOnce()
    {
        ZRTestStation vStation;
        zrWriteWave(vStation.zrFile(QStringLiteral("sound/call.wav")));
        ZRAlsaSoundOutput vOutput;
        const std::atomic_bool vKeepPlaying{false};
        vOutput.zrPlayWave(vStation.zrFile(QStringLiteral("sound/call.wav")), vKeepPlaying);
        vOutput.zrSpeak(QStringLiteral("Room"), vKeepPlaying);
        vOutput.zrSpeak(QStringLiteral("Room"), vKeepPlaying);
        vOutput.zrPlayWave(vStation.zrFile(QStringLiteral("sound/call.wav")), vKeepPlaying);
        QVERIFY(zrLogLines(vStation, QStringLiteral("Text-to-speech cannot start")).isEmpty() ||
                ZRSpeech::zrEngine().isEmpty());
        if (ZRAlsaSoundOutput::zrDeviceOpens())
            QSKIP("this machine has a sound device");
        QCOMPARE(zrLogLines(vStation, QStringLiteral("Sound device \"default\" cannot be opened")).size(), 1);
        if (!ZRSpeech::zrEngine().isEmpty())
            QCOMPARE(zrLogLines(vStation, QStringLiteral("Text-to-speech cannot be heard")).size(), 1);
    }

    // An engine that is not there is reported at once, whatever the text.
    void speechWithoutTheEngineIsSkipped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("error");
        QTest::newRow("none installed") << QString() << QStringLiteral("no engine is installed");
        QTest::newRow("unknown engine") << QStringLiteral("no-such-engine")
                                        << QStringLiteral("engine \"no-such-engine\"");
    }

    void speechWithoutTheEngineIsSkipped()
    {
        QFETCH(QString, engine);
        QFETCH(QString, error);
        QString vError;
        const std::atomic_bool vKeepPlaying{false};
        QCOMPARE(ZRSpeech::zrSpeak(QStringLiteral("Room 1"), vKeepPlaying, vError, engine),
                 ZRSpeech::ZRResult::zrNoEngine);
        QVERIFY2(vError.startsWith(error), qPrintable(vError));
    }

    // With the engine installed, a cut-off given before the text returns without a word.
    void speechCutOffBeforeItStarts()
    {
        if (ZRSpeech::zrEngine().isEmpty())
            QSKIP("no text-to-speech engine is installed here");
        QString vError;
        const std::atomic_bool vCutOff{true};
        QCOMPARE(ZRSpeech::zrSpeak(QStringLiteral("Room 1"), vCutOff, vError), ZRSpeech::ZRResult::zrSpoken);
        QVERIFY2(vError.isEmpty(), qPrintable(vError));
    }

    void alsaOutputLogsAnUnreadableFileOnce()
    {
        ZRTestStation vStation;
        vStation.zrWriteText(QStringLiteral("sound/broken.wav"), QStringLiteral("not a wave"));
        ZRAlsaSoundOutput vOutput;
        const std::atomic_bool vKeepPlaying{false};
        for (int i = 0; i < 3; ++i)
            vOutput.zrPlayWave(vStation.zrFile(QStringLiteral("sound/broken.wav")), vKeepPlaying);
        QCOMPARE(zrLogLines(vStation, QStringLiteral("Sound file cannot be read")).size(), 1);
    }

    void alsaLoopWithWarningStopsCleanly()
    {
        ZRTestStation vStation;
        zrWriteWave(vStation.zrFile(QStringLiteral("sound/warning.wav")));
        ZRSoundList vList;
        zrQueueCallSound(vList, 41, QStringLiteral("Nurse call.wav"), ZRSoundSettings{true, 2});
        ZRAlsaSoundOutput vOutput;
        ZRSoundPlayer vPlayer(vOutput);
        std::atomic_bool vWarning{true};
        ZRSoundPlayThread vLoop(vList, vPlayer, vWarning);
        vLoop.zrStart();
        QTRY_VERIFY_WITH_TIMEOUT(vList.zrRecords().isEmpty(), cWait);
        vLoop.zrStop();
        QVERIFY(!vLoop.zrIsRunning());
    }
};

QTEST_GUILESS_MAIN(tst_EngineSound)
#include "tst_engine_sound.moc"
