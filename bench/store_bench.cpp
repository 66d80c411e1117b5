// Building a large store, and the per-person look-ups that windows and
// reports run for everybody. Each look-up over all people should grow
// linearly with the number of people.

#include "model/family_lists.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <memory>

namespace kestrin {
namespace {

// Measures how long one build takes and how much resident memory it adds per person. The counters
// hold the figures of the last iteration, since each pass overwrites stats and bytesPerPerson.
void BM_BuildStore(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    double bytesPerPerson = 0;
    GeneratedStoreStats stats;
    for (auto _ : state) {
        // Hands freed heap pages back to the system first. Otherwise the new store could fill
        // pages left over from an earlier build, and the growth in resident memory would come out
        // too small.
        malloc_trim(0);
        const size_t before = ResidentBytes();
        auto store = std::make_unique<RecordStore>();
        stats = GenerateStore(*store, people);
        bytesPerPerson =
            static_cast<double>(ResidentBytes() - before) / static_cast<double>(people);
        // The store is freed with the clock stopped, so the time covers the build and the two
        // memory readings but not the destruction.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_person"] = bytesPerPerson;
    state.counters["families"] = static_cast<double>(stats.Families);
    state.counters["child_links"] = static_cast<double>(stats.ChildLinks);
    state.counters["facts"] = static_cast<double>(stats.Facts);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * people));
}

// Runs look once for each person of the cached store and reports the rate per person. The store is
// fetched before the loop, so generating it is not timed, and the cache spares a rebuild when the
// library calls the benchmark again to settle the number of iterations.
template <class Look> void OverAllPeople(benchmark::State& state, Look look)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        size_t found = 0;
        for (auto& [id, person] : store.People)
            found += look(store, id);
        // The sum of the results is handed over here so that the compiler cannot drop the look-ups
        // as unused.
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * store.People.size()));
}

// Adds 0, 1 or 2 per person, one for each parent found.
void BM_BirthParents(benchmark::State& state)
{
    OverAllPeople(state, [](RecordStore& store, RecordId id) {
        BirthParents parents = GetBirthParents(store, id);
        return static_cast<size_t>(parents.Father != nullptr) + (parents.Mother != nullptr);
    });
}

// The list lives outside the lambda and is captured by reference, so one list object serves the
// whole walk instead of a new one per person. The other list benchmarks do the same.
void BM_ParentFamilies(benchmark::State& state)
{
    FamilyList list;
    OverAllPeople(state, [&list](RecordStore& store, RecordId id) {
        return static_cast<size_t>(ListParentFamilies(store, list, id));
    });
}

void BM_PartnerFamiliesByUnionDate(benchmark::State& state)
{
    FamilyList list;
    OverAllPeople(state, [&list](RecordStore& store, RecordId id) {
        return static_cast<size_t>(ListFamiliesOfPartnerSorted(store, list, id, true));
    });
}

void BM_Siblings(benchmark::State& state)
{
    PersonList list;
    OverAllPeople(state, [&list](RecordStore& store, RecordId id) {
        return static_cast<size_t>(ListSiblings(store, list, id, true));
    });
}

void BM_ChildrenOfParent(benchmark::State& state)
{
    ChildLinkList list;
    OverAllPeople(state, [&list](RecordStore& store, RecordId id) {
        return static_cast<size_t>(ListChildLinksOfParent(store, &list, id, false));
    });
}

// Two steps per person: first the families, then the children of each. The children go into a list
// of their own, because the families list is still being walked while they are fetched.
void BM_ChildrenOfPartnerFamilies(benchmark::State& state)
{
    FamilyList families;
    ChildInfoList children;
    OverAllPeople(state, [&](RecordStore& store, RecordId id) {
        size_t found = 0;
        ListFamiliesOfPartner(store.Families, families, id);
        for (const GenFamily* family : families)
            found += static_cast<size_t>(
                ListFamilyChildren(store, children, family->ID, ChildSortByBirth));
        return found;
    });
}

// Works in place on the shared cached store and does not undo it, so later iterations, and later
// benchmarks of the same size, meet orders that are already normalised. The rate is per family,
// not per person.
void BM_NormaliseChildOrders(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        NormaliseChildOrders(store);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * store.Families.size()));
}

// Re-pointing the citations of one source after another, as merging
// duplicate sources does. Each iteration moves one source's citations to a
// spare id and back, so the store is the same afterwards. The first call
// builds the citation index (outside the timing).
void BM_RepointSource(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    store.SourceCitations(1);
    const auto sources = static_cast<RecordId>(store.Sources.size());
    // Generated sources are expected to have the ids 1 to sources, so the next number is free to
    // hold the citations for a moment.
    const RecordId spare = sources + 1;
    RecordId source = 1;
    for (auto _ : state) {
        ReplaceSourceReferences(store, source, spare);
        ReplaceSourceReferences(store, spare, source);
        // Steps through the sources and wraps round: with 100000 people there are 1001 sources, so
        // 1000 is followed by 1001, and 1001 % 1001 + 1 gives 1 again.
        source = source % sources + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// New records filling an id space with a gap at every other id: each new id
// must be found without walking from 1.
void BM_FillSparseIds(benchmark::State& state)
{
    const auto count = static_cast<RecordId>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RecordStore store;
        // For a count of 100000 this takes the even ids 2 to 200000 and leaves the 100000 odd ids
        // 1 to 199999 free, one gap for each new note of the timed loop.
        for (RecordId id = 2; id <= 2 * count; id += 2) {
            GenNote note;
            note.ID = id;
            store.InsertNote(note);
        }
        state.ResumeTiming();
        for (RecordId i = 0; i < count; ++i)
            benchmark::DoNotOptimize(NewNote(store.Notes));
        // The store is emptied while the clock is stopped, because its destructor runs at the end
        // of the loop body, after timing has resumed.
        state.PauseTiming();
        store.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

// Starts with an arrow and ends without a semicolon, so it continues the registration before it
// and a further option can follow, as Iterations(1) does below.
#define KESTRIN_SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_BuildStore) KESTRIN_SIZES->Iterations(1);
BENCHMARK(BM_FillSparseIds) KESTRIN_SIZES;
BENCHMARK(BM_BirthParents) KESTRIN_SIZES;
BENCHMARK(BM_ParentFamilies) KESTRIN_SIZES;
BENCHMARK(BM_PartnerFamiliesByUnionDate) KESTRIN_SIZES;
BENCHMARK(BM_Siblings) KESTRIN_SIZES;
BENCHMARK(BM_ChildrenOfParent) KESTRIN_SIZES;
BENCHMARK(BM_ChildrenOfPartnerFamilies) KESTRIN_SIZES;
BENCHMARK(BM_NormaliseChildOrders) KESTRIN_SIZES;
// One iteration moves the citations of a single source, not of the whole store, hence the finer
// unit.
BENCHMARK(BM_RepointSource)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
