#pragma once

#include "ZRTestBell.h"
#include "ZRTestDatabase.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"

#include "common/ZRNotifier.h"
#include "engine/sound/ZRRecordingSoundOutput.h"
#include "engine/sound/ZRSoundPlayer.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"

#include <QStringList>
#include <memory>

class Tf_Bell;
class ZRReceiverLink;
class ZRSimThread;

// One device screen on a fresh station and database: settings, a notifier whose answers the
// test queues, a recording sound output, and on request a simulated receiver on a pty.
struct ZRDevicesFixture
{
    ZRDevicesFixture();
    ~ZRDevicesFixture();

    // A receiver on a pseudo-terminal, opened by a real receiver link; aBells "CHIP:KEY16:DISPLAY".
    void zrStartReceiver(const QStringList &aBells = {});
    // The screen, shown, with every tab read.
    Tf_Bell &zrOpenScreen();

    // T_BELL as "CHIP KEY16 KEY TYPE TYPESTR-less PAIR RECEIVE SEND GROUP DISPLAYS COLOR SOUND MAP".
    QStringList zrStoredBells();
    qint64 zrAddBell(const ZRTestBellRow &aRow) { return zrInsertTestBell(*FConnection, aRow); }
    // The grid's text of a cell by its caption.
    QString zrCell(int aRow, const QString &aCaption) const;
    int zrColumn(const QString &aCaption) const;

    ZRTestStation FStation;
    ZRTestUserConfig FUserConfig;
    ZRTestDatabase FDatabase;
    std::unique_ptr<ZRConnection> FConnection;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    std::unique_ptr<ZRSettings> FSettings;
    ZRHeadlessNotifier FNotifier;
    ZRRecordingSoundOutput FSoundOutput;
    std::unique_ptr<ZRSoundPlayer> FPlayer;
    std::unique_ptr<ZRSimThread> FSim;
    std::unique_ptr<ZRReceiverLink> FReceiver;
    Tf_Bell *FScreen = nullptr;
};
