#include "views/ZRPictureDecoder.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QThreadPool>
#include <QtConcurrent>

#include <mutex>

namespace ZRPictureDecoder {

namespace {

// Two pictures at a time at most: a page full of plans must not take every core.
QThreadPool &zrPool()
{
    static QThreadPool *vPool = [] {
        auto *vNew = new QThreadPool;
        vNew->setMaxThreadCount(2);
        return vNew;
    }();
    return *vPool;
}

void zrSetLimit()
{
    static std::once_flag vOnce;
    std::call_once(vOnce, [] { QImageReader::setAllocationLimit(cAllocationLimitMiB); });
}

// Opens the reader on aBuffer; the error, empty when the header is within the limits.
QString zrOpen(QBuffer &aBuffer, QImageReader &aReader, qint64 aMaxPixels)
{
    zrSetLimit();
    aBuffer.open(QIODevice::ReadOnly);
    aReader.setDevice(&aBuffer);
    aReader.setAutoTransform(true);
    if (!aReader.canRead())
        return aReader.errorString();
    const QSize vSize = aReader.size();
    if (vSize.isValid() && qint64(vSize.width()) * vSize.height() > aMaxPixels)
        return QStringLiteral("the picture is %1 x %2 pixels, more than %3 megapixels")
            .arg(vSize.width())
            .arg(vSize.height())
            .arg(aMaxPixels / (1024 * 1024));
    if (vSize.isValid() && std::max(vSize.width(), vSize.height()) > cMaxSide)
        aReader.setScaledSize(vSize.scaled(cMaxSide, cMaxSide, Qt::KeepAspectRatio));
    return QString();
}

} // namespace

QString zrCheckHeader(const QByteArray &aBytes, qint64 aMaxPixels)
{
    if (aBytes.isEmpty())
        return QStringLiteral("there is no picture");
    QBuffer vBuffer;
    vBuffer.setData(aBytes);
    QImageReader vReader;
    return zrOpen(vBuffer, vReader, aMaxPixels);
}

ZRDecoded zrDecode(const QByteArray &aBytes, qint64 aMaxPixels)
{
    if (aBytes.isEmpty())
        return {QImage(), QStringLiteral("there is no picture")};
    QBuffer vBuffer;
    vBuffer.setData(aBytes);
    QImageReader vReader;
    if (const QString vError = zrOpen(vBuffer, vReader, aMaxPixels); !vError.isEmpty())
        return {QImage(), vError};
    QImage vImage = vReader.read();
    if (vImage.isNull())
        return {QImage(), vReader.errorString()};
    // Formats without a size in their header come here unreduced.
    if (vImage.width() > cMaxSide || vImage.height() > cMaxSide)
        vImage = vImage.scaled(cMaxSide, cMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {vImage, QString()};
}

void zrDecodeLater(const QByteArray &aBytes, QObject *aContext, std::function<void(const ZRDecoded &)> aDone)
{
    // The watcher lives with aContext: deleting aContext drops the answer.
    auto *vWatcher = new QFutureWatcher<ZRDecoded>(aContext);
    QObject::connect(vWatcher, &QFutureWatcher<ZRDecoded>::finished, aContext, [vWatcher, vDone = std::move(aDone)] {
        vDone(vWatcher->result());
        vWatcher->deleteLater();
    });
    vWatcher->setFuture(QtConcurrent::run(&zrPool(), [aBytes] { return zrDecode(aBytes); }));
}

} // namespace ZRPictureDecoder
