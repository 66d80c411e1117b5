// The plain-text summaries on a generated database of a million people:
// Copy Text of the person with the most relatives and of the family with
// the most children (each call timed on its own), and the TreePad outline
// text of 100,000 picked people, built once.

#include "exchange/treepad_export.h"
#include "reports/framework/copy_text.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace kestrin {
namespace {

// Times the making of two kinds of text from one generated store: the copied summary of a single
// person or family, and an outline of many people. Data makes the store and searches it once for
// the two heaviest records, and the benchmarks fetch it ahead of their timed loops, so neither
// step is in the figures. The two summary benchmarks share TimeCopies, which clocks each call
// itself and reports through counters.
constexpr size_t MillionPeople = 1000000;
constexpr size_t PickedPeople = 100000;

struct Fixture
{
    RecordStore* store = nullptr;
    RecordId mostRelatedPerson = 0;
    RecordId mostChildrenFamily = 0;
};

Fixture& Data()
{
    static Fixture data;
    // The pointer doubles as the mark that the search is done: it is set on the first call, and
    // later calls return here with the ids already found.
    if (data.store != nullptr)
        return data;
    data.store = &CachedGeneratedStore(MillionPeople);
    const RecordStore& store = *data.store;
    size_t best = 0;
    for (const auto& [id, person] : store.People) {
        // A person with 3 links as parent, 1 family as partner and 2 links as child counts 6.
        size_t count = store.LinksOfParent(id).size() + store.FamiliesOfPartner(id).size() +
                       store.LinksOfChild(id).size();
        // The strict comparison keeps the first record met when several tie. If no record counts
        // above 0, the id stays 0.
        if (count > best) {
            best = count;
            data.mostRelatedPerson = id;
        }
    }
    best = 0;
    for (const auto& [id, family] : store.Families) {
        const size_t count = store.ChildLinks.Count(id);
        if (count > best) {
            best = count;
            data.mostChildrenFamily = id;
        }
    }
    return data;
}

void TimeCopies(benchmark::State& state, int kind, RecordId id)
{
    Fixture& data = Data();
    std::vector<double> millis;
    size_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const std::string text = BuildCopyText(*data.store, kind, id, {}, SystemTime());
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            bytes = text.size();
        }
    }
    std::sort(millis.begin(), millis.end());
    // One iteration gives 200 samples, so after sorting this is index 100, the upper of the two
    // middle values. Without a sample neither this nor back() would be valid.
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["max_ms"] = millis.back();
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_CopyTextMostRelatedPerson(benchmark::State& state)
{
    TimeCopies(state, CopyTextPerson, Data().mostRelatedPerson);
}

void BM_CopyTextLargestFamily(benchmark::State& state)
{
    TimeCopies(state, CopyTextFamily, Data().mostChildrenFamily);
}

void BM_TreePad100000People(benchmark::State& state)
{
    Fixture& data = Data();
    std::vector<RecordId> ids;
    for (const auto& [id, person] : data.store->People) {
        // The first ids in the store's own order are taken; a smaller store would give all its
        // people.
        if (ids.size() == PickedPeople)
            break;
        ids.push_back(id);
    }
    NullProgress progress;
    size_t bytes = 0;
    for (auto _ : state) {
        const TreePadText outline =
            TreePadPeopleText(*data.store, ids, progress, NoWaitCursor(), SystemTime(), {});
        bytes = outline.Text.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_CopyTextMostRelatedPerson)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CopyTextLargestFamily)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TreePad100000People)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin
BENCHMARK_MAIN();
