// One tick of the live pH display with everything switched on: a fresh frame
// averaged over N readings, both temperature sensors, temperature compensation on
// both electrodes, two pH values and every label and box updated. The tick runs
// once a second; the budget is 1 ms.
#include "bench/quietprompts.h"
#include "core/state.h"
#include "link/linkservice.h"
#include "ph/windows/frmDsply.h"
#include "platform/prompts.h"
#include "platform/qt/form.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

bench::QuietPrompts g_prompts;

void BM_PhDisplayTick(benchmark::State& st)
{
    core::resetState();
    auto& s = core::state();
    s.hw.ChannelEnabled = {1, 0, 1, 1, 1};
    s.hw.DefaultTemperatures = {QString(), QStringLiteral("20"), QStringLiteral("20")};
    s.ph.PhPointCount = {0, 3, 3};
    s.ph.PhPoints1[1] = {0.0f, 4.0f, 7.0f, 10.0f};
    s.ph.PhPoints1[2] = {0.0f, 171.0f, 0.0f, -171.0f};
    s.ph.PhPoints2 = s.ph.PhPoints1;
    s.ph.PhCalTemperature = {0.0f, 25.0f, 25.0f};
    s.readings.AverageCount = qint16(st.range(0));
    auto& registry = plat::FormRegistry::instance();
    auto* d = registry.get<ph::frmDsply>(QStringLiteral("frmDsply"));
    d->ui().Timer1->stop(); // the benchmark drives the ticks
    d->ui().mnuSetting[2]->setChecked(true);
    d->ui().mnuSetting[3]->setChecked(true);
    auto& link = lnk::LinkService::instance();
    float e = 10.0f;
    for (auto _ : st) {
        e = e > 150.0f ? 10.0f : e + 0.7f;
        link.deliverFrame(e, 745.8f, -e, 700.0f);
        d->Timer1_Timer();
        benchmark::DoNotOptimize(d->ui().lbldata[0]->text());
    }
    if (d->ui().lbldata[0]->text().isEmpty() || d->ui().txtTempt[2]->text().isEmpty())
        st.SkipWithError("the display showed nothing");
    registry.unloadAll();
}
BENCHMARK(BM_PhDisplayTick)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::resetState();
    plat::setPrompts(&g_prompts);
    plat::setWindows(&plat::FormRegistry::instance());
    lnk::LinkService link;
    link.setSimulated(true);
    lnk::installInterfaceLink(link);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
