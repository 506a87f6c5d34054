#include "devices/ZRMapPicture.h"

#include "common/ZRException.h"
#include "views/ZRPictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>

namespace ZRMapPicture {

namespace {

// Far above any plan within the pixel limit in any format Qt reads.
constexpr qint64 cMaxFileBytes = 256ll * 1024 * 1024;

// More than 8 bits per channel: what the map view and every other station decode safely is
// the same plan at 8 bits, as PNG.
bool zrIsDeep(QImage::Format aFormat)
{
    switch (aFormat) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// A deep plan as 8-bit PNG; other pictures as they are (the header says which).
QByteArray zrEightBits(const QByteArray &aBytes)
{
    QBuffer vProbe;
    vProbe.setData(aBytes);
    vProbe.open(QIODevice::ReadOnly);
    QImageReader vReader(&vProbe);
    if (!zrIsDeep(vReader.imageFormat()))
        return aBytes;
    const QImage vWhole = vReader.read();
    if (vWhole.isNull())
        return aBytes;
    QByteArray vEight;
    QBuffer vOut(&vEight);
    vOut.open(QIODevice::WriteOnly);
    vWhole.convertToFormat(vWhole.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32).save(&vOut, "PNG");
    return vEight;
}

} // namespace

QByteArray zrReadFile(const QString &aFileName)
{
    QFile vFile(aFileName);
    if (!vFile.open(QIODevice::ReadOnly))
        throw ZRError(QStringLiteral("Cannot open the picture file \"%1\": %2").arg(aFileName, vFile.errorString()));
    if (vFile.size() > cMaxFileBytes)
        throw ZRError(QStringLiteral("The file \"%1\" is not a picture: it is larger than %2 MiB")
                          .arg(aFileName)
                          .arg(cMaxFileBytes / (1024 * 1024)));
    const QByteArray vBytes = vFile.readAll();
    if (const QString vError = ZRPictureDecoder::zrCheckHeader(vBytes); !vError.isEmpty())
        throw ZRError(QStringLiteral("The file \"%1\" is not a picture: %2").arg(aFileName, vError));
    return zrEightBits(vBytes);
}

QString zrFileFilter()
{
    QStringList vPatterns;
    for (const QByteArray &vFormat : QImageReader::supportedImageFormats())
        vPatterns << QStringLiteral("*.") + QString::fromLatin1(vFormat);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(vPatterns.join(QLatin1Char(' ')));
}

} // namespace ZRMapPicture
