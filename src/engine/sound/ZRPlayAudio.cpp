#include "engine/sound/ZRPlayAudio.h"

#include "common/ZRStationFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Threads that wait for the sound list or the card; more only queue behind them.
constexpr int cMaxSoundThreads = 4;
} // namespace

QString zrSoundFolder()
{
    return ZRStationFolder::zrSubPath(QStringLiteral("sound"));
}

QString zrSoundFilePath(const QString &aFolder, const QString &aName)
{
    const QString vFolder = QDir::cleanPath(QDir(aFolder).absolutePath());
    const QString vPath = QDir::cleanPath(QDir(vFolder).absoluteFilePath(aName));
    if (!vPath.startsWith(vFolder + QLatin1Char('/')))
        return QString();
    return QFileInfo(vPath).isFile() ? vPath : QString();
}

void zrPlayAudio(ZRSoundPlayer &aPlayer, const QString &aSoundNames, int aFlags, const QString &aFolder,
                 std::stop_token aStop)
{
    const QString vFolder = aFolder.isEmpty() ? zrSoundFolder() : aFolder;
    for (const QString &vName : aSoundNames.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (aStop.stop_requested())
            return;
        const QString vPath = zrSoundFilePath(vFolder, vName);
        if (vPath.isEmpty())
            aPlayer.zrSpeak(vName, aFlags, aStop);
        else
            aPlayer.zrPlayWave(vPath, aFlags, aStop);
    }
}

ZRSoundThreads::ZRSoundThreads()
{
    FPool.setMaxThreadCount(cMaxSoundThreads);
}

ZRSoundThreads::~ZRSoundThreads()
{
    zrStop();
}

void ZRSoundThreads::zrStart(std::function<void()> aWork)
{
    if (FStopped.load())
        return;
    FPool.start([this, vWork = std::move(aWork)] {
        if (!FStopped.load())
            vWork();
    });
}

bool ZRSoundThreads::zrWaitForDone(int aMSecs)
{
    return FPool.waitForDone(aMSecs);
}

void ZRSoundThreads::zrStop()
{
    FStopped.store(true);
    FPool.clear();
    FPool.waitForDone();
}

void zrPlayAudioThread(ZRSoundThreads &aThreads, ZRSoundPlayer &aPlayer, const QString &aSoundNames, int aFlags,
                       const QString &aFolder)
{
    aThreads.zrStart([&aPlayer, aSoundNames, aFlags, aFolder] { zrPlayAudio(aPlayer, aSoundNames, aFlags, aFolder); });
}
