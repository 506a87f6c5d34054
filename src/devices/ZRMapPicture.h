#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The floor plan of a map: stored as the picture file's own bytes (any format Qt reads), shown
// from a copy no larger than the screen needs, so a plan of tens of megapixels is kept as given
// without holding it decoded at full size.
namespace ZRMapPicture {

// The longer side of the shown copy, in pixels.
inline constexpr int cMaxShownSide = 4096;

// The bytes of aFileName when they are a picture; otherwise raises a message naming the file.
QByteArray zrReadFile(const QString &aFileName);
// The stored bytes as the picture to show; a null image when there are none or they are no
// picture.
QImage zrDecode(const QByteArray &aBytes);
// The file dialog's filter of every format Qt reads.
QString zrFileFilter();

} // namespace ZRMapPicture
