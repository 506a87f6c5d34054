// What the map view costs: a floor plan picture decoded and scaled (a 50-megapixel plan
// included), the paint of a page per tick, the full read of the calls after another station's
// change and the tick with 500 open calls on one map, and one changed call at 10 and at 1 000
// open calls. Needs the private server (scripts/firebird-server env).
#include "ZRTestBell.h"
#include "ZRTestCall.h"
#include "ZRTestFloorPlan.h"
#include "ZRTestPictures.h"
#include "tst_engine_calls_fixture.h"

#include "views/TBell.h"
#include "views/ZRMapCallArea.h"
#include "views/ZRMapPage.h"
#include "views/ZRPictureDecoder.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QByteArray zrPlanOf(int aWidth, int aHeight)
{
    return ZRTestFloorPlan::zrPng(ZRTestFloorPlan::zrPlan(QStringLiteral("Ward"), aWidth, aHeight));
}

// The decode a page hands to its worker; the GUI thread only waits for the answer.
void BM_MapPictureDecode(benchmark::State &aState)
{
    const QByteArray vPng = zrPlanOf(int(aState.range(0)), int(aState.range(1)));
    for (auto _ : aState)
        benchmark::DoNotOptimize(ZRPictureDecoder::zrDecode(vPng));
    aState.counters["megapixels"] = double(aState.range(0) * aState.range(1)) / 1e6;
    aState.counters["png_MB"] = double(vPng.size()) / 1e6;
}
BENCHMARK(BM_MapPictureDecode)->Args({1600, 1000})->Args({8000, 6250})->Unit(benchmark::kMillisecond);

// A 30000 x 30000 picture: refused from its header, on the GUI thread as well as on a worker.
void BM_MapPictureRefused(benchmark::State &aState)
{
    const QByteArray vPng = ZRTestFloorPlan::zrHugePng(30000, 30000);
    for (auto _ : aState)
        benchmark::DoNotOptimize(ZRPictureDecoder::zrDecode(vPng));
    aState.counters["png_KB"] = double(vPng.size()) / 1e3;
}
BENCHMARK(BM_MapPictureRefused)->Unit(benchmark::kMicrosecond);

// How long the GUI thread is held when a page is given a 50-megapixel plan: the hand-over only
// (the decode itself, above, runs meanwhile on the worker; a few runs, as each waits for it).
void BM_MapPageHandOver(benchmark::State &aState)
{
    const QByteArray vPng = zrPlanOf(8000, 6250);
    for (auto _ : aState) {
        ZRMapPage vPage(7);
        vPage.zrSetPictureBytes(vPng);
        aState.PauseTiming();
        while (vPage.zrIsDecoding())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        aState.ResumeTiming();
    }
}
BENCHMARK(BM_MapPageHandOver)->Iterations(3)->Unit(benchmark::kMillisecond);

// A page painted again at the same size (every tick) and at a new size (a resize).
void BM_MapPagePaint(benchmark::State &aState)
{
    ZRMapPage vPage(7);
    vPage.zrSetPictureBytes(zrPlanOf(8000, 6250));
    while (vPage.zrIsDecoding())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    vPage.resize(1500, 900);
    QPixmap vTarget(1600, 1000);
    int vWidth = 1500;
    for (auto _ : aState) {
        if (aState.range(0) != 0)
            vPage.resize(vWidth = vWidth == 1500 ? 1400 : 1500, 900);
        vPage.render(&vTarget);
    }
}
BENCHMARK(BM_MapPagePaint)->Arg(0)->Arg(1)->ArgNames({"resized"})->Unit(benchmark::kMillisecond);

