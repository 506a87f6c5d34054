#include "config/ZRConfigLayout.h"

namespace ZRConfigLayout {

QStringList zrTabs()
{
    return {cAppearance01, cAppearance02, cEtc, cAccount, cAdmin};
}

const QList<ZRConfigPlace> &zrPlaces()
{
    using I = ZRSettingId;
    static const QList<ZRConfigPlace> vPlaces = [] {
        QList<ZRConfigPlace> v;
        auto vAdd = [&v](const QString &aTab, const QString &aGroup,
                         std::initializer_list<std::pair<I, const char *>> aRows) {
            for (const auto &[vId, vCaption] : aRows)
                v.append({vId, aTab, aGroup, QString::fromUtf8(vCaption)});
        };
        vAdd(cAppearance01, QStringLiteral("Title bar"),
             {{I::GS_Title, "Title"},
              {I::GS_ColorBackground_TitleBar, "Background"},
              {I::GI_PercentageHeight_TitleBar, "Height (% of the window)"},
              {I::GS_ColorFont_Title, "Title text"},
              {I::GS_ColorFont_Clock, "Clock text"},
              {I::GS_ColorFont_CallCount, "Call count text"},
              {I::GO_LOGO, "Logo"}});
        vAdd(cAppearance01, QStringLiteral("Window"),
             {{I::GS_ColorBackground_Client, "Background"},
              {I::GI_PercentageWidth_MainCallArea, "Main block width (% of the call area)"},
              {I::GB_VisibleLog, "Show the call log (Shift+L)"},
              {I::GB_VisibleMemo, "Show the memo (Shift+M)"},
              {I::GB_VisibleChart, "Show the charts (Shift+C)"},
              {I::GS_CalvetraSectionVisible, "Show the section fields"}});
        vAdd(cAppearance01, QStringLiteral("Call blocks"),
             {{I::GS_Position_NewCall, "New calls"},
              {I::GI_SubCallCount_Col, "Small block columns"},
              {I::GI_SubCallCount_Row, "Small block rows"},
              {I::GB_UseChipGroup, "One block per bell chip"}});
        vAdd(cAppearance01, QStringLiteral("Map view"),
             {{I::GD_BellImageWidth, "Bell icon width (% of the map)"},
              {I::GD_BellImageHeight, "Bell icon height (% of the map)"}});

        vAdd(cAppearance02, QStringLiteral("Block"),
             {{I::GS_ColorDefaultBlock, "Block"},
              {I::GS_ColorDefault_Border, "Border"},
              {I::GB_Flash_Block, "Flash the block"},
              {I::GB_Flash_Border, "Flash the border"}});
        vAdd(cAppearance02, QStringLiteral("Block flash colours"),
             {{I::GB_ColorFlashBlockUseBellSetting_Call, "New call in the bell's colour"},
              {I::GS_ColorFlashBlock_Call, "New call"},
              {I::GS_ColorFlashBlock_ReCall, "Recall"},
              {I::GS_ColorFlashBlock_Receive, "Received"},
              {I::GS_ColorFlashBlock_Complete, "Completed"}});
        vAdd(cAppearance02, QStringLiteral("Border flash colours"),
             {{I::GB_ColorFlashBorderUseBellSetting_Call, "New call in the bell's colour"},
              {I::GS_ColorFlashBorder_Call, "New call"},
              {I::GS_ColorFlashBorder_ReCall, "Recall"},
              {I::GS_ColorFlashBorder_Receive, "Received"},
              {I::GS_ColorFlashBorder_Complete, "Completed"}});
        vAdd(cAppearance02, QStringLiteral("Text colours"),
             {{I::GS_ColorFont_Display1, "Display 1"},
              {I::GB_ColorFontUseBellSetting_Display1, "Display 1 in the bell's colour"},
              {I::GS_ColorFont_Display2, "Display 2"},
              {I::GB_ColorFontUseBellSetting_Display2, "Display 2 in the bell's colour"},
              {I::GS_ColorFont_ReceiveUser, "Received by"},
              {I::GB_ColorFontUseBellSetting_ReceiveUser, "Received by in the bell's colour"},
              {I::GS_ColorFont_PassTime, "Time since the call"},
              {I::GB_ColorFontUseBellSetting_PassTime, "Time since the call in the bell's colour"}});
        vAdd(cAppearance02, QStringLiteral("Main block rows (% of the block)"),
             {{I::GI_PercentageHeight_MainDisplay1, "Display 1"},
              {I::GI_PercentageHeight_MainDisplay2, "Display 2"},
              {I::GI_PercentageHeight_MainReceiveUser, "Received by (0 at every start)"},
              {I::GI_PercentageHeight_MainPassTime, "Time since the call"},
              {I::GI_PercentageHeight_MainDealingTimeProgressBar, "Dealing-time bar"}});
        vAdd(cAppearance02, QStringLiteral("Small block rows (% of the block)"),
             {{I::GI_PercentageHeight_SubDisplay1, "Display 1"},
              {I::GI_PercentageHeight_SubDisplay2, "Display 2"},
              {I::GI_PercentageHeight_SubReceiveUser, "Received by"},
              {I::GI_PercentageHeight_SubPassTime, "Time since the call"},
              {I::GI_PercentageHeight_SubDealingTimeProgressBar, "Dealing-time bar"}});

        vAdd(cEtc, QStringLiteral("Calls"),
             {{I::GS_CallingType, "Calling type"},
              {I::GI_SecondsCountDown_DealingTime, "Dealing time (s)"},
              {I::GI_SecondsCountDown_RemindCallTime, "Remind call after (s)"},
              {I::GI_SecondsCountDown_CancelDelay, "Completion delay (s)"},
              {I::GI_CallSoundRepeat, "Call sound repeats"},
              {I::GB_WarningSound, "Warning sound"},
              {I::GB_CallCancelSound, "Call and cancel sounds"}});
        vAdd(cEtc, QStringLiteral("Receiver"),
             {{I::GS_Device, "Receive mode"},
              {I::GS_ComPortName, "Port device"},
              {I::GI_ComPortNumber, "Port number (0: search)"}});
        vAdd(cEtc, QStringLiteral("Backup"),
             {{I::GS_DataBackupPath, "Backup folder"},
              {I::GI_DataBackupIntervalMinutes, "Every (minutes; 0: only at exit)"}});
        vAdd(cEtc, QStringLiteral("Delivery of call events"),
             {{I::GS_RestPostURL, "REST endpoint"}, {I::GS_Branch, "Branch"}});
        vAdd(cEtc, QStringLiteral("Station"), {{I::GB_StartWithWindow, "Start with the desktop session"}});

        vAdd(cAdmin, QStringLiteral("Database"),
             {{I::GS_DataBaseServerIP, "Database server (empty: this station's own file)"}});
        vAdd(cAdmin, QStringLiteral("Paging (from the next start of the hosting station)"),
             {{I::GS_PagingPortName, "Paging port (empty: paging off)"},
              {I::GI_PagingBaudRate, "Baud rate"},
              {I::GS_PagingFraming, "Framing"},
              {I::GS_PagingControlStation, "This station polls the paging system"},
              {I::GS_PagingStationAddress, "Station address"},
              {I::GS_PagingSystemAddress, "Paging system address"},
              {I::GS_PagingEscalation, "Steps (seconds:pager, ...)"},
              {I::GI_PagingTextLength, "Text length"}});
        vAdd(cAdmin, QStringLiteral("Switches"),
             {{I::GS_UseMapView, "Use the map view"},
              {I::GS_VisibleBellManager, "Show bell managers"},
              {I::GS_VisibleBellType, "Show bell types"}});
        return v;
    }();
    return vPlaces;
}

bool zrIsHidden(ZRSettingId aId)
{
    return aId == ZRSettingId::GS_ActiveLogin;
}

} // namespace ZRConfigLayout
