#include "engine/calls/ZRCallSettings.h"

#include "settings/ZRSettings.h"

ZRCallSettings zrCallSettings(const ZRSettings &aSettings)
{
    ZRCallSettings vSettings;
    vSettings.GS_CallingType = aSettings.GS_CallingType();
    vSettings.GS_Branch = aSettings.GS_Branch();
    vSettings.GS_Device = aSettings.GS_Device();
    vSettings.GS_Position_NewCall = aSettings.GS_Position_NewCall();
    vSettings.GS_UseMapView = aSettings.GS_UseMapView();
    vSettings.GS_VisibleBellManager = aSettings.GS_VisibleBellManager();
    vSettings.GB_CallCancelSound = aSettings.GB_CallCancelSound();
    vSettings.GB_WarningSound = aSettings.GB_WarningSound();
    vSettings.GB_UseChipGroup = aSettings.GB_UseChipGroup();
    vSettings.GI_CallSoundRepeat = aSettings.GI_CallSoundRepeat();
    vSettings.GI_SecondsCountDown_DealingTime = aSettings.GI_SecondsCountDown_DealingTime();
    vSettings.GI_SecondsCountDown_RemindCallTime = aSettings.GI_SecondsCountDown_RemindCallTime();
    vSettings.GI_SecondsCountDown_CancelDelay = aSettings.GI_SecondsCountDown_CancelDelay();
    return vSettings;
}

ZRCallSettingsSource zrCallSettingsSource(const ZRSettings &aSettings)
{
    return [&aSettings] { return zrCallSettings(aSettings); };
}
