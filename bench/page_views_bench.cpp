// The view logic of the person and family pages (everything a page show
// does but painting: the lists, the texts, the button states and the
// children rows on screen) on a generated database of a million people:
// for random people and families, for the person and the family with the
// most relatives, and for a family of 5,000 children and its parent. Each call is timed on
// its own; the counters give the median, the 99th percentile and the
// slowest call in microseconds. The navigation benchmarks time one step to
// the next person (commit, look-up, page view, history entry), the
// captions of a full bookmark menu, and purging a full history after its
// people were deleted.

#include "mainwindow/bookmark_list.h"
#include "mainwindow/family_page_view.h"
#include "mainwindow/list_sorting.h"
#include "mainwindow/navigation_history.h"
#include "mainwindow/page_list_commands.h"
#include "mainwindow/person_page_view.h"
#include "model/access.h"
#include "model/display_names.h"
#include "model/vital_dates.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

constexpr size_t MillionPeople = 1000000;
constexpr size_t Sample = 10000;
// Rows of the children list on screen.
constexpr int VisibleChildRows = 20;
constexpr int LargeFamilyChildren = 5000;

struct Fixture
{
    Database db;
    std::vector<RecordId> people;
    std::vector<RecordId> families;
    RecordId mostRelatedPerson = 0;
    RecordId mostChildrenFamily = 0;
    RecordId largeFamily = 0;
    RecordId largeParent = 0;
};

// The generated store moves into a database of its own; nothing else in
// this program reads the cached store.
Fixture& Data()
{
    static std::unique_ptr<Fixture> data;
    if (data)
        return *data;
    data = std::make_unique<Fixture>();
    data->db.ReplaceContents(CachedGeneratedStore(MillionPeople));
    const RecordStore& store = data->db.Store();

    std::mt19937 rng(22);
    const RecordId maxPerson = store.People.MaxId();
    const RecordId maxFamily = store.Families.MaxId();
    while (data->people.size() < Sample) {
        const RecordId id = std::uniform_int_distribution<RecordId>(1, maxPerson)(rng);
        if (store.People.Contains(id))
            data->people.push_back(id);
    }
    while (data->families.size() < Sample) {
        const RecordId id = std::uniform_int_distribution<RecordId>(1, maxFamily)(rng);
        if (store.Families.Contains(id))
            data->families.push_back(id);
    }

    // Relatives of a person: children, partners' families and the siblings
    // of the first family the person is a child in.
    size_t best = 0;
    for (const auto& [id, person] : store.People) {
        size_t count = store.LinksOfParent(id).size() + store.FamiliesOfPartner(id).size();
        const auto asChild = store.LinksOfChild(id);
        if (!asChild.empty())
            count += store.ChildLinks.Count(asChild.front()->FamilyID);
        if (count > best) {
            best = count;
            data->mostRelatedPerson = id;
        }
    }
    best = 0;
    for (const auto& [id, family] : store.Families) {
        const size_t count = store.ChildLinks.Count(id);
        if (count > best) {
            best = count;
            data->mostChildrenFamily = id;
        }
    }

    EditScope scope(data->db);
    RecordStore& writer = scope.Store();
    data->largeParent = NewPerson(writer, "Many")->ID;
    GenFamily* large = NewFamily(writer.Families);
    writer.SetFamilyPartners(*large, data->largeParent, 0);
    data->largeFamily = large->ID;
    for (int i = 0; i < LargeFamilyChildren; ++i) {
        GenPerson* child = NewPerson(writer, "Many");
        GenChild link;
        link.FamilyID = large->ID;
        link.PersonID = child->ID;
        link.Parent1Relation = {data->largeParent, 0};
        writer.InsertChildLink(std::move(link));
    }
    return *data;
}

