// Saving and loading generated databases, plain and compressed, with the
// peak memory of a load against the memory of the store it builds, and the
// processor time of every thread (user and system). The 2,000,000-person
// runs take a few gigabytes and minutes: they run only when the environment
// variable KESTRIN_BENCH_2M is set.

#include "model/database_file.h"
#include "model/progress.h"
#include "model/xml_scanner.h"
#include "support/bench_files.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

fs::path BenchFile(size_t people, bool compress)
{
    return fs::temp_directory_path() /
           ("kestrin-bench-" + std::to_string(people) + (compress ? ".kvc" : ".kvx"));
}

// The file of a generated database, saved when there is none yet.
fs::path SavedBenchFile(size_t people, bool compress)
{
    const fs::path path = BenchFile(people, compress);
    if (!fs::exists(path)) {
        RecordStore store;
        GenerateStore(store, people);
        GenHeader header;
        SaveDatabaseXml(path, store, header, compress, SystemTime());
    }
    return path;
}

// Processor time of the whole process (every thread) over a run.
class CpuTime
{
  public:
    CpuTime() : start_(Now()) {}
    void Report(benchmark::State& state) const
    {
        const rusage now = Now();
        state.counters["user_s"] = Seconds(now.ru_utime) - Seconds(start_.ru_utime);
        state.counters["sys_s"] = Seconds(now.ru_stime) - Seconds(start_.ru_stime);
    }

  private:
    static rusage Now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage;
    }
    static double Seconds(const timeval& t)
    {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    }
    rusage start_;
};

// A progress that only counts its updates: what reporting costs the reader
// and writer themselves, without a window.
class CountingProgress final : public Progress
{
  public:
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int position) override
    {
        ++Updates;
        benchmark::DoNotOptimize(position);
    }
    bool Aborted() const override { return false; }
    void Finish() override {}
    int64_t Updates = 0;
};

// The save and load below with progress reporting (third argument 1), to
// compare side by side with the runs without.
void BM_SaveProgress(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    const bool compress = state.range(1) != 0;
    const bool report = state.range(2) != 0;
    RecordStore store;
    GenerateStore(store, people);
    GenHeader header;
    CountingProgress progress;
    for (auto _ : state) {
        if (!SaveDatabaseXml(BenchFile(people, compress), store, header, compress, SystemTime(),
                             nullptr, report ? &progress : nullptr)) {
            state.SkipWithError("save failed");
        }
    }
    state.counters["updates"] = static_cast<double>(progress.Updates);
}

void BM_LoadProgress(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    const bool compress = state.range(1) != 0;
    const bool report = state.range(2) != 0;
    const fs::path path = SavedBenchFile(people, compress);
    CountingProgress progress;
    for (auto _ : state) {
        RecordStore store;
        GenHeader header;
        if (!LoadDatabaseXml(path, store, header, nullptr, {}, report ? &progress : nullptr)) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(store.People.size());
    }
    state.counters["updates"] = static_cast<double>(progress.Updates);
}

void BM_Save(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    const bool compress = state.range(1) != 0;
    RecordStore store;
    GenerateStore(store, people);
    GenHeader header;
    const size_t baseline = ResidentBytes();
    const CpuTime cpu;
    for (auto _ : state) {
        if (!SaveDatabaseXml(BenchFile(people, compress), store, header, compress, SystemTime())) {
            state.SkipWithError("save failed");
        }
    }
    cpu.Report(state);
    state.counters["peak_over_baseline_MB"] =
        static_cast<double>(PeakResidentBytes() - std::min(baseline, PeakResidentBytes())) / 1e6;
    state.counters["file_MB"] =
        static_cast<double>(fs::file_size(BenchFile(people, compress))) / 1e6;
}

