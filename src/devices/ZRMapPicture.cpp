#include "devices/ZRMapPicture.h"

#include "common/ZRException.h"
#include "views/ZRPictureDecoder.h"

#include <QFile>
#include <QImageReader>
#include <QStringList>

namespace ZRMapPicture {

namespace {

// Far above any plan within the pixel limit in any format Qt reads.
constexpr qint64 cMaxFileBytes = 256ll * 1024 * 1024;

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
    return vBytes;
}

QString zrFileFilter()
{
    QStringList vPatterns;
    for (const QByteArray &vFormat : QImageReader::supportedImageFormats())
        vPatterns << QStringLiteral("*.") + QString::fromLatin1(vFormat);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(vPatterns.join(QLatin1Char(' ')));
}

} // namespace ZRMapPicture
