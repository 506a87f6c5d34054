#include "common/ZRColor.h"

#include <array>
#include <utility>

namespace ZRColor {

namespace {
struct ZRNamedColor
{
    const char *Name;
    ZRColorValue Value;
};

// Order matters: the first name of a value is the one written back.
constexpr std::array<ZRNamedColor, 24> cNamedColors{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clLtGray", clSilver},
    {"clDkGray", clGray},
}};
} // namespace

QString zrColorToString(ZRColorValue aColor)
{
    for (const auto &vNamed : cNamedColors) {
        if (vNamed.Value == aColor)
            return QString::fromLatin1(vNamed.Name);
    }
    return QStringLiteral("$%1").arg(static_cast<quint32>(aColor), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ZRColorValue> zrStringToColor(const QString &aText)
{
    const QString vText = aText.trimmed();
    for (const auto &vNamed : cNamedColors) {
        if (vText.compare(QLatin1String(vNamed.Name), Qt::CaseInsensitive) == 0)
            return vNamed.Value;
    }
    bool vOk = false;
    qint64 vValue = 0;
    if (vText.startsWith(QLatin1Char('$'))) {
        const QString vHex = vText.mid(1);
        if (vHex.isEmpty() || vHex.size() > 8)
            return std::nullopt;
        vValue = static_cast<qint64>(vHex.toUInt(&vOk, 16));
        if (vOk)
            return static_cast<ZRColorValue>(static_cast<quint32>(vValue));
        return std::nullopt;
    }
    vValue = vText.toLongLong(&vOk, 10);
    if (!vOk || vValue < INT32_MIN || vValue > INT32_MAX)
        return std::nullopt;
    return static_cast<ZRColorValue>(vValue);
}

quint32 zrColorToArgb(ZRColorValue aColor)
{
    if (aColor < 0 || aColor > 0xFFFFFF)
        return 0xFF000000u;
    const quint32 vBgr = static_cast<quint32>(aColor);
    const quint32 vRed = vBgr & 0xFF;
    const quint32 vGreen = (vBgr >> 8) & 0xFF;
    const quint32 vBlue = (vBgr >> 16) & 0xFF;
    return 0xFF000000u | (vRed << 16) | (vGreen << 8) | vBlue;
}

} // namespace ZRColor
