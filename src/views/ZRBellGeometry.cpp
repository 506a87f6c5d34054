#include "views/ZRBellGeometry.h"

#include <cmath>

namespace ZRBellGeometry {

int zrRoundHalfEven(double aValue)
{
    const double vFloor = std::floor(aValue);
    const double vRest = aValue - vFloor;
    if (vRest > 0.5)
        return int(vFloor) + 1;
    if (vRest < 0.5)
        return int(vFloor);
    return std::fmod(vFloor, 2.0) == 0.0 ? int(vFloor) : int(vFloor) + 1;
}

QRect zrRelativeRect(const QSize &aOwner, double aLeft, double aTop, double aWidth, double aHeight)
{
    const int vWidth = zrRoundHalfEven(aOwner.width() * aWidth);
    const int vHeight = zrRoundHalfEven(aOwner.height() * aHeight);
    const int vLeft = qMax(3, zrRoundHalfEven(aOwner.width() * aLeft) - vWidth / 2);
    const int vTop = qMax(3, zrRoundHalfEven(aOwner.height() * aTop) - vHeight / 2);
    return QRect(vLeft, vTop, vWidth, vHeight);
}

double zrFraction(const QVariant &aValue)
{
    bool vOk = false;
    const double vValue = aValue.isNull() ? 0.0 : aValue.toDouble(&vOk);
    if (!vOk || std::isnan(vValue))
        return 0.0;
    return qBound(0.0, vValue, 1.0);
}

double zrDropFraction(int aPixels, int aExtent)
{
    if (aExtent <= 0)
        return 0.0;
    return qBound(0.0, double(aPixels) / double(aExtent), 1.0);
}

} // namespace ZRBellGeometry
