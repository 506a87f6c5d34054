// libFuzzer target: any byte stream, cut into chunks anywhere, must neither crash nor hang the
// frame loop, and the receive buffer must stay bounded. Run by bench/fuzz-frames.
#include "engine/BellKeys.h"
#include "engine/receiver/ZRBellLearning.h"
#include "engine/receiver/ZRFrameLoop.h"
#include "engine/receiver/ZRFrames.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
    static const ZRStringList cKeyList = zrBuildKeyList();
    if (aSize == 0)
        return 0;
    // The first byte chooses the chunk size, so frames split at every place.
    const qsizetype vChunk = aData[0] % 32 + 1;
    const QByteArray vStream(reinterpret_cast<const char *>(aData) + 1, static_cast<qsizetype>(aSize) - 1);

    ZRFrameLoop vLoop;
    const auto vOnFrame = [](ZRFrameKind aKind, const QByteArray &aFrame) {
        if (aKind == ZRFrameKind::Event) {
            zrDecodeEventFrame(aFrame);
            return;
        }
        const ZRLearningFrame vFrame = zrDecodeLearningFrame(aFrame);
        if (vFrame.zrCarriesBell())
            zrLearnedBellRow(vFrame, cKeyList);
    };
    for (qsizetype vPos = 0; vPos < vStream.size(); vPos += vChunk) {
        vLoop.zrReceive(vStream.mid(vPos, vChunk), vOnFrame, [](const QByteArray &, const QString &) {});
        if (vLoop.zrReceiveBuffer().size() > zrMaxEventFrameLength)
            std::abort();
    }
    return 0;
}
