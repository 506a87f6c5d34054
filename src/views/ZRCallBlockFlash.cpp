#include "views/ZRCallBlockFlash.h"

#include "views/ZRViewColor.h"

namespace ZRCallBlockFlash {

namespace {

bool zrIsPending(const QString &aStatus)
{
    return aStatus == QLatin1String("3") || aStatus == QLatin1String("5") || aStatus == QLatin1String("7");
}

// The odd-phase colours of an open status; other statuses change nothing.
void zrFlashOpen(ZRBlockColors &aColors, const QString &aStatus, const QColor &aBellColor,
                 const ZRCallBlockSettings &aSettings)
{
    QColor vBorder;
    QColor vFill;
    if (aStatus == QLatin1String("0")) {
        vBorder = aSettings.ColorFlashBorderUseBellSettingCall ? aBellColor : aSettings.ColorFlashBorderCall;
        vFill = aSettings.ColorFlashBlockUseBellSettingCall ? aBellColor : aSettings.ColorFlashBlockCall;
    } else if (aStatus == QLatin1String("1")) {
        vBorder = aSettings.ColorFlashBorderReCall;
        vFill = aSettings.ColorFlashBlockReCall;
    } else if (aStatus == QLatin1String("8")) {
        vBorder = aSettings.ColorFlashBorderReceive;
        vFill = aSettings.ColorFlashBlockReceive;
    } else {
        return;
    }
    if (aSettings.FlashBorder)
        aColors.Border = vBorder;
    if (aSettings.FlashBlock)
        aColors.Fill = vFill;
}

void zrSteadyPending(ZRBlockColors &aColors, const ZRCallBlockSettings &aSettings)
{
    aColors.Border = aSettings.FlashBorder ? aSettings.ColorFlashBorderComplete : aSettings.ColorDefaultBorder;
    aColors.Fill = aSettings.FlashBlock ? aSettings.ColorFlashBlockComplete : aSettings.ColorDefaultBlock;
}

void zrDefault(ZRBlockColors &aColors, const ZRCallBlockSettings &aSettings)
{
    aColors.Border = aSettings.ColorDefaultBorder;
    aColors.Fill = aSettings.ColorDefaultBlock;
}

void zrOvertime(ZRBlockColors &aColors, const QColor &aBar)
{
    aColors.Bar = aBar;
    aColors.Overtime = true;
}

} // namespace

bool zrIsOddPhase(const QDateTime &aTickNow)
{
    return aTickNow.time().second() % 2 == 1;
}

ZRBlockColors zrResting(const ZRCallBlockSettings &aSettings)
{
    ZRBlockColors vColors;
    zrDefault(vColors, aSettings);
    vColors.Bar = ZRViewColor::zrQColor(ZRViewColor::clLight);
    return vColors;
}

ZRBlockColors zrSingle(const ZRBlockColors &aNow, const QString &aStatus, bool aOddPhase, bool aDealingReached,
                       const QColor &aBellColor, const ZRCallBlockSettings &aSettings)
{
    ZRBlockColors vColors = aNow;
    const QColor vRed = ZRViewColor::zrQColor(ZRColor::clRed);
    if (zrIsPending(aStatus)) {
        zrSteadyPending(vColors, aSettings);
        if (aDealingReached)
            zrOvertime(vColors, vRed);
    } else if (aOddPhase) {
        if (aDealingReached)
            zrOvertime(vColors, vRed);
        zrFlashOpen(vColors, aStatus, aBellColor, aSettings);
    } else {
        zrDefault(vColors, aSettings);
        if (aDealingReached)
            zrOvertime(vColors, ZRViewColor::zrQColor(ZRViewColor::clLight));
    }
    return vColors;
}

ZRBlockColors zrChipGroup(const ZRBlockColors &aNow, const QStringList &aStatuses, bool aOddPhase,
                          const QColor &aBellColor, const ZRCallBlockSettings &aSettings)
{
    ZRBlockColors vColors = aNow;
    if (std::any_of(aStatuses.begin(), aStatuses.end(), zrIsPending)) {
        zrSteadyPending(vColors, aSettings);
    } else if (aOddPhase) {
        if (aStatuses.contains(QLatin1String("1")))
            zrFlashOpen(vColors, QStringLiteral("1"), aBellColor, aSettings);
        else if (aStatuses.contains(QLatin1String("8")))
            zrFlashOpen(vColors, QStringLiteral("8"), aBellColor, aSettings);
        else if (!aStatuses.isEmpty())
            zrFlashOpen(vColors, QStringLiteral("0"), aBellColor, aSettings);
    } else {
        zrDefault(vColors, aSettings);
    }
    return vColors;
}

} // namespace ZRCallBlockFlash
