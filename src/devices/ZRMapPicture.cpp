#include "devices/ZRMapPicture.h"

#include "common/ZRException.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QStringList>

namespace ZRMapPicture {

namespace {

QImage zrRead(const QByteArray &aBytes, QString *aError)
{
    QBuffer vBuffer;
    vBuffer.setData(aBytes);
    vBuffer.open(QIODevice::ReadOnly);
    QImageReader vReader(&vBuffer);
    vReader.setAutoTransform(true);
    const QSize vSize = vReader.size();
    if (vSize.isValid() && std::max(vSize.width(), vSize.height()) > cMaxShownSide)
        vReader.setScaledSize(vSize.scaled(cMaxShownSide, cMaxShownSide, Qt::KeepAspectRatio));
    QImage vImage = vReader.read();
    if (vImage.isNull() && vReader.scaledSize().isValid()) {
        // Some decoders (16 bits per channel) cannot scale while reading: read whole, then scale.
        vBuffer.seek(0);
        QImageReader vWhole(&vBuffer);
        vWhole.setAutoTransform(true);
        vImage = vWhole.read();
        if (!vImage.isNull())
            vImage = vImage.scaled(vSize.scaled(cMaxShownSide, cMaxShownSide, Qt::KeepAspectRatio), Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
    }
    if (vImage.isNull() && aError)
        *aError = vReader.errorString();
    return vImage;
}

// More than 8 bits per channel: what the map view and every other station decode safely is
// the same plan at 8 bits, as PNG.
bool zrIsDeep(const QImage &aImage)
{
    switch (aImage.format()) {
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

} // namespace

QByteArray zrReadFile(const QString &aFileName)
{
    QFile vFile(aFileName);
    if (!vFile.open(QIODevice::ReadOnly))
        throw ZRError(QStringLiteral("Cannot open the picture file \"%1\": %2").arg(aFileName, vFile.errorString()));
    const QByteArray vBytes = vFile.readAll();
    QString vError;
    const QImage vImage = zrRead(vBytes, &vError);
    if (vImage.isNull())
        throw ZRError(QStringLiteral("The file \"%1\" is not a picture: %2").arg(aFileName, vError));
    QBuffer vProbe;
    vProbe.setData(vBytes);
    vProbe.open(QIODevice::ReadOnly);
    const QImage vWhole = QImageReader(&vProbe).read();
    if (!zrIsDeep(vWhole))
        return vBytes;
    QByteArray vEight;
    QBuffer vOut(&vEight);
    vOut.open(QIODevice::WriteOnly);
    vWhole.convertToFormat(vWhole.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32).save(&vOut, "PNG");
    return vEight;
}

QImage zrDecode(const QByteArray &aBytes)
{
    return aBytes.isEmpty() ? QImage() : zrRead(aBytes, nullptr);
}

QString zrFileFilter()
{
    QStringList vPatterns;
    for (const QByteArray &vFormat : QImageReader::supportedImageFormats())
        vPatterns << QStringLiteral("*.") + QString::fromLatin1(vFormat);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(vPatterns.join(QLatin1Char(' ')));
}

} // namespace ZRMapPicture
