#include "ZRTestFloorPlan.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

namespace ZRTestFloorPlan {

namespace {

const int cRooms = 5;
const double cNorth = 0.0;
const double cCorridorTop = 0.42;
const double cCorridorBottom = 0.58;

QRectF zrRoom(int aRoom)
{
    const int vColumn = aRoom % cRooms;
    const bool vSouth = aRoom >= cRooms;
    const double vWidth = 1.0 / cRooms;
    return QRectF(vColumn * vWidth, vSouth ? cCorridorBottom : cNorth, vWidth,
                  vSouth ? 1.0 - cCorridorBottom : cCorridorTop - cNorth);
}

} // namespace

QImage zrPlan(const QString &aWard, int aWidth, int aHeight)
{
    QImage vPlan(aWidth, aHeight, QImage::Format_RGB32);
    vPlan.fill(QColor(250, 248, 242));
    QPainter vPainter(&vPlan);
    vPainter.setRenderHint(QPainter::Antialiasing);
    vPainter.scale(aWidth, aHeight);
    vPainter.fillRect(QRectF(0, cCorridorTop, 1, cCorridorBottom - cCorridorTop), QColor(228, 232, 236));
    QPen vWall(QColor(60, 60, 70), 6.0 / aWidth);
    vPainter.setPen(vWall);
    for (int i = 0; i < 2 * cRooms; ++i)
        vPainter.drawRect(zrRoom(i).adjusted(0.004, 0.006, -0.004, -0.006));
    vPainter.resetTransform();
    QFont vFont(QStringLiteral("DejaVu Sans"));
    vFont.setPixelSize(aHeight / 28);
    vFont.setBold(true);
    vPainter.setFont(vFont);
    vPainter.setPen(QColor(80, 80, 90));
    for (int i = 0; i < 2 * cRooms; ++i) {
        const QRectF vRoom = zrRoom(i);
        const QRectF vLabel(vRoom.left() * aWidth, (vRoom.top() + 0.03) * aHeight, vRoom.width() * aWidth,
                            aHeight / 20.0);
        vPainter.drawText(vLabel, Qt::AlignCenter, QStringLiteral("Room %1").arg(i + 1));
    }
    vFont.setPixelSize(aHeight / 22);
    vPainter.setFont(vFont);
    vPainter.setPen(QColor(120, 120, 130));
    vPainter.drawText(QRectF(0, cCorridorTop * aHeight, aWidth, (cCorridorBottom - cCorridorTop) * aHeight),
                      Qt::AlignCenter, aWard + QStringLiteral(" - corridor"));
    return vPlan;
}

QByteArray zrPng(const QImage &aImage)
{
    QByteArray vBytes;
    QBuffer vBuffer(&vBytes);
    vBuffer.open(QIODevice::WriteOnly);
    aImage.save(&vBuffer, "PNG");
    return vBytes;
}

namespace {

quint32 zrCrc32(const QByteArray &aBytes)
{
    quint32 vCrc = 0xFFFFFFFFu;
    for (const char vByte : aBytes) {
        vCrc ^= quint8(vByte);
        for (int i = 0; i < 8; ++i)
            vCrc = (vCrc >> 1) ^ (0xEDB88320u & (0u - (vCrc & 1u)));
    }
    return ~vCrc;
}

QByteArray zrChunk(const char *aType, const QByteArray &aData)
{
    QByteArray vChunk(4, '\0');
    qToBigEndian(quint32(aData.size()), vChunk.data());
    const QByteArray vTyped = QByteArray(aType, 4) + aData;
    QByteArray vCrc(4, '\0');
    qToBigEndian(zrCrc32(vTyped), vCrc.data());
    return vChunk + vTyped + vCrc;
}

} // namespace

QByteArray zrHugePng(quint32 aWidth, quint32 aHeight)
{
    QByteArray vHeader(13, '\0');
    qToBigEndian(aWidth, vHeader.data());
    qToBigEndian(aHeight, vHeader.data() + 4);
    vHeader[8] = 8; // bits per sample, grey, no interlace
    // One row: filter byte and blanks, stored uncompressed in a zlib stream.
    const QByteArray vRow = qCompress(QByteArray(1 + int(qMin<quint32>(aWidth, 65536)), '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + zrChunk("IHDR", vHeader) + zrChunk("IDAT", vRow) + zrChunk("IEND", {});
}

QPointF zrBed(int aRoom)
{
    const QRectF vRoom = zrRoom(aRoom);
    return QPointF(vRoom.center().x(), vRoom.top() + vRoom.height() * 0.6);
}

} // namespace ZRTestFloorPlan
