#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Colour texts of the settings and of BEL_COLOR: a standard name ("clRed"), "$" + 8 hex digits
// in the order 00, blue, green, red, or a decimal number. Values are 0x00BBGGRR.
using ZRColorValue = qint32;

namespace ZRColor {

inline constexpr ZRColorValue clBlack = 0x000000;
inline constexpr ZRColorValue clMaroon = 0x000080;
inline constexpr ZRColorValue clGreen = 0x008000;
inline constexpr ZRColorValue clOlive = 0x008080;
inline constexpr ZRColorValue clNavy = 0x800000;
inline constexpr ZRColorValue clPurple = 0x800080;
inline constexpr ZRColorValue clTeal = 0x808000;
inline constexpr ZRColorValue clGray = 0x808080;
inline constexpr ZRColorValue clSilver = 0xC0C0C0;
inline constexpr ZRColorValue clRed = 0x0000FF;
inline constexpr ZRColorValue clLime = 0x00FF00;
inline constexpr ZRColorValue clYellow = 0x00FFFF;
inline constexpr ZRColorValue clBlue = 0xFF0000;
inline constexpr ZRColorValue clFuchsia = 0xFF00FF;
inline constexpr ZRColorValue clAqua = 0xFFFF00;
inline constexpr ZRColorValue clWhite = 0xFFFFFF;
inline constexpr ZRColorValue clMoneyGreen = 0xC0DCC0;
inline constexpr ZRColorValue clSkyBlue = 0xF0CAA6;
inline constexpr ZRColorValue clCream = 0xF0FBFF;
inline constexpr ZRColorValue clMedGray = 0xA4A0A0;
inline constexpr ZRColorValue clNone = 0x1FFFFFFF;
inline constexpr ZRColorValue clDefault = 0x20000000;

// The standard name where there is one, else "$" + 8 hex digits.
QString zrColorToString(ZRColorValue aColor);

// std::nullopt when the text is not a colour.
std::optional<ZRColorValue> zrStringToColor(const QString &aText);

// 0xAARRGGBB for drawing; special values draw as black.
quint32 zrColorToArgb(ZRColorValue aColor);

} // namespace ZRColor
