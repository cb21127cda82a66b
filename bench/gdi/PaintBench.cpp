// A full paint of the 800 x 600 cell scene. "Warm" paints with every font and glyph already made;
// "Cold" drops the font caches before each paint, as the first paint of a program finds them.
#include <benchmark/benchmark.h>

#include "PaintScene.h"
#include "platform/gdi/FontEngine.h"

namespace {

void BM_PaintWarm(benchmark::State& state)
{
    bench::PaintScene scene;
    scene.Paint();
    for (auto _ : state) {
        scene.Paint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintWarm)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_PaintCold(benchmark::State& state)
{
    bench::PaintScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        platform::FontEngine::Instance().DropCaches();
        state.ResumeTiming();
        scene.Paint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintCold)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
