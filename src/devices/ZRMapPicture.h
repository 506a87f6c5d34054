#pragma once

#include <QByteArray>
#include <QString>

// The floor plan of a map: stored as the picture file's own bytes (any format Qt reads), shown
// from a copy no larger than the screen needs (ZRPictureDecoder), so a plan of tens of
// megapixels is kept as given without holding it decoded at full size.
namespace ZRMapPicture {

// The bytes of aFileName when their header shows a picture within the decoder's limits;
// otherwise raises a message naming the file. Nothing is decoded here.
QByteArray zrReadFile(const QString &aFileName);
// The file dialog's filter of every format Qt reads.
QString zrFileFilter();

} // namespace ZRMapPicture
