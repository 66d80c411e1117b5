// Ancestor and descendant walks and the relationship search, on a generated
// store of a million people and on a small, deeply intermarried population
// where the paths to each ancestor multiply with every generation.

#include "model/anc_desc.h"
#include "model/blood_relative.h"
#include "model/clock.h"
#include "model/message_box.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace kestrin {
namespace {

constexpr size_t MillionPeople = 1000000;
// Walked people per iteration.
constexpr size_t Sample = 200;

RecordStore& LargeStore()
{
    // Kept for the whole run: the library may call a benchmark function several times to settle
    // its iteration count, and three benchmarks share this store, so the million people are
    // generated once, on the first call.
    static std::unique_ptr<RecordStore> store;
    if (!store) {
        store = std::make_unique<RecordStore>();
        GenerateStore(*store, MillionPeople);
    }
    return *store;
}

// Generations of a fixed number of men and women; each couple of a
// generation is chosen at random from the one before, so after a few
// generations every person descends from the founders along very many paths.
RecordStore& IntermarriedStore()
{
    static std::unique_ptr<RecordStore> store;
    if (store)
        return *store;
    store = std::make_unique<RecordStore>();
    constexpr int Generations = 20;
    constexpr int PerSex = 40;
    // The fixed seed makes the couples come out the same on each run, so timings can be compared.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, PerSex - 1);
    std::vector<RecordId> men;
    std::vector<RecordId> women;
    // The next free ID is asked for just before the insertion, and the ID returned is read from
    // the stored record, since person has been moved from.
    auto add = [&](uint8_t sex) {
        GenPerson person;
        person.ID = store->People.NextFreeId();
        person.BirthSex = sex;
        return store->InsertPerson(std::move(person))->ID;
    };
    for (int i = 0; i < PerSex; ++i) {
        men.push_back(add(1));
        women.push_back(add(2));
    }
    // Generation 0 is the founders, so 19 rounds follow. Each makes 40 families with one son and
    // one daughter, which keeps the generation at 40 men and 40 women: 760 families and 1600
    // people in the end.
    for (int g = 1; g < Generations; ++g) {
        std::vector<RecordId> sons;
        std::vector<RecordId> daughters;
        for (int i = 0; i < PerSex; ++i) {
            GenFamily family;
            family.ID = store->Families.NextFreeId();
            // Drawn with replacement: one person may be a parent in several families of the round
            // and another in none, and brother and sister can be paired.
            family.PrimeID = men[static_cast<size_t>(pick(rng))];
            family.PartnerID = women[static_cast<size_t>(pick(rng))];
            const RecordId familyId = store->InsertFamily(std::move(family))->ID;
            for (uint8_t sex : {uint8_t{1}, uint8_t{2}}) {
                const RecordId child = add(sex);
                (sex == 1 ? sons : daughters).push_back(child);
                GenChild link;
                link.FamilyID = familyId;
                link.PersonID = child;
                // family was moved into the store above, so the parents are read back from the
                // stored record.
                link.Parent1Relation = {store->Families.Find(familyId)->PrimeID, 0};
                link.Parent2Relation = {store->Families.Find(familyId)->PartnerID, 0};
                link.ID = 0;
                store->InsertChildLink(std::move(link));
            }
        }
        // Replaced only after the whole round, so that parents always come from the generation
        // before and never from the one being built.
        men = std::move(sons);
        women = std::move(daughters);
    }
    return *store;
}

// Every step-th person from the front (the oldest generations) or the back
// (the youngest), Sample people in all.
std::vector<GenPerson*> SamplePeople(RecordStore& store, bool youngest, size_t count)
{
    std::vector<GenPerson*> all;
    all.reserve(store.People.size());
    for (auto& [id, person] : store.People)
        all.push_back(&person);
    if (youngest)
        std::reverse(all.begin(), all.end());
    // Only the ten-fold stretch at the chosen end is kept: for count 200 the first 2000 entries,
    // picked at 0, 10, 20 up to 1990. The min stops resize from padding a smaller store with null
    // pointers; such a store yields fewer than count people.
    all.resize(std::min(all.size(), count * 10));
    std::vector<GenPerson*> picked;
    for (size_t i = 0; i < all.size() && picked.size() < count; i += 10)
        picked.push_back(all[i]);
    return picked;
}

// Shared loop of the four walk benchmarks. The walk is passed as a callable taking the store and
// one person; the store and the sample are made by the caller, so building them is not timed.
template <class Walk>
void WalkSample(benchmark::State& state, RecordStore& store, const std::vector<GenPerson*>& people,
                Walk walk)
{
    size_t entries = 0;
    size_t walks = 0;
    for (auto _ : state) {
        for (GenPerson* person : people) {
            AncDescListPtr list = walk(store, person);
            entries += list->size();
            benchmark::DoNotOptimize(list->size());
        }
        walks += people.size();
    }
    // Both totals run over all iterations, so this is the mean list length and does not depend on
    // how many iterations were run.
    state.counters["entries_per_walk"] = static_cast<double>(entries) / static_cast<double>(walks);
    state.counters["walks"] =
        benchmark::Counter(static_cast<double>(walks), benchmark::Counter::kIsRate);
    // An item is one list entry, not one walk, so the reported items per second stay comparable
    // between short and long lists.
    state.SetItemsProcessed(static_cast<int64_t>(entries));
}

void BM_AncestorsLargeStore(benchmark::State& state)
{
    RecordStore& store = LargeStore();
    WalkSample(state, store, SamplePeople(store, true, Sample), [](RecordStore& s, GenPerson* p) {
        return GetAncestorList(s, p, 26, SystemTime(), StandardErrorMessages());
    });
}

void BM_DescendantsLargeStore(benchmark::State& state)
{
    RecordStore& store = LargeStore();
    // Sample / 10 is 20 starting people, spread over the first 200 of the store.
    WalkSample(state, store, SamplePeople(store, false, Sample / 10),
               [](RecordStore& s, GenPerson* p) {
                   return GetDescendantList(s, p, 26, SystemTime(), StandardErrorMessages());
               });
}

void BM_AncestorsIntermarried(benchmark::State& state)
{
    RecordStore& store = IntermarriedStore();
    WalkSample(state, store, SamplePeople(store, true, 4), [](RecordStore& s, GenPerson* p) {
        return GetAncestorList(s, p, 26, SystemTime(), StandardErrorMessages());
    });
}

void BM_DescendantsIntermarried(benchmark::State& state)
{
    RecordStore& store = IntermarriedStore();
    // The 4 people come from the first 40 entries of the store, half the number of founders.
    WalkSample(state, store, SamplePeople(store, false, 4), [](RecordStore& s, GenPerson* p) {
        return GetDescendantList(s, p, 26, SystemTime(), StandardErrorMessages());
    });
}

// Two walks and the common-ancestor search over the two lists.
void RelateSample(benchmark::State& state, RecordStore& store,
                  const std::vector<GenPerson*>& people)
{
    size_t related = 0;
    for (auto _ : state) {
        // Neighbours in the sample form the pairs 0 and 1, 2 and 3, and so on; the i + 1 test
        // leaves out the last person of an odd sample.
        for (size_t i = 0; i + 1 < people.size(); i += 2) {
            // Fresh lists for each pair, so nothing found for one pair carries over to the next.
            PersonList first;
            PersonList second;
            related += FindRelationshipPaths(store, people[i], people[i + 1], &first, &second,
                                             SystemTime(), StandardErrorMessages())
                           .IsRelated;
        }
    }
    // A sum over all iterations, so it grows with their number; compare it with the iteration
    // count, not on its own.
    state.counters["related"] = static_cast<double>(related);
    // The integer division matches the loop above: 200 people make 100 pairs an iteration, 5 would
    // make 2. The library divides the total by the elapsed time.
    state.counters["pairs"] = benchmark::Counter(
        static_cast<double>(state.iterations() * (people.size() / 2)), benchmark::Counter::kIsRate);
}

void BM_RelationshipLargeStore(benchmark::State& state)
{
    RecordStore& store = LargeStore();
    RelateSample(state, store, SamplePeople(store, true, Sample));
}

void BM_RelationshipIntermarried(benchmark::State& state)
{
    RecordStore& store = IntermarriedStore();
    RelateSample(state, store, SamplePeople(store, true, 4));
}

// Each store is built inside the first benchmark that needs it, so a filter that selects only the
// intermarried ones never generates the million people.
BENCHMARK(BM_AncestorsLargeStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescendantsLargeStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelationshipLargeStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AncestorsIntermarried)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescendantsIntermarried)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelationshipIntermarried)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
