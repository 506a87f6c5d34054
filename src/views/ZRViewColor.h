#pragma once

#include "common/ZRColor.h"

#include <QColor>
#include <QString>

class QWidget;

namespace ZRViewColor {

// The light colour of the window and of a calm dealing-time bar (red 217, green 228, blue 243).
inline constexpr ZRColorValue clLight = 15983833;

QColor zrQColor(ZRColorValue aColor);
// A colour setting as drawn; a text that is no colour draws as aFallback.
QColor zrQColor(const QString &aText, ZRColorValue aFallback);

// aWidget filled with aColor behind its children.
void zrSetBackground(QWidget *aWidget, const QColor &aColor);

} // namespace ZRViewColor
