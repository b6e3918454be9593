// The file readers over a damaged file: one field of N digits and an "x" (a number
// field no number can be read from). Each reader must judge such a file in time
// linear in its length: the "per_digit" column (time per digit of the damaged field)
// falls as 1/N while the file's own lines dominate and then stays flat; it never
// grows with N. The second argument pads the file with MB of ordinary text lines
// after the damaged field, for a file of several MB.
// Measured as the program reads: .ISE and .Cli from their bytes, the data table from
// its bytes into the header on show, the note pad and the settings file from disk.
#include "bench/quietprompts.h"
#include "core/hardwaresettings.h"
#include "core/helpsheet.h"
#include "core/inifile.h"
#include "core/state.h"
#include "ise/calfile.h"
#include "ph/phcalfile.h"
#include "platform/prompts.h"
#include "tables/datatable.h"
#include "tables/header.h"
#include "tables/layouts.h"
#include "tables/tablefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Ordinary text lines after the damaged field: the state's second argument in MB.
QByteArray padding(const benchmark::State& state)
{
    const QByteArray line = "Rinse the electrode with distilled water, blot it dry, go on.\r\n";
    return line.repeated(qsizetype(state.range(1) * 1000000 / line.size()));
}

QByteArray damaged(std::int64_t digits) { return QByteArray(qsizetype(digits), '7') + 'x'; }

void perDigit(benchmark::State& state, qsizetype fileBytes)
{
    state.counters["per_digit"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = double(fileBytes) / 1e6;
}

QString written(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// A two-point .ISE whose second potential is damaged.
void BM_IseFile(benchmark::State& state)
{
    const QByteArray bytes = "0\r\n2\r\n15\r\n2\r\n-3\r\n-2\r\n100.5\r\n" + damaged(state.range(0))
        + "\r\n22.99\r\n229.9\r\n.001\r\n.01\r\n\"25\"\r\n\"14/12/2026 09:30\"\r\n\"Lee\"\r\n\"Ag/AgCl\"\r\n"
          "\"R-17\"\r\n\"ISE-204\"\r\n"
        + padding(state);
    for (auto _ : state) {
        const ise::CalibrationRead read = ise::readCalibrationFile(bytes);
        if (read.file)
            state.SkipWithError("a damaged .ISE was opened");
        benchmark::DoNotOptimize(read.error);
    }
    perDigit(state, bytes.size());
}

// A .Cli whose first buffer's potential is damaged.
void BM_CliFile(benchmark::State& state)
{
    const QByteArray bytes = "\"d\"\r\n\" 25\"\r\n\"new\"\r\n\" 1\"\r\n\"\"\r\n\" 0\"\r\n\"\"\r\n\" 0\"\r\n\" 4\"\r\n\""
        + damaged(state.range(0)) + "\"\r\n" + padding(state);
    for (auto _ : state) {
        core::PhCalibration cal;
        std::array<QString, 3> serials;
        const std::optional<core::FileError> error = ph::parsePhCalibrationFile(bytes, cal, serials);
        if (!error)
            state.SkipWithError("a damaged .Cli was opened");
        benchmark::DoNotOptimize(error);
    }
    perDigit(state, bytes.size());
}

// A data table file whose first row's potential is damaged: the table keeps it as text.
void BM_TableFile(benchmark::State& state)
{
    tables::HeaderBlock header;
    tables::headIseContinuous(header);
    tables::DataTable table;
    tables::setupGridColumns(table, tables::GridLayout::ISE);
    table.setHeader(header);
    QByteArray bytes = tables::headerAndHeading(table);
    bytes += "1\tS-1\t09:31:05\t" + damaged(state.range(0)) + "\t3.25\t1.41E-04\t25.0\t77.0\tN/A\r\n" + padding(state);
    for (auto _ : state) {
        const tables::ReadOutcome read = tables::readTableFile(bytes, header, false);
        benchmark::DoNotOptimize(read.table);
    }
    perDigit(state, bytes.size());
}

// A note pad whose first line is the damaged run.
void BM_NotePad(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = written(dir, QStringLiteral("info1.txt"), damaged(state.range(0)) + padding(state));
    for (auto _ : state) {
        const std::optional<QString> text = core::readNotePad(path);
        if (!text)
            state.SkipWithError("the note pad was not read");
        benchmark::DoNotOptimize(text);
    }
    perDigit(state, QFile(path).size());
}

// The settings file with a damaged default temperature, read as at start.
void BM_SettingsFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = written(dir, QStringLiteral("OMBRI.ini"),
                                 "[Hareware]\r\nTemperature1=" + damaged(state.range(0)) + "\r\n" + padding(state));
    for (auto _ : state) {
        const core::IniDocument doc(path);
        core::ReadHardwareSettings(doc);
        benchmark::DoNotOptimize(core::state().hw);
    }
    perDigit(state, QFile(path).size());
}

} // namespace

// 10^4, 10^5 and 10^6 digits, then 10^6 digits in a file of about 4 MB.
void sizes(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t digits : {10000, 100000, 1000000})
        b->Args({digits, 0});
    b->Args({1000000, 3});
    b->ArgNames({"digits", "padMB"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_IseFile)->Apply(sizes);
BENCHMARK(BM_CliFile)->Apply(sizes);
BENCHMARK(BM_TableFile)->Apply(sizes);
BENCHMARK(BM_NotePad)->Apply(sizes);
BENCHMARK(BM_SettingsFile)->Apply(sizes);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::QuietPrompts prompts;
    plat::setPrompts(&prompts);
    core::resetState();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
