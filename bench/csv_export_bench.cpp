// The CSV export of a whole generated store: all eleven files. Goal: a
// million people in under twenty seconds; the writer holds one line at a
// time. And the search for GEDCOM files in a tree of 100,000 files: under
// two seconds.

#include "exchange/csv_export.h"
#include "exchange/find_gedcom_files.h"
#include "model/file_utils.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

void BM_WriteCsvFiles(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    const fs::path folder =
        fs::temp_directory_path() / ("kestrin-csv-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    CsvExportOptions options;
    options.Folder = folder;
    options.BaseName = "bench";
    NullProgress progress;
    uintmax_t bytes = 0;
    for (auto _ : state) {
        const CsvExportResult result = WriteCsvFiles(store, options, progress);
        if (!result.Ok)
            state.SkipWithError(result.Error.c_str());
        state.PauseTiming();
        bytes = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            bytes += entry.file_size();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    state.counters["people"] = static_cast<double>(store.People.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteCsvFiles)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100 folders of 1,000 files, one in ten a GEDCOM file.
void BM_FindGedcomFiles(benchmark::State& state)
{
    const fs::path root =
        fs::temp_directory_path() / ("kestrin-find-bench-" + std::to_string(getpid()));
    for (int folder = 0; folder < 100; ++folder) {
        const fs::path sub = root / ("folder" + std::to_string(folder));
        fs::create_directories(sub);
        for (int file = 0; file < 1000; ++file)
            std::ofstream(sub / ("f" + std::to_string(file) + (file % 10 == 0 ? ".ged" : ".txt")));
    }
    size_t found = 0;
    for (auto _ : state) {
        ResetFileSearchAbort();
        found = FindGedcomFiles(root, true).size();
    }
    fs::remove_all(root);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindGedcomFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
