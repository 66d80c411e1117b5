// Surname grouping over a large number of distinct surnames, as the audit
// report runs it (threshold 0.88).

#include "names/surname_grouping.h"

#include <benchmark/benchmark.h>

#include <random>
#include <set>

namespace {

using kestrin::GenName;

// Distinct surnames built from syllables, so that many are near spellings of
// each other as real surname lists are.
std::vector<GenName> MakeSurnames(size_t count)
{
    static const char* const syllables[] = {"SM",  "ITH", "YTH",  "JON", "ES",  "BR",  "OWN", "MAC",
                                            "DON", "ALD", "WIL",  "SON", "KO",  "WAL", "SKI", "ER",
                                            "MAN", "SCH", "MIDT", "AN",  "DER", "BER", "G",   "HAR",
                                            "RIS", "TON", "LE",   "E",   "IN",  "O"};
    // The fixed seed repeats the same surnames from run to run, so timings of two builds can be
    // compared.
    std::mt19937 random(42);
    std::uniform_int_distribution<size_t> pick(0, std::size(syllables) - 1);
    std::uniform_int_distribution<int> parts(2, 4);
    std::set<std::string> seen;
    std::vector<GenName> names;
    names.reserve(count);
    while (names.size() < count) {
        std::string surname;
        for (int i = parts(random); i > 0; --i)
            surname += syllables[pick(random)];
        // A repeated surname is dropped and the loop draws again, so it ends only if enough
        // distinct ones exist. Thirty syllables in runs of two to four give at most 900 + 27,000 +
        // 810,000 combinations, well above the 50,000 asked for.
        if (!seen.insert(surname).second)
            continue;
        GenName name;
        name.ID = static_cast<kestrin::RecordId>(names.size() + 1);
        name.Surname = surname;
        names.push_back(std::move(name));
    }
    return names;
}

void BM_GroupSimilarSurnames(benchmark::State& state)
{
    const std::vector<GenName> names = MakeSurnames(static_cast<size_t>(state.range(0)));
    // These point into names, which must therefore stay alive and unresized until the last call.
    std::vector<const GenName*> pointers;
    for (const GenName& name : names)
        pointers.push_back(&name);
    int groups = 0;
    kestrin::NameInfoList list;
    for (auto _ : state) {
        groups = kestrin::GroupSimilarSurnames(pointers, &list, 0.88);
        benchmark::DoNotOptimize(groups);
    }
    // Both counters are read after the loop, so they show what the last call left.
    state.counters["groups"] = groups;
    state.counters["grouped"] = static_cast<double>(list.size());
}
// With ten times the surnames, linear work takes about 10 times as long, comparing all pairs about
// 100 times.
BENCHMARK(BM_GroupSimilarSurnames)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
