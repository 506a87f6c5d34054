#pragma once

#include "engine/sound/ZRSoundPlayer.h"

#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <stop_token>

// The station folder's "sound".
QString zrSoundFolder();

// The file aName names inside aFolder, or '' when there is no such file. A name that would
// lead out of the folder ("../x", an absolute path) names no file.
QString zrSoundFilePath(const QString &aFolder, const QString &aName);

// Every blank-separated name in order: a file in the folder is played with aFlags, any other
// name is spoken. An empty folder means the sound folder.
void zrPlayAudio(ZRSoundPlayer &aPlayer, const QString &aSoundNames, int aFlags, const QString &aFolder = QString(),
                 std::stop_token aStop = {});

// The short threads of the sound routines. Work started after zrStop never runs; zrStop
// waits for the work already running.
class ZRSoundThreads
{
public:
    ZRSoundThreads();
    ~ZRSoundThreads();
    ZRSoundThreads(const ZRSoundThreads &) = delete;
    ZRSoundThreads &operator=(const ZRSoundThreads &) = delete;

    void zrStart(std::function<void()> aWork);
    bool zrWaitForDone(int aMSecs = -1);
    void zrStop();

private:
    std::atomic_bool FStopped{false};
    QThreadPool FPool;
};

// Play audio once on a short thread.
void zrPlayAudioThread(ZRSoundThreads &aThreads, ZRSoundPlayer &aPlayer, const QString &aSoundNames, int aFlags,
                       const QString &aFolder = QString());
