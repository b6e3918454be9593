// A full redraw of the recording graph after a scale change: 201 readings of two
// electrodes (clear, grid, axis labels, 402 dots and 400 segments) on images the
// size of the graph box and of the window. One frame at 60 Hz is 16.7 ms.
#include "core/state.h"
#include "platform/qt/paintersurface.h"
#include "recording/recgraph.h"
#include "recording/recordingdata.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_RedrawRecordingGraph(benchmark::State& state)
{
    recording::RecordingData d;
    d.PhMode = true;
    d.ElectrodeOn = {true, true};
    d.SetRecordingScale(3, 4);
    d.dimension();
    for (int k = 0; k <= d.IntervalCount; ++k) {
        d.RecordedData[k][0] = 7.0f + 3.0f * std::sin(float(k) / 15.0f);
        d.RecordedData[k][1] = 5.0f + 2.0f * std::cos(float(k) / 11.0f);
    }
    d.PlottedCount = qint16(d.IntervalCount + 1);
    // The graph box and the window at 96 dpi.
    plat::ImageSurface graph(QSize(569, 374), 96, QColor(192, 192, 192));
    plat::ImageSurface window(QSize(680, 520), 96, QColor(0, 0, 128));
    int scale = 0;
    for (auto _ : state) {
        d.ScaleIndex = qint16(scale++ % 5);
        d.SetRecordingScale(d.PeriodIndex, d.ScaleIndex);
        window.clear();
        graph.clear();
        recording::DrawRecordingGrid(graph, true);
        recording::DrawRecordingAxisLabels(window, d.IntervalCount, d.ValueSpan, d.axisOffset(), true);
        recording::redrawPoints(graph, d, d.PlottedCount - 1);
        benchmark::DoNotOptimize(graph.image().constBits());
    }
}
BENCHMARK(BM_RedrawRecordingGraph)->Unit(benchmark::kMillisecond);

// One reading of two calibrated pH electrodes: the record and its two points.
void BM_OneReading(benchmark::State& state)
{
    auto& ph = core::state().ph;
    for (int e = 1; e <= 2; ++e) {
        ph.PhPointCount[std::size_t(e)] = 2;
        auto& pts = e == 1 ? ph.PhPoints1 : ph.PhPoints2;
        pts[1] = {0.0f, 7.0f, 4.0f};
        pts[2] = {0.0f, 0.0f, 177.0f};
    }
    recording::RecordingData d;
    d.ElectrodeOn = {true, true};
    d.SetRecordingScale(3, 4);
    d.dimension();
    plat::ImageSurface graph(QSize(569, 374), 96, QColor(192, 192, 192));
    const recording::ReadingContext ctx{{true, false}, QStringLiteral("09:30:00")};
    int k = 0;
    for (auto _ : state) {
        core::state().readings.CurrentReadings = {float(k % 50), 400.0f, float(k % 30), 0.0f, 0.0f};
        d.shiftLastPoints();
        const recording::ReadingValues v = recording::recordReading(d, k, ctx);
        for (int e = 0; e < 2; ++e)
            recording::plotPoint(graph, d, k, e, v.value[std::size_t(e)]);
        k = (k + 1) % (d.IntervalCount + 1);
    }
}
BENCHMARK(BM_OneReading)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::resetState();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
