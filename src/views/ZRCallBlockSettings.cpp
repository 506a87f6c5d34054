#include "views/ZRCallBlockSettings.h"

#include "settings/ZRSettings.h"
#include "views/ZRPictureDecoder.h"
#include "views/ZRViewColor.h"

namespace {

// A colour setting that is no colour draws in the catalogue's default.
QColor zrColor(const QString &aText, ZRColorValue aDefault)
{
    return ZRViewColor::zrQColor(aText, aDefault);
}

} // namespace

ZRCallBlockSettings ZRCallBlockSettings::zrFrom(const ZRSettings &aSettings)
{
    using namespace ZRColor;
    ZRCallBlockSettings v;
    v.ColorDefaultBorder = zrColor(aSettings.GS_ColorDefault_Border(), clGray);
    v.ColorDefaultBlock = zrColor(aSettings.GS_ColorDefaultBlock(), clWhite);
    v.FlashBorder = aSettings.GB_Flash_Border();
    v.FlashBlock = aSettings.GB_Flash_Block();
    v.ColorFlashBorderUseBellSettingCall = aSettings.GB_ColorFlashBorderUseBellSetting_Call();
    v.ColorFlashBlockUseBellSettingCall = aSettings.GB_ColorFlashBlockUseBellSetting_Call();
    v.ColorFlashBorderCall = zrColor(aSettings.GS_ColorFlashBorder_Call(), clRed);
    v.ColorFlashBorderReCall = zrColor(aSettings.GS_ColorFlashBorder_ReCall(), clBlue);
    v.ColorFlashBorderReceive = zrColor(aSettings.GS_ColorFlashBorder_Receive(), 0x000098FF);
    v.ColorFlashBorderComplete = zrColor(aSettings.GS_ColorFlashBorder_Complete(), clGreen);
    v.ColorFlashBlockCall = zrColor(aSettings.GS_ColorFlashBlock_Call(), clRed);
    v.ColorFlashBlockReCall = zrColor(aSettings.GS_ColorFlashBlock_ReCall(), clBlue);
    v.ColorFlashBlockReceive = zrColor(aSettings.GS_ColorFlashBlock_Receive(), 0x000098FF);
    v.ColorFlashBlockComplete = zrColor(aSettings.GS_ColorFlashBlock_Complete(), clGreen);
    v.ColorFontUseBellSetting = {
        aSettings.GB_ColorFontUseBellSetting_Display1(), aSettings.GB_ColorFontUseBellSetting_Display2(),
        aSettings.GB_ColorFontUseBellSetting_ReceiveUser(), aSettings.GB_ColorFontUseBellSetting_PassTime()};
    v.ColorFont = {
        zrColor(aSettings.GS_ColorFont_Display1(), clBlack), zrColor(aSettings.GS_ColorFont_Display2(), clBlack),
        zrColor(aSettings.GS_ColorFont_ReceiveUser(), clBlack), zrColor(aSettings.GS_ColorFont_PassTime(), clBlack)};
    v.PercentageHeightMain = {
        aSettings.GI_PercentageHeight_MainDisplay1(), aSettings.GI_PercentageHeight_MainDisplay2(),
        aSettings.GI_PercentageHeight_MainReceiveUser(), aSettings.GI_PercentageHeight_MainPassTime(),
        aSettings.GI_PercentageHeight_MainDealingTimeProgressBar()};
    v.PercentageHeightSub = {aSettings.GI_PercentageHeight_SubDisplay1(), aSettings.GI_PercentageHeight_SubDisplay2(),
                             aSettings.GI_PercentageHeight_SubReceiveUser(),
                             aSettings.GI_PercentageHeight_SubPassTime(),
                             aSettings.GI_PercentageHeight_SubDealingTimeProgressBar()};
    v.SecondsCountDownDealingTime = aSettings.GI_SecondsCountDown_DealingTime();
    const ZRLogo &vLogo = aSettings.GO_LOGO();
    if (vLogo.zrIsPicture())
        v.Logo = ZRPictureDecoder::zrDecode(vLogo.Bytes).Image; // held to the picture limits
    return v;
}
