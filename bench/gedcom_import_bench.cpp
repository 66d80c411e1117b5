// Importing generated GEDCOM files of 10,000 to 1,000,000 people into a
// store: time and the process's peak memory (getrusage ru_maxrss). The sizes
// run from small to large, so each peak is that of the largest import so far.
// 2,000,000 people run only when the environment variable KESTRIN_BENCH_2M
// is set (alone: --benchmark_filter=/2000000).

#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"
#include "model/progress.h"
#include "model/record_store.h"

#include "support/bench_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

void BM_ImportGedcomFile(benchmark::State& state)
{
    const auto people = static_cast<int>(state.range(0));
    const fs::path file = GeneratedGedcomFile(people);
    if (file.empty()) {
        state.SkipWithError("could not generate the GEDCOM file");
        return;
    }
    GedcomImportLog log(file.parent_path() / "IMPORT_ERR.TXT");
    GedcomImportOptions options;
    options.Log = &log;
    NullProgress progress;
    GedcomImportResult result;
    for (auto _ : state) {
        auto store = std::make_unique<RecordStore>();
        result = ImportGedcomFile(file, *store, progress, options);
        if (!result.Ok()) {
            state.SkipWithError("the import failed");
            return;
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["people"] = static_cast<double>(result.People);
    state.counters["families"] = static_cast<double>(result.Families);
    state.counters["problems_logged"] = static_cast<double>(result.ProblemCount);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * people);
}

BENCHMARK(BM_ImportGedcomFile)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportGedcomFile)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportGedcomFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    if (std::getenv("KESTRIN_BENCH_2M") != nullptr) {
        benchmark::RegisterBenchmark("BM_ImportGedcomFile", kestrin::BM_ImportGedcomFile)
            ->Arg(2000000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
