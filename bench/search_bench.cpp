// The search of the whole store: a plain-text new search over every kind
// with every field ticked, a regular-expression search, a refinement of the
// results and the sort of a large result list, on a generated store with
// realistic texts.

#include "maintenance/search_engine.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace kestrin {
namespace {

// KESTRIN_SEARCH_BENCH_PEOPLE chooses the size (a million by default).
size_t People()
{
    const char* value = std::getenv("KESTRIN_SEARCH_BENCH_PEOPLE");
    return value != nullptr ? std::strtoull(value, nullptr, 10) : 1000000;
}

const RecordStore& Store()
{
    return CachedGeneratedStore(People(), GeneratedVariety::Realistic);
}

SearchCriteria Everything(const char* text, bool regex)
{
    SearchCriteria criteria;
    criteria.Kinds = 63;
    criteria.Masks = FullSearchMasks;
    criteria.WithText = text;
    criteria.RegularExpression = regex;
    return criteria;
}

void BM_PlainNewSearch(benchmark::State& state)
{
    const RecordStore& store = Store();
    const SearchCriteria criteria = Everything("smith mill", false);
    std::vector<GenSearch> results;
    for (auto _ : state) {
        RunNewSearch(store, criteria, {}, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["results"] = static_cast<double>(results.size());
}
BENCHMARK(BM_PlainNewSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PatternNewSearch(benchmark::State& state)
{
    const RecordStore& store = Store();
    const SearchCriteria criteria = Everything("sm[iy]th|mil+", true);
    std::vector<GenSearch> results;
    for (auto _ : state) {
        RunNewSearch(store, criteria, {}, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["results"] = static_cast<double>(results.size());
}
BENCHMARK(BM_PatternNewSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Refinement(benchmark::State& state)
{
    const RecordStore& store = Store();
    std::vector<GenSearch> all;
    RunNewSearch(store, Everything("a", false), {}, all);
    const SearchCriteria refine = Everything("e", false);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GenSearch> results = all;
        state.ResumeTiming();
        RefineSearch(store, refine, results);
        benchmark::DoNotOptimize(results.data());
        state.PauseTiming(); // freeing the copy is not part of it
        results = {};
        state.ResumeTiming();
    }
    state.counters["refined"] = static_cast<double>(all.size());
}
BENCHMARK(BM_Refinement)->Unit(benchmark::kMillisecond)->Iterations(3);

// The keyed sort the window uses, and the plain sort it replaced, on the
// same results: column 1 sorts by text, column 2 by date; the second
// argument keeps only that many results (0: all of them).
template <void (*Sort)(std::vector<GenSearch>&, int, bool)> void SortBench(benchmark::State& state)
{
    const RecordStore& store = Store();
    std::vector<GenSearch> all;
    SearchCriteria names = Everything(".*", true);
    names.Kinds = 3; // names and facts: dated and undated results
    RunNewSearch(store, names, {}, all);
    const auto keep = static_cast<size_t>(state.range(1));
    if (keep > 0 && keep < all.size())
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(keep), all.end());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GenSearch> results = all;
        state.ResumeTiming();
        Sort(results, static_cast<int>(state.range(0)), false);
        benchmark::DoNotOptimize(results.data());
        state.PauseTiming(); // freeing the copy is not part of it
        results = {};
        state.ResumeTiming();
    }
    state.counters["sorted"] = static_cast<double>(all.size());
}

void BM_Sort(benchmark::State& state)
{
    SortBench<SortSearchResults>(state);
}
BENCHMARK(BM_Sort)
    ->ArgsProduct({{1, 2}, {0, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SortPlain(benchmark::State& state)
{
    SortBench<SortSearchResultsPlain>(state);
}
BENCHMARK(BM_SortPlain)
    ->ArgsProduct({{1, 2}, {0, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
