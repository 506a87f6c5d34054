// Per-frame decoding cost: every received key press goes through these.
#include "common/ZRTimeText.h"
#include "engine/BellKeys.h"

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

BENCHMARK_MAIN();