void BM_Load(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    const bool compress = state.range(1) != 0;
    const fs::path path = SavedBenchFile(people, compress);
    // Run each load in a process of its own (--benchmark_filter) for a
    // clean peak: the peak then counts the load and nothing before it.
    const size_t baseline = ResidentBytes();
    size_t storeBytes = 0;
    const CpuTime cpu;
    for (auto _ : state) {
        RecordStore store;
        GenHeader header;
        if (!LoadDatabaseXml(path, store, header)) {
            state.SkipWithError("load failed");
        }
        storeBytes = ResidentBytes() - baseline;
        benchmark::DoNotOptimize(store.People.size());
    }
    cpu.Report(state);
    state.counters["store_MB"] = static_cast<double>(storeBytes) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentBytes()) / 1e6;
    state.counters["peak_over_baseline_MB"] =
        static_cast<double>(PeakResidentBytes() - baseline) / 1e6;
}

// A damaged copy of the plain file: one byte at the given percentage of the
// file becomes a "<". Refused in no more time than the good load, with no
// more memory than the store that load builds.
void BM_LoadDamaged(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    const fs::path good = SavedBenchFile(people, false);
    const fs::path damaged =
        fs::temp_directory_path() / ("kestrin-bench-damaged-" + std::to_string(people) + ".kvx");
    fs::copy_file(good, damaged, fs::copy_options::overwrite_existing);
    {
        std::FILE* file = std::fopen(damaged.c_str(), "r+b");
        const auto at =
            static_cast<long>(fs::file_size(good) * static_cast<uint64_t>(state.range(1)) / 100);
        std::fseek(file, at, SEEK_SET);
        std::fputc('<', file);
        std::fclose(file);
    }
    const size_t baseline = ResidentBytes();
    DatabaseLoadResult result;
    for (auto _ : state) {
        RecordStore store;
        GenHeader header;
        if (LoadDatabaseXml(damaged, store, header, &result)) {
            state.SkipWithError("damaged file loaded");
        }
    }
    state.counters["read_MB"] = static_cast<double>(result.BytesRead) / 1e6;
    state.counters["peak_over_baseline_MB"] =
        static_cast<double>(PeakResidentBytes() - baseline) / 1e6;
    fs::remove(damaged);
}

// Finding the end of every item of a saved file in memory, the way the
// loader cuts it into batches: the careful scan alone (second argument 0),
// or the quick pass first (1). Counts items; scans the section tags alike.
void BM_FindItemEnds(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    const bool quick = state.range(1) != 0;
    std::ifstream in(SavedBenchFile(people, false), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    size_t items = 0;
    for (auto _ : state) {
        items = 0;
        DocumentScanner scanner(text);
        DocumentScanner::Tag root;
        if (scanner.SkipProlog() != Scan::Done || scanner.ReadStartTag(root) != Scan::Done) {
            state.SkipWithError("no root");
            return;
        }
        DocumentScanner::Next next = DocumentScanner::Next::StartTag;
        while (scanner.Advance(next) == Scan::Done && next == DocumentScanner::Next::StartTag) {
            DocumentScanner::Tag section;
            scanner.ReadStartTag(section);
            while (scanner.Advance(next) == Scan::Done && next == DocumentScanner::Next::StartTag) {
                DocumentScanner::Tag item;
                scanner.ReadStartTag(item);
                const Scan found =
                    quick ? scanner.SkipItemContent(item) : scanner.SkipElementContent(item);
                if (found != Scan::Done) {
                    state.SkipWithError("an item did not end");
                    return;
                }
                ++items;
            }
            scanner.ReadEndTag(section.Name);
        }
    }
    state.counters["items"] = static_cast<double>(items);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Saves run first so that the loads find their files.
BENCHMARK(BM_Save)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({300000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Load)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({300000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SaveProgress)
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LoadProgress)
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_FindItemEnds)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDamaged)
    ->Args({1000000, 1})
    ->Args({1000000, 50})
    ->Args({1000000, 99})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 2,000,000 people, on demand: the saves, then the loads.
void RegisterTwoMillion()
{
    for (const int64_t compress : {0, 1}) {
        benchmark::RegisterBenchmark("BM_Save", BM_Save)
            ->Args({2000000, compress})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    for (const int64_t compress : {0, 1}) {
        benchmark::RegisterBenchmark("BM_Load", BM_Load)
            ->Args({2000000, compress})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    if (std::getenv("KESTRIN_BENCH_2M") != nullptr) {
        kestrin::RegisterTwoMillion();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
