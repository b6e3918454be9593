// One averaged tick of a reading screen: all four inputs of a fresh frame, the two
// electrodes shifted into their moving average of N readings. Linear in N.
#include "core/state.h"
#include "link/averagedreading.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AveragedTick(benchmark::State& st)
{
    core::resetState();
    core::state().readings.AverageCount = qint16(st.range(0));
    lnk::AveragedReading engine;
    engine.start();
    quint64 frame = core::state().readings.FramesAccepted;
    engine.tick(++frame, {100.0f, 745.8f, 50.0f, 745.8f});
    engine.advance();
    float e = 100.0f;
    for (auto _ : st) {
        e += 0.1f;
        engine.tick(++frame, {e, 745.8f, -e, 745.8f});
        engine.advance();
        benchmark::DoNotOptimize(core::state().readings.CurrentReadings);
    }
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_AveragedTick)->Arg(1)->Arg(10)->Arg(100)->Arg(32767)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
