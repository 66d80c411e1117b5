// The date calculator rereads otd.txt for every day it shows, and the main
// window loads the timeline events from it at its first show: both must stay
// quick on a large file (100,000 lines).

#include "dialogs/on_this_day.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kestrin {
namespace {

const std::filesystem::path& GeneratedFile()
{
    // The first call writes the file and later calls only return its path. The process id in the
    // name keeps runs going on side by side apart.
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("kestrin-otd-bench-" + std::to_string(::getpid()) + ".txt");
        std::ofstream out(path, std::ios::binary);
        out << OnThisDayMarker << "  <-- File signature. Must be first line in file.\n";
        const char types[] = {'B', 'D', 'S', 'T'};
        char line[96];
        for (int i = 0; i < 100000; ++i) {
            // The month changes with each entry and the day after every twelve, stopping at 28 so
            // that the date exists in February too. Entry 158 becomes S03141158: type 158 % 4 = 2,
            // month 3, day 14, year 1158. As 4 divides 12, each month holds a single type.
            const int month = i % 12 + 1;
            const int day = i / 12 % 28 + 1;
            const int year = 1000 + i % 1000;
            std::snprintf(line, sizeof line,
                          "%c%02d%02d%04d Generated entry number %d of the file.\n", types[i % 4],
                          month, day, year, i);
            out << line;
        }
        return path;
    }();
    return file;
}

void BM_OneDayPane(benchmark::State& state)
{
    // Fetched ahead of the loop so that writing the file is not timed.
    const auto& file = GeneratedFile();
    OnThisDayLists lists;
    for (auto _ : state) {
        // March 14 matches 298 of the lines, one in every 336 starting at entry 158.
        LoadOnThisDayForDay(file, 3, 14, lists);
        std::string rtf = OnThisDayRtf(lists);
        benchmark::DoNotOptimize(rtf);
    }
}
BENCHMARK(BM_OneDayPane)->Unit(benchmark::kMillisecond);

void BM_LoadTimelineFacts(benchmark::State& state)
{
    const auto& file = GeneratedFile();
    TimelineFacts facts;
    for (auto _ : state) {
        LoadTimelineFacts(file, &facts);
        benchmark::DoNotOptimize(facts.data());
    }
    state.counters["facts"] = static_cast<double>(facts.size());
}
BENCHMARK(BM_LoadTimelineFacts)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    // Removal comes after all benchmarks have read the file; the error_code overload keeps a
    // failed removal from throwing.
    std::filesystem::remove(kestrin::GeneratedFile(), error);
    return 0;
}
