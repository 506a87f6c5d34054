#include "engine/receiver/ZRFrameLoop.h"

#include "common/ZRException.h"
#include "engine/receiver/ZRFrames.h"

#include <exception>

namespace {

// The first STX or "@" in [aFrom, aTo), -1 when there is none.
qsizetype zrFrameStart(const QByteArray &aBuffer, qsizetype aFrom, qsizetype aTo)
{
    for (qsizetype vIndex = aFrom; vIndex < aTo; ++vIndex) {
        const char vChar = aBuffer.at(vIndex);
        if (vChar == zrSTX || vChar == zrLearningStart)
            return vIndex;
    }
    return -1;
}

} // namespace

void ZRFrameLoop::zrAfterOpen()
{
    FReceiveBuffer.clear();
    FHeartbeat = QByteArrayLiteral("|");
}

void ZRFrameLoop::zrHeartbeat()
{
    // The watchdog only asks whether a "|" is there; one is enough.
    if (FHeartbeat.isEmpty())
        FHeartbeat = QByteArrayLiteral("|");
}

bool ZRFrameLoop::zrReceive(const QByteArray &aChunk, const ZRFrameHandler &aOnFrame, const ZRErrorHandler &aOnError)
{
    // A poll answer counts only when it comes alone.
    if (aChunk == QByteArrayLiteral("|")) {
        zrHeartbeat();
        return true;
    }
    FReceiveBuffer.append(aChunk);

    // Work along a read position and cut the buffer once: a flood costs linear time.
    const qsizetype vSize = FReceiveBuffer.size();
    qsizetype vPos = 0;
    qsizetype vFrameBytes = 0;
    bool vAlive = false;
    while (vPos < vSize) {
        const qsizetype vStart = zrFrameStart(FReceiveBuffer, vPos, vSize);
        if (vStart < 0) {
            vPos = vSize;
            break;
        }
        vPos = vStart;

        ZRFrameKind vKind = ZRFrameKind::Event;
        qsizetype vLength = 0;
        if (FReceiveBuffer.at(vPos) == zrLearningStart) {
            if (vSize - vPos < zrLearningFrameLength)
                break;
            vKind = ZRFrameKind::Learning;
            vLength = zrLearningFrameLength;
        } else {
            // The ETX, or a second STX that shows this frame lost its end.
            const qsizetype vLimit = qMin(vSize, vPos + zrMaxEventFrameLength);
            qsizetype vEnd = vPos + 1;
            while (vEnd < vLimit && FReceiveBuffer.at(vEnd) != zrETX && FReceiveBuffer.at(vEnd) != zrSTX)
                ++vEnd;
            if (vEnd == vLimit) {
                if (vLimit == vSize && vSize - vPos < zrMaxEventFrameLength)
                    break;
                ++vPos;
                continue;
            }
            if (FReceiveBuffer.at(vEnd) == zrSTX) {
                vPos = vEnd;
                continue;
            }
            vLength = vEnd - vPos + 1;
        }

        const QByteArray vFrame = FReceiveBuffer.mid(vPos, vLength);
        vPos += vLength;
        vFrameBytes += vLength;
        try {
            aOnFrame(vKind, vFrame);
        } catch (const ZRError &vError) {
            aOnError(vFrame, vError.message());
            continue;
        } catch (const std::exception &vError) {
            aOnError(vFrame, QString::fromLocal8Bit(vError.what()));
            continue;
        }
        zrHeartbeat();
        vAlive = true;
    }
    // What stands before vPos is handled or can start no frame.
    FDiscarded += vPos - vFrameBytes;
    FReceiveBuffer.remove(0, vPos);
    return vAlive;
}
