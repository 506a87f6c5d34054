#pragma once

#include "views/TBell.h"

#include <QByteArray>
#include <QColor>
#include <functional>

class ZRSettings;

// The settings the map view follows, colours resolved; read fresh for every tick and read of the calls.
struct ZRMapViewSettings
{
    ZRBellImageSize BellImage;
    int SecondsCountDownDealingTime = 60;
    bool ColorFontUseBellSettingDisplay1 = false;
    bool ColorFontUseBellSettingDisplay2 = false;
    QColor ColorFontDisplay1 = Qt::black;
    QColor ColorFontDisplay2 = Qt::black;
    QByteArray Logo; // the picture file's bytes

    static ZRMapViewSettings zrFrom(const ZRSettings &aSettings);
};

using ZRMapViewSettingsSource = std::function<ZRMapViewSettings()>;
