// Printing the data table to a PDF file: the whole job (open the file, lay out every
// page, write it) for 100, 1 000 and 10 000 rows, to show it grows with the rows.
#include "core/state.h"
#include "platform/qt/paintersurface.h"
#include "printing/tableprint.h"
#include "tables/datatable.h"

#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* g_dir = nullptr;

void fill(tables::DataTable& t, int n)
{
    t.setRows(2);
    t.setCols(9);
    for (int i = 1; i <= n; ++i)
        t.addRow(QStringLiteral("%1\tS-%1\t09:31:05\t-12.5\t3.25\t1.41E-04\t25.0\t77.0\tN/A").arg(i));
}

void BM_TableToPdf(benchmark::State& state)
{
    tables::DataTable table;
    fill(table, int(state.range(0)));
    const QString path = g_dir->filePath(QStringLiteral("table.pdf"));
    for (auto _ : state) {
        QPdfWriter pdf(path);
        pdf.setResolution(1440);
        plat::PageSurface pages(pdf);
        const int count = printing::PrintDataTable(pages, table, 400);
        pages.endDoc();
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_TableToPdf)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    core::resetState();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
