// Importing generated GEDCOM files of 10,000 to 1,000,000 people into a
// store: time and the process's peak memory (getrusage ru_maxrss). The sizes
// run from small to large, so each peak is that of the largest import so far.

#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"
#include "model/progress.h"
#include "model/record_store.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

extern char** environ;

namespace kestrin {
namespace {

namespace fs = std::filesystem;

fs::path BenchFolder()
{
    const fs::path folder = fs::temp_directory_path() / "kestrin_bench_gedcom";
    fs::create_directories(folder);
    return folder;
}

// The generated file for a number of people, made once and kept.
fs::path GeneratedFile(int people)
{
    const fs::path file = BenchFolder() / ("people_" + std::to_string(people) + ".ged");
    if (fs::exists(file))
        return file;
    const fs::path partial = fs::path(file).concat(".part");
    const std::string script = std::string(KESTRIN_SHARED_DIR) + "/tools/gen-gedcom.py";
    const std::string count = std::to_string(people);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(count.c_str()), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0)
        return {};
    fs::rename(partial, file);
    return file;
}

double PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ImportGedcomFile(benchmark::State& state)
{
    const auto people = static_cast<int>(state.range(0));
    const fs::path file = GeneratedFile(people);
    if (file.empty()) {
        state.SkipWithError("could not generate the GEDCOM file");
        return;
    }
    GedcomImportLog log(BenchFolder() / "IMPORT_ERR.TXT");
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
    state.counters["peak_rss_MB"] = PeakRssMb();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * people);
}

BENCHMARK(BM_ImportGedcomFile)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportGedcomFile)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportGedcomFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
