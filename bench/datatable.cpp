// Data table throughput: writing and reading a 10 000-row table file, filling the
// table one row at a time, and the floor of reading the same bytes and splitting
// them into cells. Opening is measured as the program does it: the table on show
// in its grid view. BM_OpenOverFloor reports both and their ratio.
#include "core/state.h"
#include "platform/prompts.h"
#include "platform/qt/datagrid.h"
#include "tables/datatable.h"
#include "tables/layouts.h"
#include "tables/tablefile.h"
#include "tables/tablestore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString sampleRow(int i)
{
    return QStringLiteral("%1\tS-%1\t09:31:05\t-12.5\t3.25\t1.41E-04\t25.0\t77.0\tN/A").arg(i);
}

void fill(tables::DataTable& g, int n)
{
    for (int i = 1; i <= n; ++i)
        g.addRow(sampleRow(i));
}

// The open dialog answers with the prepared file; nothing else is asked.
class BenchPrompts : public plat::Prompts {
public:
    QString path;
    plat::Answer message(const plat::Message&) override { return plat::Answer::Ok; }
    plat::InputReply input(const plat::InputRequest&) override { return {}; }
    plat::FileReply openFile(const plat::FileRequest&) override { return {true, path}; }
    plat::FileReply saveFile(const plat::FileRequest&) override { return {true, path}; }
};

// The table on show in a grid view, as in the table window.
class BenchStore : public tables::TableStore {
public:
    BenchStore()
    {
        tables::setupGridColumns(table_, tables::GridLayout::ISE);
        tables::HeaderBlock h;
        tables::headIseContinuous(h);
        tables::fillBoxes(h, tables::GridLayout::ISE);
        table_.setHeader(h);
        view_.setGrid(&table_);
        view_.resize(640, 400);
        view_.show();
    }
    tables::DataTable& table() override { return table_; }
    QString dialogFileName() const override { return name_; }
    void setDialogFileName(const QString& n) override { name_ = n; }

private:
    tables::DataTable table_;
    plat::QtDataGrid view_;
    QString name_;
};

QTemporaryDir* g_dir = nullptr;
BenchPrompts g_prompts;

QString tableFile(int rows)
{
    const QString path = g_dir->filePath(QStringLiteral("T%1.TAB").arg(rows));
    if (!QFile::exists(path)) {
        BenchStore store;
        fill(store.table(), rows);
        core::state().table.QuickSavePath = path;
        tables::quickSaveTable(store);
    }
    return path;
}

void BM_FillGrid(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchStore store;
    tables::DataTable& g = store.table();
    for (auto _ : state) {
        fill(g, n);
        benchmark::DoNotOptimize(g.rows());
        state.PauseTiming();
        g.setRows(2);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FillGrid)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_WriteFile(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchStore store;
    fill(store.table(), n);
    core::state().table.QuickSavePath = g_dir->filePath(QStringLiteral("W.TAB"));
    for (auto _ : state)
        benchmark::DoNotOptimize(tables::quickSaveTable(store));
    state.SetBytesProcessed(state.iterations() * QFile(core::state().table.QuickSavePath).size());
}
BENCHMARK(BM_WriteFile)->Arg(10000)->Unit(benchmark::kMillisecond);

// Open as the data table does it: read, check the header, then the rows into the
// table on show.
void BM_ReadFile(benchmark::State& state)
{
    const int n = int(state.range(0));
    g_prompts.path = tableFile(n);
    BenchStore store;
    for (auto _ : state) {
        const auto result = tables::openTable(store);
        benchmark::DoNotOptimize(result);
        if (store.table().rows() != n + 2)
            state.SkipWithError("rows lost");
    }
    state.SetBytesProcessed(state.iterations() * QFile(g_prompts.path).size());
}
BENCHMARK(BM_ReadFile)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reader alone, without the grid.
void BM_ParseFile(benchmark::State& state)
{
    const QString path = tableFile(int(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const auto out = tables::readTableFile(f.readAll(), tables::HeaderBlock{}, false);
        benchmark::DoNotOptimize(out.table->rows.size());
    }
}
BENCHMARK(BM_ParseFile)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor: the same file's bytes read and split into lines and cells.
qsizetype readAndSplit(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    qsizetype cells = 0;
    for (const QByteArray& line : bytes.split('\n'))
        cells += line.split('\t').size();
    return cells;
}

void BM_Floor(benchmark::State& state)
{
    const QString path = tableFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readAndSplit(path));
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_Floor)->Arg(10000)->Unit(benchmark::kMillisecond);

// Open and floor side by side, best of several rounds each, and their ratio
// (which must stay below 3).
void BM_OpenOverFloor(benchmark::State& state)
{
    const int n = int(state.range(0));
    g_prompts.path = tableFile(n);
    BenchStore store;
    double open = 1e9, floor = 1e9;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(tables::openTable(store));
        open = std::min(open, t.nsecsElapsed() / 1e6);
        t.restart();
        benchmark::DoNotOptimize(readAndSplit(g_prompts.path));
        floor = std::min(floor, t.nsecsElapsed() / 1e6);
    }
    state.counters["open_ms"] = open;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = open / floor;
}
BENCHMARK(BM_OpenOverFloor)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    core::resetState();
    plat::setPrompts(&g_prompts);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
