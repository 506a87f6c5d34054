#include "ui/ZRContrast.h"

#include <cmath>

namespace ZRContrast {

namespace {
double zrLinear(double aChannel)
{
    return aChannel <= 0.04045 ? aChannel / 12.92 : std::pow((aChannel + 0.055) / 1.055, 2.4);
}

double zrLuminance(const QColor &aColor)
{
    return 0.2126 * zrLinear(aColor.redF()) + 0.7152 * zrLinear(aColor.greenF()) + 0.0722 * zrLinear(aColor.blueF());
}
} // namespace

double zrRatio(const QColor &aFirst, const QColor &aSecond)
{
    const double vFirst = zrLuminance(aFirst);
    const double vSecond = zrLuminance(aSecond);
    return (qMax(vFirst, vSecond) + 0.05) / (qMin(vFirst, vSecond) + 0.05);
}

QColor zrTextOn(const QColor &aBackground)
{
    return zrFirstReadable({QColor(Qt::black), QColor(Qt::white)}, aBackground, 21.0);
}

QColor zrFirstReadable(const QList<QColor> &aCandidates, const QColor &aBackground, double aRatio)
{
    QColor vBest;
    double vBestRatio = 0;
    for (const QColor &vCandidate : aCandidates) {
        const double vRatio = zrRatio(vCandidate, aBackground);
        if (vRatio >= aRatio)
            return vCandidate;
        if (vRatio > vBestRatio) {
            vBest = vCandidate;
            vBestRatio = vRatio;
        }
    }
    return vBest;
}

} // namespace ZRContrast
