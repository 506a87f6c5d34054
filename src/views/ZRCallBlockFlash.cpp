#include "views/ZRCallBlockFlash.h"

#include "engine/calls/ZRCallStatus.h"
#include "ui/ZRContrast.h"
#include "views/ZRViewColor.h"

#include <algorithm>

namespace ZRCallBlockFlash {

namespace {

// The odd-phase colours of an open status; other statuses change nothing.
void zrFlashOpen(ZRBlockColors &aColors, const QString &aStatus, const QColor &aBellColor,
                 const ZRCallBlockSettings &aSettings)
{
    QColor vBorder;
    QColor vFill;
    if (aStatus == ZRCallStatus::cNew) {
        vBorder = aSettings.ColorFlashBorderUseBellSettingCall ? aBellColor : aSettings.ColorFlashBorderCall;
        vFill = aSettings.ColorFlashBlockUseBellSettingCall ? aBellColor : aSettings.ColorFlashBlockCall;
    } else if (aStatus == ZRCallStatus::cRecall) {
        vBorder = aSettings.ColorFlashBorderReCall;
        vFill = aSettings.ColorFlashBlockReCall;
    } else if (aStatus == ZRCallStatus::cReceived) {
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

// The overdue bar in both phases: red where red stands out from the fill the phase gives the
// block, else black or white, whichever stands out more.
void zrOvertime(ZRBlockColors &aColors)
{
    const QColor vRed = ZRViewColor::zrQColor(ZRColor::clRed);
    aColors.Bar =
        ZRContrast::zrRatio(vRed, aColors.Fill) >= ZRContrast::zrShapeRatio ? vRed : ZRContrast::zrTextOn(aColors.Fill);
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
    if (ZRCallStatus::zrIsPending(aStatus))
        zrSteadyPending(vColors, aSettings);
    else if (aOddPhase)
        zrFlashOpen(vColors, aStatus, aBellColor, aSettings);
    else
        zrDefault(vColors, aSettings);
    if (aDealingReached)
        zrOvertime(vColors);
    return vColors;
}

ZRBlockColors zrChipGroup(const ZRBlockColors &aNow, const QStringList &aStatuses, bool aOddPhase,
                          const QColor &aBellColor, const ZRCallBlockSettings &aSettings)
{
    ZRBlockColors vColors = aNow;
    if (std::any_of(aStatuses.begin(), aStatuses.end(), &ZRCallStatus::zrIsPending)) {
        zrSteadyPending(vColors, aSettings);
    } else if (aOddPhase) {
        if (aStatuses.contains(ZRCallStatus::cRecall))
            zrFlashOpen(vColors, ZRCallStatus::cRecall, aBellColor, aSettings);
        else if (aStatuses.contains(ZRCallStatus::cReceived))
            zrFlashOpen(vColors, ZRCallStatus::cReceived, aBellColor, aSettings);
        else if (!aStatuses.isEmpty())
            zrFlashOpen(vColors, ZRCallStatus::cNew, aBellColor, aSettings);
    } else {
        zrDefault(vColors, aSettings);
    }
    return vColors;
}

} // namespace ZRCallBlockFlash
