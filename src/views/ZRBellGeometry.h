#pragma once

#include <QRect>
#include <QSize>
#include <QVariant>

// Where a bell icon sits on its map: its centre is a fraction (0 to 1) of the map's width and
// height, its size a fraction of the map's size. Shared by the monitoring map and the device
// screen's map, so a bell stands on the same spot of the plan in both.
namespace ZRBellGeometry {

// To the nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4).
int zrRoundHalfEven(double aValue);

// The icon's rectangle on an owner of aOwner: width round(W * aWidth), height round(H * aHeight);
// left round(W * aLeft) minus half the width, top likewise, but never less than 3.
QRect zrRelativeRect(const QSize &aOwner, double aLeft, double aTop, double aWidth, double aHeight);

// A stored BEL_LEFT or BEL_TOP as a fraction: NULL, text that is no number, and NaN give 0;
// values outside 0..1 are brought to the nearest end, so a bad row still shows on the map.
double zrFraction(const QVariant &aValue);

// aPixels of aExtent as a fraction clamped to 0..1 (an extent of 0 gives 0): a drop point.
double zrDropFraction(int aPixels, int aExtent);

} // namespace ZRBellGeometry
