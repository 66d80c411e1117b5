// The relative browsers on a generated store of a million people: the
// ancestor chart, the descendant tree of a person with over 100,000
// descendants within 20 generations (built into the store when it has
// none) and its full expansion in the window's tree view, and the close
// relatives of the person with the most relatives.

#include "model/access.h"
#include "model/family_lists.h"
#include "model/services.h"
#include "pickers/ancestor_chart.h"
#include "pickers/close_relatives.h"
#include "pickers/descendant_tree.h"
#include "pickers/ui/descendant_list_dlg.h"
#include "support/generated_store.h"
#include "support/window_bench_main.h"

#include <QTreeView>

#include <benchmark/benchmark.h>

namespace kestrin {
namespace {

// Times building ancestor charts, descendant trees and close-relative lists, and expanding a large
// tree on screen. All the benchmarks work on the same cached store, and LargeProgeny adds its
// people to it for good, so whatever runs after the descendant benchmarks sees the larger store.
// The person to start from is found or built before the timed loop and kept in a static, because
// the library may call a benchmark function several times while it settles the iteration count.
constexpr size_t MillionPeople = 1000000;

// A founder with two children per couple over 16 generations: 131,070
// descendants, each with a partner.
RecordId LargeProgeny(RecordStore& store)
{
    // Zero means not built yet. The id is remembered without its store, so every call in the
    // process must pass the same one.
    static RecordId founder = 0;
    if (founder != 0)
        return founder;
    auto person = [&](uint8_t sex) {
        GenPerson record;
        record.ID = store.People.NextFreeId();
        record.BirthSex = sex;
        // The id comes from the stored record, since the local one has been moved from.
        return store.InsertPerson(std::move(record))->ID;
    };
    founder = person(1);
    std::vector<RecordId> generation{founder};
    // Works one generation at a time: the children collected in next become the parents of the
    // following round. Rounds have 1, 2, 4 up to 32,768 parents, and two children each adds up to
    // 2 + 4 + ... + 65,536 = 131,070.
    for (int g = 1; g <= 16; ++g) {
        std::vector<RecordId> next;
        for (RecordId parent : generation) {
            const RecordId partner = person(2);
            GenFamily family;
            family.ID = store.Families.NextFreeId();
            family.PrimeID = parent;
            family.PartnerID = partner;
            const RecordId familyId = store.InsertFamily(std::move(family))->ID;
            for (int c = 0; c < 2; ++c) {
                const RecordId child = person(static_cast<uint8_t>(1 + c));
                GenChild link;
                link.FamilyID = familyId;
                link.PersonID = child;
                link.Parent1Relation = {parent, 0};
                link.Parent2Relation = {partner, 0};
                link.Ordinal = c + 1;
                store.InsertChildLink(std::move(link));
                next.push_back(child);
            }
        }
        generation = std::move(next);
    }
    return founder;
}

void BM_AncestorChart(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    const RecordId last = std::prev(store.People.end())->first;
    RecordId id = last;
    for (auto _ : state) {
        auto chart = BuildAncestorChart(store, id, Services());
        benchmark::DoNotOptimize(chart);
        // Steps to another person each pass so that the timing is not that of a single chart.
        // Above 1,000 the subtraction cannot reach zero: 1,001 goes to 4, and 4 goes back to the
        // last person.
        id = id > 1000 ? id - 997 : last;
    }
}
BENCHMARK(BM_AncestorChart)->Unit(benchmark::kMillisecond);

void BM_DescendantTree(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    const RecordId founder = LargeProgeny(store);
    size_t nodes = 0;
    for (auto _ : state) {
        DescendantTree tree = BuildDescendantTree(store, {}, founder, Services());
        nodes = tree.Nodes.size();
        benchmark::DoNotOptimize(tree);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_DescendantTree)->Unit(benchmark::kMillisecond);

void BM_DescendantTreeExpandAll(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    const RecordId founder = LargeProgeny(store);
    DescendantTreeModel model;
    model.SetTree(BuildDescendantTree(store, {}, founder, Services()));
    QTreeView view;
    // Lets the view take one row's height for all instead of measuring every expanded row.
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(500, 400);
    view.show();
    for (auto _ : state) {
        view.expandAll();
        // Handles the layout and paint events that the expansion queued, so they are part of the
        // measured time. The collapse and its own events run with the timer paused, and each pass
        // starts from a closed tree.
        QApplication::processEvents();
        state.PauseTiming();
        view.collapseAll();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DescendantTreeExpandAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CloseRelatives(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    // The person with the most children is among those with the most
    // relatives.
    static RecordId busiest = 0;
    if (busiest == 0) {
        size_t most = 0;
        for (const auto& [id, family] : store.Families) {
            const size_t children = store.ChildLinks.Count(id);
            // Compares single families, not a person's total over several. The strict test keeps
            // the first of equals, and a family with PrimeID 0 is passed over because 0 stands for
            // not found yet.
            if (children > most && family.PrimeID != 0) {
                most = children;
                busiest = family.PrimeID;
            }
        }
    }
    size_t rows = 0;
    for (auto _ : state) {
        CloseRelativesList list = BuildCloseRelativesList(store, busiest);
        rows = list.Rows.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CloseRelatives)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    // A QTreeView needs a running QApplication, which the plain BENCHMARK_MAIN would not create.
    return kestrin::RunWindowBenchmarks(argc, argv, "browsers");
}
