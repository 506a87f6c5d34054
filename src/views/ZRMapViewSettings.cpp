#include "views/ZRMapViewSettings.h"

#include "common/ZRColor.h"
#include "settings/ZRSettings.h"
#include "views/ZRViewColor.h"

ZRMapViewSettings ZRMapViewSettings::zrFrom(const ZRSettings &aSettings)
{
    ZRMapViewSettings vSettings;
    vSettings.BellImage = ZRBellImageSize{aSettings.GD_BellImageWidth(), aSettings.GD_BellImageHeight()};
    vSettings.SecondsCountDownDealingTime = aSettings.GI_SecondsCountDown_DealingTime();
    vSettings.ColorFontUseBellSettingDisplay1 = aSettings.GB_ColorFontUseBellSetting_Display1();
    vSettings.ColorFontUseBellSettingDisplay2 = aSettings.GB_ColorFontUseBellSetting_Display2();
    vSettings.ColorFontDisplay1 = ZRViewColor::zrQColor(aSettings.GS_ColorFont_Display1(), ZRColor::clBlack);
    vSettings.ColorFontDisplay2 = ZRViewColor::zrQColor(aSettings.GS_ColorFont_Display2(), ZRColor::clBlack);
    vSettings.Logo = aSettings.GO_LOGO().Bytes;
    return vSettings;
}