template <class Show>
void TimeEach(benchmark::State& state, const std::vector<RecordId>& ids, Show show)
{
    std::vector<double> micros;
    micros.reserve(ids.size());
    for (auto _ : state) {
        micros.clear();
        for (RecordId id : ids) {
            const auto start = std::chrono::steady_clock::now();
            show(id);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
    state.counters["shows"] = static_cast<double>(micros.size());
}

void ShowPerson(Fixture& data, RecordId id)
{
    static PersonPageLists lists;
    PersonPageView view = BuildPersonPageView(data.db, lists, id, {});
    benchmark::DoNotOptimize(view);
}

void ShowFamily(Fixture& data, RecordId id)
{
    static FamilyPageLists lists;
    FamilyPageView view = BuildFamilyPageView(data.db, lists, id, {});
    const int rows = std::min<int>(VisibleChildRows, static_cast<int>(lists.Children.size()));
    for (int row = 0; row < rows; ++row) {
        ChildRow made = MakeChildRow(data.db.Store(), lists.Children, row);
        benchmark::DoNotOptimize(made);
    }
    benchmark::DoNotOptimize(view);
}

void BM_PersonPageRandom(benchmark::State& state)
{
    Fixture& data = Data();
    TimeEach(state, data.people, [&](RecordId id) { ShowPerson(data, id); });
}

void BM_PersonPageMostRelatives(benchmark::State& state)
{
    Fixture& data = Data();
    const std::vector<RecordId> ids(1000, data.mostRelatedPerson);
    TimeEach(state, ids, [&](RecordId id) { ShowPerson(data, id); });
    PersonPageLists lists;
    FillPersonPageLists(data.db, lists, data.mostRelatedPerson, true);
    state.counters["children"] = static_cast<double>(lists.Offspring.size());
    state.counters["siblings"] = static_cast<double>(lists.Siblings.size());
    state.counters["unions"] = static_cast<double>(lists.PartnerFamilies.size());
}

void BM_FamilyPageRandom(benchmark::State& state)
{
    Fixture& data = Data();
    TimeEach(state, data.families, [&](RecordId id) { ShowFamily(data, id); });
}

void BM_FamilyPageMostChildren(benchmark::State& state)
{
    Fixture& data = Data();
    const std::vector<RecordId> ids(1000, data.mostChildrenFamily);
    TimeEach(state, ids, [&](RecordId id) { ShowFamily(data, id); });
    state.counters["children"] =
        static_cast<double>(data.db.Store().ChildLinks.Count(data.mostChildrenFamily));
}

void BM_FamilyPage5000Children(benchmark::State& state)
{
    Fixture& data = Data();
    const std::vector<RecordId> ids(200, data.largeFamily);
    TimeEach(state, ids, [&](RecordId id) { ShowFamily(data, id); });
}

void BM_PersonPageParentOf5000(benchmark::State& state)
{
    Fixture& data = Data();
    const std::vector<RecordId> ids(200, data.largeParent);
    TimeEach(state, ids, [&](RecordId id) { ShowPerson(data, id); });
}

// Every character 7 pixels wide, as a font measurer would give.
class FixedWidth final : public TextMeasurer
{
  public:
    int TextWidth(std::string_view text) const override
    {
        return 7 * static_cast<int>(text.size());
    }
};

void BM_NavigationStep(benchmark::State& state)
{
    Fixture& data = Data();
    NavigationHistory history;
    TimeEach(state, data.people, [&](RecordId id) {
        const RecordStore& store = data.db.Store();
        PersonPageEdits edits;
        if (const GenName* name = GetPreferredName(store.Names, id)) {
            edits.Surname = name->Surname;
            edits.Given = name->Given;
        }
        CommitPersonPage(data.db, id, edits, true, 2);
        const GenPerson* next = NextPerson(store.People, id);
        const RecordId target = next != nullptr ? next->ID : id;
        ShowPerson(data, target);
        history.AddPersonToHistory(target);
    });
}

void BM_BookmarkMenuCaptions(benchmark::State& state)
{
    Fixture& data = Data();
    BookmarkList bookmarks(25);
    for (size_t i = 0; i < 20; ++i)
        bookmarks.Add(PersonEntry(data.people[i]));
    for (size_t i = 0; i < 5; ++i)
        bookmarks.Add(FamilyEntry(data.families[i]));
    const std::vector<RecordId> rounds(1000, 0);
    TimeEach(state, rounds, [&](RecordId) {
        for (const std::string& entry : bookmarks.Entries()) {
            std::string caption = BookmarkDisplayName(data.db.Store(), entry, FixedWidth{});
            benchmark::DoNotOptimize(caption);
        }
    });
}

void BM_PurgeFullHistory(benchmark::State& state)
{
    Fixture& data = Data();
    const RecordStore& store = data.db.Store();
    // Every other person of the history counts as deleted.
    const EntryExists exists = [&store](const RecordEntry& entry) {
        return entry.Id % 2 == 0 && store.People.Contains(entry.Id);
    };
    const std::vector<RecordId> rounds(1000, 0);
    TimeEach(state, rounds, [&](RecordId) {
        NavigationHistory history;
        for (size_t i = 0; i < NavigationHistory::MaxEntries; ++i)
            history.AddPersonToHistory(data.people[i]);
        history.PurgeHistory(exists);
        benchmark::DoNotOptimize(history);
    });
}

// A person of the million with this many facts of mixed dates and places,
// made on first use.
RecordId PersonWithFacts(int count)
{
    static std::map<int, RecordId> owners;
    RecordId& owner = owners[count];
    if (owner != 0)
        return owner;
    Fixture& data = Data();
    EditScope scope(data.db);
    RecordStore& writer = scope.Store();
    owner = NewPerson(writer, "Factful")->ID;
    std::mt19937 rng(count);
    for (int i = 0; i < count; ++i) {
        GenFact fact;
        fact.ReferenceID = owner;
        fact.Type = 29;
        if (i % 7 != 0) {
            fact.Date.StartDate.Year = std::uniform_int_distribution<int>(1600, 2000)(rng);
            fact.Date.StartDate.Month = 1 + i % 12;
            fact.Date.UpdateSortValue();
        }
        fact.Place = "Place " + std::to_string(std::uniform_int_distribution<int>(1, 500)(rng));
        writer.InsertFact(std::move(fact));
    }
    return owner;
}

// Filling the facts list and sorting it by the date column.
void BM_FactsListRefillAndSort(benchmark::State& state)
{
    const RecordId owner = PersonWithFacts(static_cast<int>(state.range(0)));
    const RecordStore& store = Data().db.Store();
    for (auto _ : state) {
        std::vector<FactRow> rows = FactRows(store, owner, false);
        StableSortRows(rows, [](const FactRow& a, const FactRow& b) {
            return CompareFactItems(a, b, FactDateColumn, true);
        });
        benchmark::DoNotOptimize(rows);
    }
}

// Storing the order a drag left: the list reversed and stored, each time.
void BM_ReorderFactsFromListView(benchmark::State& state)
{
    const RecordId owner = PersonWithFacts(static_cast<int>(state.range(0)));
    Database& db = Data().db;
    // One scope around the whole run, abandoned at the end: the store is
    // left as it was for the other benchmarks.
    EditScope scope(db);
    std::vector<GenFact*> order;
    for (auto& [key, fact] : scope.Store().PersonalFacts.Range(owner))
        order.push_back(&fact);
    for (auto _ : state) {
        std::reverse(order.begin(), order.end());
        ReorderFactsFromListView(scope.Store().PersonalFacts, order, owner);
    }
    scope.Abandon();
}

BENCHMARK(BM_FactsListRefillAndSort)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderFactsFromListView)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonPageRandom)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PersonPageMostRelatives)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FamilyPageRandom)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FamilyPageMostChildren)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FamilyPage5000Children)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PersonPageParentOf5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BookmarkMenuCaptions)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PurgeFullHistory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
