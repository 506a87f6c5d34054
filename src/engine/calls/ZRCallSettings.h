#pragma once

#include "engine/sound/ZRCallSounds.h"

#include <QString>
#include <functional>

class ZRSettings;

// The settings the call engine follows, read fresh for every press and every tick so that a
// change takes effect at once. Tests fill it directly, also with values the catalogue refuses.
struct ZRCallSettings
{
    QString GS_CallingType = QStringLiteral("normal");
    QString GS_Branch;
    QString GS_Device = QStringLiteral("1");
    QString GS_Position_NewCall = QStringLiteral("TOP");
    QString GS_UseMapView = QStringLiteral("0");
    QString GS_VisibleBellManager = QStringLiteral("0");
    bool GB_CallCancelSound = true;
    bool GB_WarningSound = true;
    bool GB_UseChipGroup = false;
    int GI_CallSoundRepeat = 1;
    int GI_SecondsCountDown_DealingTime = 60;
    int GI_SecondsCountDown_RemindCallTime = 120;
    int GI_SecondsCountDown_CancelDelay = 5;

    ZRSoundSettings zrSoundSettings() const { return ZRSoundSettings{GB_CallCancelSound, GI_CallSoundRepeat}; }
};

using ZRCallSettingsSource = std::function<ZRCallSettings()>;

ZRCallSettings zrCallSettings(const ZRSettings &aSettings);
// The station's settings as the engine reads them; aSettings must outlive the source.
ZRCallSettingsSource zrCallSettingsSource(const ZRSettings &aSettings);
