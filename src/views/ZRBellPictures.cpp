#include "views/ZRBellPictures.h"

#include "common/ZRStationFolder.h"
#include "engine/calls/ZRCallStatus.h"
#include "settings/ZRFileError.h"
#include "views/ZRPictureDecoder.h"
#include "views/ZRViewReport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// A null Image means the file failed and was reported; quiet until it reads again.
struct ZRLoadedPicture
{
    bool Read = false;
    QDateTime Modified;
    qint64 Size = -1; // -1: missing
    QImage Image;
};

QHash<QString, ZRLoadedPicture> &zrCache()
{
    static QHash<QString, ZRLoadedPicture> vCache;
    return vCache;
}

// Icons are decoded where they are needed, on the GUI thread: only small ones are taken.
constexpr qint64 cMaxIconPixels = 1024 * 1024;
constexpr qint64 cMaxIconFileBytes = 16 * 1024 * 1024;

ZRPictureDecoder::ZRDecoded zrDecodeIcon(const QString &aPath, qint64 aSize)
{
    if (aSize > cMaxIconFileBytes)
        return {QImage(), QStringLiteral("The picture is larger than %1 MiB.").arg(cMaxIconFileBytes / (1024 * 1024))};
    QFile vFile(aPath);
    if (!vFile.open(QIODevice::ReadOnly))
        return {QImage(), vFile.errorString()};
    return ZRPictureDecoder::zrDecode(vFile.readAll(), cMaxIconPixels);
}

ZRBellPicture zrKindOf(const QString &aFileName)
{
    return aFileName.compare(QLatin1String("cancel.gif"), Qt::CaseInsensitive) == 0 ? ZRBellPicture::bpCancel
                                                                                    : ZRBellPicture::bpCall;
}

void zrPaintBell(QPainter &aPainter)
{
    QPainterPath vBody;
    vBody.moveTo(32, 13);
    vBody.cubicTo(23, 13, 20, 21, 20, 29);
    vBody.lineTo(20, 37);
    vBody.lineTo(15, 43);
    vBody.lineTo(49, 43);
    vBody.lineTo(44, 37);
    vBody.lineTo(44, 29);
    vBody.cubicTo(44, 21, 41, 13, 32, 13);
    vBody.closeSubpath();
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(Qt::white);
    aPainter.drawPath(vBody);
    aPainter.drawEllipse(QPointF(32, 12), 3.5, 3.5);
    aPainter.drawEllipse(QPointF(32, 47.5), 4.5, 4.5);
}

void zrPaintCheck(QPainter &aPainter)
{
    QPen vPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    aPainter.setPen(vPen);
    aPainter.setBrush(Qt::NoBrush);
    const QPointF vPoints[] = {{18, 33}, {28, 43}, {46, 22}};
    aPainter.drawPolyline(vPoints, 3);
}

} // namespace

namespace ZRBellPictures {

QString zrFileName(ZRBellPicture aPicture)
{
    return aPicture == ZRBellPicture::bpCancel ? QStringLiteral("cancel.gif") : QStringLiteral("call.gif");
}

std::optional<ZRBellPicture> zrPictureForStatus(const QString &aCAL_STATUS)
{
    if (ZRCallStatus::zrIsOpen(aCAL_STATUS))
        return ZRBellPicture::bpCall;
    if (ZRCallStatus::zrIsPending(aCAL_STATUS))
        return ZRBellPicture::bpCancel;
    return std::nullopt;
}

QImage zrLoad(const QString &aFileName)
{
    const QString vPath = ZRStationFolder::zrSubPath(QStringLiteral("image")) + QLatin1Char('/') + aFileName;
    const QFileInfo vInfo(vPath);
    const qint64 vSize = vInfo.exists() ? vInfo.size() : -1;
    const QDateTime vModified = vInfo.exists() ? vInfo.lastModified() : QDateTime();
    ZRLoadedPicture &vEntry = zrCache()[vPath];
    if (!vEntry.Read || vEntry.Size != vSize || vEntry.Modified != vModified) {
        const ZRPictureDecoder::ZRDecoded vDecoded =
            vSize >= 0 ? zrDecodeIcon(vPath, vSize) : ZRPictureDecoder::ZRDecoded{QImage(), QString()};
        const QImage vImage = vDecoded.Image;
        const bool vReported = vEntry.Read && vEntry.Image.isNull();
        vEntry = ZRLoadedPicture{true, vModified, vSize, vImage};
        if (vImage.isNull() && !vReported) {
            const QString vReason = vSize >= 0 ? vDecoded.Error : QStringLiteral("File not found.");
            ZRViewReport::zrReport(QStringLiteral("TBell"), QString(),
                                   ZRFileError(ZRFileError::ZRAccess::zrRead, vPath, vReason).message());
        }
    }
    if (!vEntry.Image.isNull())
        return vEntry.Image;
    static const QImage vCall = zrBuiltIn(ZRBellPicture::bpCall);
    static const QImage vCancel = zrBuiltIn(ZRBellPicture::bpCancel);
    return zrKindOf(aFileName) == ZRBellPicture::bpCancel ? vCancel : vCall;
}

QImage zrLoad(ZRBellPicture aPicture)
{
    return zrLoad(zrFileName(aPicture));
}

QImage zrBuiltIn(ZRBellPicture aPicture, int aSize)
{
    QImage vImage(aSize, aSize, QImage::Format_ARGB32_Premultiplied);
    vImage.fill(Qt::transparent);
    QPainter vPainter(&vImage);
    vPainter.setRenderHint(QPainter::Antialiasing);
    vPainter.scale(aSize / 64.0, aSize / 64.0);
    const bool vCancel = aPicture == ZRBellPicture::bpCancel;
    vPainter.setPen(QPen(Qt::white, 3));
    vPainter.setBrush(vCancel ? QColor(0x2E, 0x7D, 0x32) : QColor(0xC6, 0x28, 0x28));
    vPainter.drawEllipse(QPointF(32, 32), 29.5, 29.5);
    if (vCancel)
        zrPaintCheck(vPainter);
    else
        zrPaintBell(vPainter);
    return vImage;
}

} // namespace ZRBellPictures
