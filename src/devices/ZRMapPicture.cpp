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
    const QImage vImage = vReader.read();
    if (vImage.isNull() && aError)
        *aError = vReader.errorString();
    return vImage;
}

} // namespace

QByteArray zrReadFile(const QString &aFileName)
{
    QFile vFile(aFileName);
    if (!vFile.open(QIODevice::ReadOnly))
        throw ZRError(QStringLiteral("Cannot open the picture file \"%1\": %2").arg(aFileName, vFile.errorString()));
    const QByteArray vBytes = vFile.readAll();
    QString vError;
    if (zrRead(vBytes, &vError).isNull())
        throw ZRError(QStringLiteral("The file \"%1\" is not a picture: %2").arg(aFileName, vError));
    return vBytes;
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
