// A full redraw of the calibration graph with ten points and all three models
// (clear, axes, labels, points, the regression line, the partly linear chain and
// the best-fit curve with their fits) on an offscreen image the size of the
// calibration window. One frame at 60 Hz is 16.7 ms.
#include "bench/quietprompts.h"
#include "core/state.h"
#include "ise/calibration.h"
#include "platform/prompts.h"
#include "platform/qt/paintersurface.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// A fit that fails would ask; none of these does.
bench::QuietPrompts g_prompts;

void setTenPoints()
{
    auto& st = core::state();
    auto& cal = st.ise;
    st.hw.IonIndex = 15;
    cal.LogCRangeIndex = 3;
    cal.MvRangeIndex = 2;
    cal.CalibrationCount = 10;
    cal.CalibrationLogC = {0};
    cal.CalibrationMv = {0};
    cal.CalibrationPpm = {0};
    cal.CalibrationMolar = {0};
    for (int i = 0; i < 10; ++i) {
        const float logC = -6.5f + 0.7f * float(i);
        cal.CalibrationLogC << logC;
        cal.CalibrationMv << -250.0f + 52.0f * (logC + 6.5f) + 1.5f * logC * logC;
        cal.CalibrationPpm << 0;
        cal.CalibrationMolar << 0;
    }
    cal.LinearModel = cal.PartlyLinearModel = cal.BestFitModel = 1;
}

void BM_RedrawCalibrationGraph(benchmark::State& state)
{
    setTenPoints();
    // The calibration window on a 1024 x 768 screen: 0.82 of it, at 96 dpi.
    plat::ImageSurface image(QSize(840, 630));
    for (auto _ : state) {
        ise::redrawGraph(image);
        ise::drawActiveModels(image);
        benchmark::DoNotOptimize(image.image().constBits());
    }
    if (!ise::modelInForce(core::state().ise) || core::state().ise.BestFitModel != 1)
        state.SkipWithError("a model failed");
}
BENCHMARK(BM_RedrawCalibrationGraph)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::resetState();
    plat::setPrompts(&g_prompts);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
