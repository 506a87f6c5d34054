#include "tst_engine_calls_fixture.h"

#include "ZRTestBell.h"

#include "engine/sound/ZRSoundPlayThread.h"

#include <QtTest>

namespace {
const QString cChip = QStringLiteral("AAAAAA");
constexpr int cWait = 30000;
// Plays until the player stops it, so that "still playing" holds however slow the machine.
constexpr int cUntilCutOff = -1;

ZRTestBell bell(const QString &aKey16, const QString &aType, const QString &aKey, const QString &aSound)
{
    ZRTestBell vBell;
    vBell.BEL_CHIP = cChip;
    vBell.BEL_KEY16 = aKey16;
    vBell.BEL_TYPE = aType;
    vBell.BEL_KEY = aKey;
    vBell.BEL_PAIRCODE = QStringLiteral("1");
    vBell.BEL_SOUND = aSound;
    return vBell;
}
} // namespace

// The main thread's side of the sound list while the view's sound loop plays a long sound.
class tst_engine_completion_sound : public QObject
{
    Q_OBJECT

private slots:
    void completionDuringALongSoundDoesNotWaitForIt()
    {
        ZRCallFixture vF;
        vF.FSettings.GI_CallSoundRepeat = 2;
        vF.zrAddBell(bell(QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("long")));
        vF.zrAddBell(bell(QStringLiteral("F4"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("done")));
        vF.FOutput.zrSetDuration(QStringLiteral("long"), cUntilCutOff);
        std::atomic_bool vWarning{false};
        ZRSoundPlayThread vLoop(vF.FSounds, vF.FPlayer, vWarning);
        vF.zrPress(cChip, QStringLiteral("14"));
        QCOMPARE(vF.zrSoundRecords().size(), 2);
        vLoop.zrStart();
        QTRY_COMPARE_WITH_TIMEOUT(vF.FOutput.zrCount(), 1, cWait);

        // The cancel key: the call's records go inside the completion's transaction and the
        // completing bell's sound is queued, both while "long" plays on.
        vF.zrPress(cChip, QStringLiteral("F4"));
        QCOMPARE(vF.FOutput.zrSounds().first().FEndMSecs, qint64(-1));
        QCOMPARE(vF.zrCalls().first().value(QStringLiteral("CAL_STATUS")).toString().trimmed(), QStringLiteral("3"));
        QCOMPARE(vF.zrSoundRecords(), QList<ZRSoundRecord>{(ZRSoundRecord{-1, QStringLiteral("done")})});

        vF.FPlayer.zrStop();
        QTRY_VERIFY_WITH_TIMEOUT(vF.FSounds.zrRecords().isEmpty() && !vF.FPlayer.zrIsPlaying(), cWait);
        vLoop.zrStop();
        QCOMPARE(vF.FOutput.zrLines(), (QStringList{QStringLiteral("speak long"), QStringLiteral("speak done")}));
    }
};

QTEST_GUILESS_MAIN(tst_engine_completion_sound)
#include "tst_engine_completion_sound.moc"
