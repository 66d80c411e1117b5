// Reading generated GEDCOM files of 10,000 to 1,000,000 people into the tag
// tree: time, nodes and the tree's memory beside the file.

#include "exchange/gedcom_tag_tree.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The generated file for a number of people, made once and kept.
std::string GeneratedFile(int people)
{
    const fs::path folder = fs::temp_directory_path() / "kestrin_bench_gedcom";
    fs::create_directories(folder);
    const fs::path file = folder / ("people_" + std::to_string(people) + ".ged");
    if (!fs::exists(file)) {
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
    }
    return kestrin::ReadGedcomFileBytes(file).value_or(std::string());
}

long PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void BM_ReadGedcomTagTree(benchmark::State& state)
{
    const std::string bytes = GeneratedFile(int(state.range(0)));
    if (bytes.empty()) {
        state.SkipWithError("could not generate the GEDCOM file");
        return;
    }
    size_t nodes = 0;
    for (auto _ : state) {
        // Each round reads the file afresh, as an import does.
        state.PauseTiming();
        std::string copy = kestrin::ReserveLargeString(bytes.size());
        copy = bytes;
        state.ResumeTiming();
        kestrin::GedcomReadResult result = kestrin::ReadGedcomTagTree(std::move(copy));
        if (!result.Tree) {
            state.SkipWithError("the file did not read");
            return;
        }
        nodes = result.Tree->NodeCount();
        benchmark::DoNotOptimize(result.Tree->First());
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.counters["nodes"] = double(nodes);
    state.counters["peak_rss_MB"] = double(PeakRssMb());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadGedcomTagTree)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