// aCount open calls on one map (ids 900000 up): the full read of another station's change, the
// tick, and one call changed while aCount are open, painted as the screen would be.
class ZRMapBench
{
public:
    explicit ZRMapBench(int aCount = 500)
    {
        zrShipBellPictures(FF.FStation);
        FF.FSettings.GS_UseMapView = QStringLiteral("1");
        FF.FSettings.GI_SecondsCountDown_DealingTime = 3600;
        FF.FSettings.GI_SecondsCountDown_CancelDelay = 3600;
        FF.zrExec(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (7, 'Ward', :IMAGE)"),
                  {{"IMAGE", zrPlanOf(1600, 1000)}});
        // 25 x 20 places for 500, 40 x 25 for 1 000, icons side by side.
        const bool vLarge = aCount > 500;
        const int vColumns = vLarge ? 40 : 25;
        for (int i = 0; i < aCount; ++i) {
            ZRTestBellRow vBell;
            vBell.BEL_CHIP = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
            vBell.MAP_ZRID = 7;
            vBell.BEL_LEFT = (i % vColumns) / double(vColumns);
            vBell.BEL_TOP = (i / vColumns) / (vLarge ? 25.0 : 20.0);
            zrInsertTestBell(FF.FConnection, vBell, ZRTestBellWrite::Plain);
            zrInsertCall(FF.FConnection, 900000 + i, FF.zrNowText(),
                         {{"CAL_BELL_CHIP", vBell.BEL_CHIP}, {"CAL_BELL_KEY16", vBell.BEL_KEY16}});
        }
        FSettings.BellImage = vLarge ? ZRBellImageSize{2.0, 3.0} : ZRBellImageSize{3.0, 4.0};
        FArea = std::make_unique<ZRMapCallArea>(FF.FConnection, *FF.FEngine, [this] { return FSettings; });
        FArea->resize(1500, 950);
        FArea->show();
        FArea->oroutine_SetViewLayout(ZRClock::zrNow());
        qApp->installEventFilter(&FPaints);
    }
    ~ZRMapBench() { qApp->removeEventFilter(&FPaints); }

    // What the screen does after a change: the posted deletes and the paint.
    void zrPaint()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Counts the paints of the icons.
    class ZRPaints : public QObject
    {
    public:
        int FCount = 0;

    protected:
        bool eventFilter(QObject *aObject, QEvent *aEvent) override
        {
            if (aEvent->type() == QEvent::Paint && qobject_cast<TBell *>(aObject))
                ++FCount;
            return false;
        }
    };

    ZRCallFixture FF;
    ZRMapViewSettings FSettings;
    std::unique_ptr<ZRMapCallArea> FArea;
    ZRPaints FPaints;
};

void BM_MapRebuild500(benchmark::State &aState)
{
    ZRMapBench vBench;
    for (auto _ : aState) {
        vBench.FArea->zrReadCalls(ZRClock::zrNow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_MapRebuild500)->Unit(benchmark::kMillisecond);

void BM_MapTick500(benchmark::State &aState)
{
    ZRMapBench vBench;
    vBench.FArea->zrReadCalls(ZRClock::zrNow());
    for (auto _ : aState) {
        vBench.FF.FClock.zrAdvanceSeconds(1);
        vBench.FArea->oroutine_FlashViewData(ZRClock::zrNow());
    }
}
BENCHMARK(BM_MapTick500)->Unit(benchmark::kMicrosecond);

// This station completes one call or calls it again (in turn) while aCount are open: the view
// reads that call again and the screen is painted. icons_painted: icon paints a change costs.
void BM_MapOneChangedCall(benchmark::State &aState)
{
    ZRMapBench vBench(int(aState.range(0)));
    vBench.FArea->zrReadCalls(ZRClock::zrNow());
    vBench.zrPaint();
    const qint64 vCall = 900000 + aState.range(0) / 2;
    bool vPending = false;
    vBench.FPaints.FCount = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        vPending = !vPending;
        vBench.FF.zrExec(
            QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS=:S, CAL_COMPLETE_TIME=:T WHERE CAL_ZRID=:ID"),
            {{"S", vPending ? QStringLiteral("3") : QStringLiteral("1")},
             {"T", vPending ? vBench.FF.zrNowText() : QString()},
             {"ID", vCall}});
        aState.ResumeTiming();
        vBench.FArea->zrReadCalls({vCall}, ZRClock::zrNow());
        vBench.zrPaint();
    }
    aState.counters["icons_painted"] =
        benchmark::Counter(double(vBench.FPaints.FCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MapOneChangedCall)->Arg(10)->Arg(1000)->ArgNames({"open"})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication vApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
