#pragma once

#include <QColor>
#include <QList>

// How well one colour reads on another, by the contrast ratio of relative luminances
// (1 for the same colour, 21 for black on white); 4.5 is what normal text needs, 3 large text
// and shapes.
namespace ZRContrast {

inline constexpr double zrTextRatio = 4.5;
inline constexpr double zrShapeRatio = 3.0;

double zrRatio(const QColor &aFirst, const QColor &aSecond);
// Black or white, whichever reads better on aBackground.
QColor zrTextOn(const QColor &aBackground);
// The first of aCandidates that reaches aRatio on aBackground, else the one that comes closest.
QColor zrFirstReadable(const QList<QColor> &aCandidates, const QColor &aBackground, double aRatio);

} // namespace ZRContrast
