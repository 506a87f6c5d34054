#pragma once

// The settings catalogue: one row per setting, in the order the loader applies them. The
// fields, readers and setters of ZRSettings, its loader and the descriptors the configuration
// screen lists are all made from these rows; a new setting is one new row here.
//
// X(prefix, name, kind, place, default, rule, effect, load)
//   prefix   GS_ text, GI_ 32-bit integer, GB_ boolean, GD_ double, GO_ picture
//   kind     ZRSettingKind: how an editor shows it (a colour, a "1"/"0" switch, ...)
//   place    ZRSettingPlace: CONFIG.ini section and ident, a per-user value, a column, memory
//   default  what the loader passes when nothing is stored
//   rule     ZRSettingRule: clamp (every number has one), accepted choices, cut, empty value,
//            equality test
//   effect   ZRSettingEffect: what follows a change, besides writing it
//   load     ZRSettingLoad: when the value is read
// clang-format off
#define ZR_SETTINGS_TABLE(X) \
    X(GS, CalvetraSectionVisible, zrSwitch, zrEtc("SectionVisible"), "0", zrAny(), zrNone, zrAtStart) \
    /* The n-th serial port of the system; 0: search the ports. */ \
    X(GI, ComPortNumber, zrInteger, zrEtc("ComPortNumber"), 0, zrRange(0, 256), zrNone, zrAtStart) \
    /* A serial device path; when set it wins over GI_ComPortNumber. */ \
    X(GS, ComPortName, zrText, zrEtc("ComPortName"), "", zrAny(), zrNone, zrAtStart) \
    X(GS, CallingType, zrText, zrEtc("CallingType"), "Cancel", zrChoices("CallingType", "normal", "cancel"), \
      zrCallingType, zrAtStart) \
    /* Unchanged content writes nothing; else the logo is saved under image/ (and a copy named */ \
    /* by the time), written to the database and the view laid out again. */ \
    X(GO, LOGO, zrPicture, zrDatabaseColumn("CNF_LOGO"), ZRLogo(), zrAny(), zrLayout, zrAtStart) \
    /* Read by the post threads too. */ \
    X(GS, Branch, zrText, zrEtc("Branch"), "Unique", zrCutTo(20), zrNone, zrAtStart) \
    X(GS, Title, zrText, zrAppearance("Title"), "QUOR Monitoring Program", zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorBackground_TitleBar, zrColour, zrAppearance("ColorBackgroundTitle"), "clMaroon", zrAny(), zrLayout, \
      zrAtStart) \
    X(GI, PercentageHeight_TitleBar, zrInteger, zrAppearance("PercentageHeightTitle"), 5, zrRange(5, 10), zrLayout, \
      zrAtStart) \
    X(GS, ColorFont_Clock, zrColour, zrAppearance("ColorFontClock"), "clWhite", zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorFont_Title, zrColour, zrAppearance("ColorFontTitle"), "clWhite", zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorFont_CallCount, zrColour, zrAppearance("ColorFontCallCount"), "clWhite", zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorBackground_Client, zrColour, zrAppearance("ColorBackgroundClient"), "clWhite", zrAny(), zrLayout, \
      zrAtStart) \
    X(GB, VisibleLog, zrBoolean, zrAppearance("VisibleLog"), true, zrAny(), zrVisibleLog, zrAtStart) \
    X(GB, VisibleMemo, zrBoolean, zrAppearance("VisibleMemo"), true, zrAny(), zrVisibleMemo, zrAtStart) \
    X(GI, PercentageWidth_MainCallArea, zrInteger, zrAppearance("PercentageWidthMainCallArea"), 60, zrRange(0, 60), \
      zrLayout, zrAtStart) \
    X(GB, VisibleChart, zrBoolean, zrAppearance("VisibleChart"), true, zrAny(), zrVisibleChart, zrAtStart) \
    X(GS, ColorDefault_Border, zrColour, zrAppearance("ColorDefaultBorder"), "clGray", zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorDefaultBlock, zrColour, zrAppearance("ColorDefaultBlock"), "clWhite", zrAny(), zrLayout, zrAtStart) \
    X(GB, Flash_Border, zrBoolean, zrAppearance("FlashBorder"), false, zrAny(), zrLayout, zrAtStart) \
    X(GB, Flash_Block, zrBoolean, zrAppearance("FlashBlock"), true, zrAny(), zrLayout, zrAtStart) \
    X(GB, ColorFlashBorderUseBellSetting_Call, zrBoolean, zrAppearance("ColorFlashBorderUseBellSettingCall"), false, \
      zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorFlashBorder_Call, zrColour, zrAppearance("ColorFlashBorderCall"), "clRed", zrAny(), zrLayout, \
      zrAtStart) \
    X(GS, ColorFlashBorder_ReCall, zrColour, zrAppearance("ColorFlashBorderReCall"), "clBlue", zrAny(), zrLayout, \
      zrAtStart) \
    X(GS, ColorFlashBorder_Receive, zrColour, zrAppearance("ColorFlashBorderReceive"), "$000098FF", zrAny(), \
      zrLayout, zrAtStart) \
    X(GS, ColorFlashBorder_Complete, zrColour, zrAppearance("ColorFlashBorderComplete"), "clGreen", zrAny(), \
      zrLayout, zrAtStart) \
    X(GB, ColorFlashBlockUseBellSetting_Call, zrBoolean, zrAppearance("ColorFlashBlockUseBellSettingCall"), false, \
      zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorFlashBlock_Call, zrColour, zrAppearance("ColorFlashBlockCall"), "clRed", zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorFlashBlock_ReCall, zrColour, zrAppearance("ColorFlashBlockReCall"), "clBlue", zrAny(), zrLayout, \
      zrAtStart) \
    X(GS, ColorFlashBlock_Receive, zrColour, zrAppearance("ColorFlashBlockReceive"), "$000098FF", zrAny(), zrLayout, \
      zrAtStart) \
    X(GS, ColorFlashBlock_Complete, zrColour, zrAppearance("ColorFlashBlockComplete"), "clGreen", zrAny(), zrLayout, \
      zrAtStart) \
    X(GB, ColorFontUseBellSetting_Display1, zrBoolean, zrAppearance("ColorFontUseBellSettingDisplay1"), false, \
      zrAny(), zrLayout, zrAtStart) \
    X(GB, ColorFontUseBellSetting_Display2, zrBoolean, zrAppearance("ColorFontUseBellSettingDisplay2"), false, \
      zrAny(), zrLayout, zrAtStart) \
    X(GB, ColorFontUseBellSetting_ReceiveUser, zrBoolean, zrAppearance("ColorFontUseBellSettingReceiveUser"), false, \
      zrAny(), zrLayout, zrAtStart) \
    X(GB, ColorFontUseBellSetting_PassTime, zrBoolean, zrAppearance("ColorFontUseBellSettingPassTime"), false, \
      zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorFont_Display1, zrColour, zrAppearance("ColorFontDisplay1"), "clBlack", zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorFont_Display2, zrColour, zrAppearance("ColorFontDisplay2"), "clBlack", zrAny(), zrLayout, zrAtStart) \
    X(GS, ColorFont_ReceiveUser, zrColour, zrAppearance("ColorFontReceiveUser"), "clBlack", zrAny(), zrLayout, \
      zrAtStart) \
    X(GS, ColorFont_PassTime, zrColour, zrAppearance("ColorFontPassTime"), "clBlack", zrAny(), zrLayout, zrAtStart) \
    X(GI, PercentageHeight_MainDisplay1, zrInteger, zrAppearance("PercentageHeightMainDisplay1"), 25, \
      zrRange(0, 100), zrLayout, zrAtStart) \
    X(GI, PercentageHeight_MainDisplay2, zrInteger, zrAppearance("PercentageHeightMainDisplay2"), 50, \
      zrRange(0, 100), zrLayout, zrAtStart) \
    /* Written when changed, never read: every start hides the receiving user's line. */ \
    X(GI, PercentageHeight_MainReceiveUser, zrInteger, zrAppearance("PercentageHeightMainReceiveUser"), 0, \
      zrRange(0, 100), zrLayout, zrAtStartUnread) \
    X(GI, PercentageHeight_MainPassTime, zrInteger, zrAppearance("PercentageHeightMainPassTime"), 10, \
      zrRange(0, 100), zrLayout, zrAtStart) \
    X(GI, PercentageHeight_MainDealingTimeProgressBar, zrInteger, \
      zrAppearance("PercentageHeightMainDealingTimeProgressBar"), 5, zrRange(0, 100), zrLayout, zrAtStart) \
    X(GI, PercentageHeight_SubDisplay1, zrInteger, zrAppearance("PercentageHeightSubDisplay1"), 20, zrRange(0, 100), \
      zrLayout, zrAtStart) \
    X(GI, PercentageHeight_SubDisplay2, zrInteger, zrAppearance("PercentageHeightSubDisplay2"), 20, zrRange(0, 100), \
      zrLayout, zrAtStart) \
    X(GI, PercentageHeight_SubReceiveUser, zrInteger, zrAppearance("PercentageHeightSubReceiveUser"), 20, \
      zrRange(0, 100), zrLayout, zrAtStart) \
    X(GI, PercentageHeight_SubPassTime, zrInteger, zrAppearance("PercentageHeightSubPassTime"), 20, zrRange(0, 100), \
      zrLayout, zrAtStart) \
    X(GI, PercentageHeight_SubDealingTimeProgressBar, zrInteger, \
      zrAppearance("PercentageHeightSubDealingTimeProgressBar"), 20, zrRange(0, 100), zrLayout, zrAtStart) \
    X(GI, SubCallCount_Col, zrInteger, zrAppearance("SubCallCountCol"), 2, zrRange(1, 6), zrLayout, zrAtStart) \
    X(GI, SubCallCount_Row, zrInteger, zrAppearance("SubCallCountRow"), 6, zrRange(1, 6), zrLayout, zrAtStart) \
    X(GS, Position_NewCall, zrText, zrAppearance("PositionNewCall"), "TOP", \
      zrChoices("Position NewCall", "top", "bottom"), zrLayout, zrAtStart) \
    X(GB, WarningSound, zrBoolean, zrAppearance("SoundWarning"), true, zrAny(), zrNone, zrAtStart) \
    X(GB, CallCancelSound, zrBoolean, zrAppearance("SoundCallCancel"), true, zrAny(), zrNone, zrAtStart) \
    X(GB, UseChipGroup, zrBoolean, zrEtc("UseChipGroup"), false, zrAny(), zrNone, zrAtStart) \
    X(GI, SecondsCountDown_DealingTime, zrInteger, zrAppearance("SecondsCountDownDealingTime"), 30, \
      zrRange(0, 9999), zrLayout, zrAtStart) \
    X(GI, SecondsCountDown_RemindCallTime, zrInteger, zrAppearance("SecondsCountDownRemindCallTime"), 30, \
      zrRange(0, 9999), zrLayout, zrAtStart) \
    X(GI, SecondsCountDown_CancelDelay, zrInteger, zrAppearance("SecondsCountDownCompleteDelay"), 3, \
      zrRange(0, 9999), zrLayout, zrAtStart) \
    /* Read by the post threads too. */ \
    X(GS, RestPostURL, zrText, zrEtc("RestPostURL"), "", zrAny(), zrNone, zrAtStart) \
    X(GS, DataBackupPath, zrText, zrEtc("DataBackupPath"), ZRStationFolder::zrDataPath(), zrEmptyIsDefault(), \
      zrNone, zrAtStart) \
    /* Always applied: the backup timer is set up again even when the value stays. At most a week. */ \
    X(GI, DataBackupIntervalMinutes, zrInteger, zrEtc("DataBackupIntervalMinutes"), 180, \
      zrOffOrRange(60, 10080).zrAlways(), zrDataBackupInterval, zrAtStart) \
    X(GB, StartWithWindow, zrBoolean, zrEtc("StartWithWindow"), false, zrAny(), zrAutoStart, zrAtStart) \
    /* Percent of the map's width and height: an icon seen from across the room. A stored value \
       stays as it is. */ \
    X(GD, BellImageWidth, zrFloat, zrAppearance("PercentageBellImageWidth"), 6.875, zrRange(1, 100), \
      zrBellImageSize, zrAtStart) \
    X(GD, BellImageHeight, zrFloat, zrAppearance("PercentageBellImageHeight"), 11.23, zrRange(1, 100), \
      zrBellImageSize, zrAtStart) \
    /* Each repeat is one entry of the sound queue. */ \
    X(GI, CallSoundRepeat, zrInteger, zrEtc("CallSoundRepeat"), 1, zrRange(1, 99), zrNone, zrAtStart) \
    /* Always written; it takes effect at the next start. */ \
    X(GS, DataBaseServerIP, zrText, zrEtc("DataBaseServerIP"), "127.0.0.1", zrAny().zrAlways(), zrNone, \
      zrBeforeConnection) \
    /* The escalation to pagers, read by the hosting station at its next start (which logs a */ \
    /* value it cannot use and pages nothing). An empty port: paging off. */ \
    X(GS, PagingPortName, zrText, zrInstallation("PagingPortName"), "", zrAny(), zrNone, zrAtStart) \
    X(GI, PagingBaudRate, zrInteger, zrInstallation("PagingBaudRate"), 9600, zrRange(300, 115200), zrNone, zrAtStart) \
    X(GS, PagingFraming, zrText, zrInstallation("PagingFraming"), "8N1", zrChoices("PagingFraming", "8N1", "7E1"), \
      zrNone, zrAtStart) \
    /* "1": this station polls the paging system; "0": the paging system polls this station. */ \
    X(GS, PagingControlStation, zrSwitch, zrInstallation("PagingControlStation"), "0", zrAny(), zrNone, zrAtStart) \
    X(GS, PagingStationAddress, zrText, zrInstallation("PagingStationAddress"), "1", zrCutTo(1), zrNone, zrAtStart) \
    X(GS, PagingSystemAddress, zrText, zrInstallation("PagingSystemAddress"), "2", zrCutTo(1), zrNone, zrAtStart) \
    /* "seconds:call address" steps; PagingEscalation_<SECTION> keys beside it override it per section. */ \
    X(GS, PagingEscalation, zrText, zrInstallation("PagingEscalation"), "0:101,60:102,180:199", zrAny(), zrNone, \
      zrAtStart) \
    X(GI, PagingTextLength, zrInteger, zrInstallation("PagingTextLength"), 40, zrRange(1, 160), zrNone, zrAtStart) \
    /* Receive mode: "1" the KDE receiver, "2" the KDV receiver. Read by the post threads too. */ \
    X(GS, Device, zrText, zrUserValue("dvc"), "1", zrAny(), zrNone, zrAfterAccount) \
    X(GS, VisibleBellManager, zrSwitch, zrUserValue("vbm"), "0", zrAny(), zrVisibleBellManager, zrAfterAccount) \
    X(GS, VisibleBellType, zrSwitch, zrUserValue("vbt"), "0", zrAny(), zrVisibleBellType, zrAfterAccount) \
    X(GS, UseMapView, zrSwitch, zrUserValue("umv"), "0", zrAny(), zrUseMapView, zrAfterAccount) \
    /* Whether the configuration screen shows its Account tab; set at start, never stored. */ \
    X(GS, ActiveLogin, zrSwitch, zrNotStored(), "1", zrAny(), zrNone, zrNever)
// clang-format on
