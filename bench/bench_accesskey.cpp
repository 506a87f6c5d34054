// What one call action's key check costs the HTTP server: the sender picks the bcrypt cost of
// the hash it sends, so the figures show what a refused, a wrong and a known hash take.
#include "integration/ZRBcrypt.h"

#include <benchmark/benchmark.h>

namespace {

const QByteArray cKey = "ward-access-key";

// A well-formed hash of the key at aCost, without spending 2^aCost rounds to make one.
QByteArray zrClaimedHash(int aCost)
{
    QByteArray vHash = ZRBcrypt::zrHash(cKey, 4);
    vHash.replace(4, 2, QByteArray::number(aCost).rightJustified(2, '0'));
    return vHash;
}

} // namespace

// Above the limit: refused before any hashing, whatever cost it names.
static void BM_RefusedAboveTheCostLimit(benchmark::State &aState)
{
    const ZRAccessKey vKey(QString::fromLatin1(cKey));
    const QByteArray vHash = zrClaimedHash(int(aState.range(0)));
    for (auto _ : aState)
        benchmark::DoNotOptimize(vKey.zrAccepts(vHash));
}
BENCHMARK(BM_RefusedAboveTheCostLimit)->Arg(ZRAccessKey::cMaxCost + 1)->Arg(15)->Arg(31);

// A wrong key at a cost a device may use: the most a request can make the server hash.
static void BM_WrongKeyAtCost(benchmark::State &aState)
{
    const ZRAccessKey vKey(QString::fromLatin1(cKey));
    const QByteArray vHash = ZRBcrypt::zrHash("another-key", int(aState.range(0)));
    for (auto _ : aState)
        benchmark::DoNotOptimize(vKey.zrAccepts(vHash));
}
BENCHMARK(BM_WrongKeyAtCost)->Arg(10)->Arg(ZRAccessKey::cMaxCost)->Unit(benchmark::kMillisecond);

// A device's repeated header, verified once and then known.
static void BM_KnownHash(benchmark::State &aState)
{
    const ZRAccessKey vKey(QString::fromLatin1(cKey));
    const QByteArray vHash = ZRBcrypt::zrHash(cKey, 10);
    vKey.zrAccepts(vHash);
    for (auto _ : aState)
        benchmark::DoNotOptimize(vKey.zrAccepts(vHash));
}
BENCHMARK(BM_KnownHash);

BENCHMARK_MAIN();
