// Per-frame decoding cost: every received key press goes through these.
#include "common/ZRTimeText.h"
#include "engine/BellKeys.h"
#include "engine/receiver/ZRFrameLoop.h"
#include "engine/receiver/ZRFrames.h"

#include <benchmark/benchmark.h>

static void BM_ReviseBellKey16(benchmark::State &aState)
{
    const QString vRaw = QStringLiteral("DB");
    for (auto _ : aState) {
        QString vNoPower = QStringLiteral("0");
        QString vLowBattery = QStringLiteral("0");
        benchmark::DoNotOptimize(func_ReviseBellKey16(vRaw, vNoPower, vLowBattery));
    }
}
BENCHMARK(BM_ReviseBellKey16);

static void BM_GetZRKey(benchmark::State &aState)
{
    const ZRStringList vList = zrBuildKeyList();
    const QString vCode = QStringLiteral("F0"); // the last entry
    for (auto _ : aState)
        benchmark::DoNotOptimize(GetZRKey(vList, vCode));
}
BENCHMARK(BM_GetZRKey);

static void BM_TimeTextRoundTrip(benchmark::State &aState)
{
    const QString vText = QStringLiteral("21-06-18 16:00:22");
    for (auto _ : aState)
        benchmark::DoNotOptimize(ZRTimeText::zrFromDateTime(ZRTimeText::zrToDateTime(vText)));
}
BENCHMARK(BM_TimeTextRoundTrip);

// A receive stream of valid event frames, cut into chunks as a serial port delivers them.
// The line carries about 80 frames a second at 9600 baud; items_per_second shows the margin.
static void BM_FrameLoopEventFrames(benchmark::State &aState)
{
    QByteArray vStream;
    const char *const cKeys[] = {"14", "17", "2A", "DB", "F4", "84"};
    for (int vIndex = 0; vIndex < 1000; ++vIndex) {
        vStream += '\x02';
        vStream += cKeys[vIndex % 6];
        vStream += '0';
        vStream += QByteArray::number(0x100000 + vIndex, 16).toUpper();
        vStream += '\x03';
    }
    const qsizetype vChunk = aState.range(0);
    qint64 vFrames = 0;
    for (auto _ : aState) {
        ZRFrameLoop vLoop;
        for (qsizetype vPos = 0; vPos < vStream.size(); vPos += vChunk) {
            vLoop.zrReceive(
                vStream.mid(vPos, vChunk),
                [&](ZRFrameKind, const QByteArray &aFrame) {
                    benchmark::DoNotOptimize(zrDecodeEventFrame(aFrame));
                    ++vFrames;
                },
                [](const QByteArray &, const QString &) {});
        }
    }
    aState.SetItemsProcessed(vFrames);
}
BENCHMARK(BM_FrameLoopEventFrames)->Arg(1)->Arg(11)->Arg(64)->Arg(4096);

// Garbage that starts no frame: what a wrong baud rate or a noisy line costs.
static void BM_FrameLoopGarbage(benchmark::State &aState)
{
    const QByteArray vChunk(4096, 'x');
    for (auto _ : aState) {
        ZRFrameLoop vLoop;
        vLoop.zrReceive(
            vChunk, [](ZRFrameKind, const QByteArray &) {}, [](const QByteArray &, const QString &) {});
        benchmark::DoNotOptimize(vLoop.zrReceiveBuffer().size());
    }
    aState.SetBytesProcessed(aState.iterations() * vChunk.size());
}
BENCHMARK(BM_FrameLoopGarbage);

BENCHMARK_MAIN();
