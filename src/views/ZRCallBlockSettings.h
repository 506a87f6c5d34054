#pragma once

#include <QColor>
#include <QImage>

#include <array>

class ZRSettings;

// The appearance settings a call block follows, colours resolved. Every one of them lays the
// view out again when it changes, so the blocks take a copy when they are made.
struct ZRCallBlockSettings
{
    QColor ColorDefaultBorder;
    QColor ColorDefaultBlock;
    bool FlashBorder = false;
    bool FlashBlock = true;
    bool ColorFlashBorderUseBellSettingCall = false;
    bool ColorFlashBlockUseBellSettingCall = false;
    QColor ColorFlashBorderCall;
    QColor ColorFlashBorderReCall;
    QColor ColorFlashBorderReceive;
    QColor ColorFlashBorderComplete;
    QColor ColorFlashBlockCall;
    QColor ColorFlashBlockReCall;
    QColor ColorFlashBlockReceive;
    QColor ColorFlashBlockComplete;
    // Display1, Display2, ReceiveUser, PassTime.
    std::array<bool, 4> ColorFontUseBellSetting{};
    std::array<QColor, 4> ColorFont;
    // Display1, Display2, ReceiveUser, PassTime, DealingTimeProgressBar.
    std::array<int, 5> PercentageHeightMain{25, 50, 0, 10, 5};
    std::array<int, 5> PercentageHeightSub{20, 20, 20, 20, 20};
    int SecondsCountDownDealingTime = 60;
    QImage Logo;

    static ZRCallBlockSettings zrFrom(const ZRSettings &aSettings);
};
