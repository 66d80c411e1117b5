// Exporting a whole generated store as GEDCOM. Goal: a million people in
// under ten seconds on one core.

#include "exchange/gedcom_export.h"
#include "exchange/gedcom_log.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace kestrin {
namespace {

// Exports a cached generated store to a GEDCOM file in the temporary folder and reports the file's
// size and the people written per second. The process id in the file name keeps two runs at the
// same time apart. The export and its log are deleted after the loop.
void BM_ExportGedcom(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    RecordStore& store = CachedGeneratedStore(people);
    const GenHeader header;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("kestrin-export-bench-" + std::to_string(getpid()) + ".ged");
    GedcomExportLog log(file.string() + ".log");
    GedcomExportOptions options;
    // The options hold a plain pointer, so the log must outlive each export that uses them.
    options.Log = &log;
    uintmax_t bytes = 0;
    for (auto _ : state) {
        GedcomExportResult result;
        if (!ExportGedcom(store, header, file, options, &result))
            state.SkipWithError(result.Error.c_str());
        state.PauseTiming();
        // The size is read with the clock stopped, since it is not part of exporting.
        bytes = std::filesystem::file_size(file);
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + ".log");
    state.counters["people"] = static_cast<double>(store.People.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    // Items are people, so the reported rate is people per second over the rounds run.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(store.People.size()));
}

BENCHMARK(BM_ExportGedcom)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
