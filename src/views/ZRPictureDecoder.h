#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QObject;

// Pictures from files and the database (floor plans, the logo, bell icons) read under limits:
// the size the header gives is checked before anything is decoded, the decoder's allocation
// limit holds for what a header does not tell, and a picture larger than a screen needs is kept
// reduced. Large pictures decode on a worker, so the GUI thread, which the call engine shares,
// never waits for one.
namespace ZRPictureDecoder {

// Longest side kept of a decoded picture.
inline constexpr int cMaxSide = 4096;
// Pictures whose header gives more pixels are refused undecoded (8192 x 8192).
inline constexpr qint64 cMaxPixels = 8192ll * 8192;
// What one decode may allocate, in MiB: a picture of cMaxPixels at four bytes a pixel, and room.
inline constexpr int cAllocationLimitMiB = 320;

struct ZRDecoded
{
    QImage Image; // null when the bytes are no picture or it is refused
    QString Error;
};

// The header alone: empty when the bytes are a picture within the limits, else why not.
QString zrCheckHeader(const QByteArray &aBytes, qint64 aMaxPixels = cMaxPixels);
ZRDecoded zrDecode(const QByteArray &aBytes, qint64 aMaxPixels = cMaxPixels);
// Decodes on a worker thread; aDone runs on aContext's thread afterwards, and never once aContext
// is deleted.
void zrDecodeLater(const QByteArray &aBytes, QObject *aContext, std::function<void(const ZRDecoded &)> aDone);

} // namespace ZRPictureDecoder
