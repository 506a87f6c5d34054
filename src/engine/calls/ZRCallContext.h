#pragma once

#include "engine/calls/ZRCallNotification.h"
#include "engine/calls/ZRCallSettings.h"
#include "engine/calls/ZRCallView.h"
#include "engine/calls/ZRDatabaseBellSounds.h"
#include "engine/calls/ZRPostQueues.h"
#include "engine/sound/ZRPlayAudio.h"
#include "engine/sound/ZRSoundList.h"

class ZRAccount;
class ZRConnection;

// What the parts of the call engine share: the main thread's connection, the settings, the view
// in use, the notification, the queues and the sounds. Owned by ZRCallEngine.
class ZRCallContext
{
public:
    ZRCallContext(ZRConnection &aConnection, ZRCallSettingsSource aSettings, const ZRAccount &aAccount,
                  ZRSoundList &aSounds, ZRSoundPlayer &aPlayer);

    ZRConnection &zrConnection() const { return FConnection; }
    ZRCallSettings zrSettings() const { return FSettings(); }
    const ZRCallSettingsSource &zrSettingsSource() const { return FSettings; }

    // Not owned; nullptr while no monitoring view exists.
    void zrSetView(ZRCallView *aView) { FView = aView; }
    // A view hidden in the tray still takes calls: its tick runs, and it shows them when it comes back.
    bool zrViewInUse() const { return FView != nullptr; }
    // Empty while no view exists.
    ZRCallList zrCallsOnScreen() const;

    // Not owned; nullptr restores the console form.
    void zrSetNotification(ZRCallNotification *aNotification);
    void routine_ShowCallNotification(const QString &aTitle, const QString &aText, const QDateTime &aTime);

    ZRPostQueues &zrQueues() { return FQueues; }
    ZRSoundList &zrSounds() const { return FSounds; }
    ZRSoundPlayer &zrPlayer() const { return FPlayer; }
    ZRSoundThreads &zrSoundThreads() { return FSoundThreads; }
    ZRBellSoundLookup &zrBellSounds() { return FBellSounds; }

private:
    ZRConnection &FConnection;
    ZRCallSettingsSource FSettings;
    ZRCallView *FView = nullptr;
    ZRConsoleCallNotification FConsole;
    ZRCallNotification *FNotification = &FConsole;
    ZRPostQueues FQueues;
    ZRSoundList &FSounds;
    ZRSoundPlayer &FPlayer;
    ZRDatabaseBellSounds FBellSounds;
    ZRSoundThreads FSoundThreads; // last: its threads end before the rest goes
};

// "yy-mm-dd hh:mm:ss" of a moment, as call rows store it.
QString zrCallTime(const QDateTime &aTime);

// The two texts of a bell's display as one: either alone when the other is blank, else both.
QString routine_GetDisplay(const QString &aDisplay1, const QString &aDisplay2);
// The response info of the log grids: the display, then "(" chip "-" key ")" when a chip is given.
QString func_GetResponseInfo(const QString &aBellChipID, const QString &aBellKey16, const QString &aBellDisplay1,
                             const QString &aBellDisplay2);
