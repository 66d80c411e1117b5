// Reading generated GEDCOM files of 10,000 to 1,000,000 people into the tag
// tree: time, nodes and the tree's memory beside the file.

#include "exchange/gedcom_tag_tree.h"

#include "support/bench_files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generated file for a number of people, read into memory.
std::string GeneratedFile(int people)
{
    const std::filesystem::path file = kestrin::GeneratedGedcomFile(people);
    if (file.empty())
        return {};
    return kestrin::ReadGedcomFileBytes(file).value_or(std::string());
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
    state.counters["peak_rss_MB"] =
        static_cast<double>(kestrin::PeakResidentBytes()) / (1024.0 * 1024.0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadGedcomTagTree)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The same with the file's bytes read inside the timing, into fresh memory,
// as an import reads them.
void BM_ReadGedcomFileTagTree(benchmark::State& state)
{
    const std::filesystem::path file = kestrin::GeneratedGedcomFile(int(state.range(0)));
    if (file.empty()) {
        state.SkipWithError("could not generate the GEDCOM file");
        return;
    }
    size_t nodes = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        std::optional<std::string> read = kestrin::ReadGedcomFileBytes(file);
        if (!read) {
            state.SkipWithError("could not read the GEDCOM file");
            return;
        }
        bytes = read->size();
        kestrin::GedcomReadResult result = kestrin::ReadGedcomTagTree(std::move(*read));
        if (!result.Tree) {
            state.SkipWithError("the file did not read");
            return;
        }
        nodes = result.Tree->NodeCount();
        benchmark::DoNotOptimize(result.Tree->First());
    }
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["nodes"] = double(nodes);
    state.counters["peak_rss_MB"] =
        static_cast<double>(kestrin::PeakResidentBytes()) / (1024.0 * 1024.0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ReadGedcomFileTagTree)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
