// The people, family and name pick lists on a generated store of a million
// people with realistic variety: opening (dates, rows, first sort), sorting
// by each column and reversing, applying every kind of name filter, and the
// memory the rows take beyond the store.

#include "pickers/name_filter.h"
#include "pickers/pick_list_of_families_logic.h"
#include "pickers/pick_list_of_names_logic.h"
#include "pickers/pick_list_of_people_logic.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace kestrin;

constexpr size_t People = 1000000;

const RecordStore& Store()
{
    return CachedGeneratedStore(People, GeneratedVariety::Realistic);
}

// The rows' cost: the growth of the resident set around a build, taken
// before anything else of the kind was built in the process.
size_t HeapBytes()
{
    return ResidentBytes();
}

template <class Rows, class BuildFn>
void Open(benchmark::State& state, BuildFn build, int firstColumn)
{
    const RecordStore& store = Store();
    const size_t before = HeapBytes();
    size_t after = 0;
    size_t count = 0;
    for (auto _ : state) {
        Rows rows;
        build(rows, store);
        rows.Sort(firstColumn, true);
        after = std::max(after, HeapBytes());
        count = rows.Count();
        benchmark::DoNotOptimize(rows.Count());
    }
    state.counters["rows"] = static_cast<double>(count);
    state.counters["bytes_per_row"] =
        count == 0
            ? 0.0
            : static_cast<double>(after > before ? after - before : 0) / static_cast<double>(count);
}

void BM_OpenPeoplePicker(benchmark::State& state)
{
    Open<PeoplePickerRows>(
        state,
        [](PeoplePickerRows& rows, const RecordStore& store) {
            rows.Build(store, PeopleListing::Everyone, false);
        },
        PeoplePickerRows::IdColumn);
}
BENCHMARK(BM_OpenPeoplePicker)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenFamilyPicker(benchmark::State& state)
{
    Open<FamilyPickerRows>(
        state, [](FamilyPickerRows& rows, const RecordStore& store) { rows.Build(store); },
        FamilyPickerRows::IdColumn);
}
BENCHMARK(BM_OpenFamilyPicker)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenNamePicker(benchmark::State& state)
{
    Open<NamePickerRows>(
        state, [](NamePickerRows& rows, const RecordStore& store) { rows.Build(store); },
        NamePickerRows::IdColumn);
}
BENCHMARK(BM_OpenNamePicker)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first sort by a column in a show (its text keys are worked out then),
// and the click that reverses it.
template <class Rows, class BuildFn> void SortColumn(benchmark::State& state, BuildFn build)
{
    const int column = static_cast<int>(state.range(0));
    const bool reverse = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Rows rows;
        build(rows, Store());
        if (reverse)
            rows.Sort(column, true);
        state.ResumeTiming();
        rows.Sort(column, !reverse);
        benchmark::DoNotOptimize(rows.Count());
        state.PauseTiming();
        rows.Clear();
        state.ResumeTiming();
    }
}

void BM_SortPeople(benchmark::State& state)
{
    SortColumn<PeoplePickerRows>(state, [](PeoplePickerRows& rows, const RecordStore& store) {
        rows.Build(store, PeopleListing::Everyone, false);
    });
}
BENCHMARK(BM_SortPeople)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"column", "reverse"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_SortFamilies(benchmark::State& state)
{
    SortColumn<FamilyPickerRows>(
        state, [](FamilyPickerRows& rows, const RecordStore& store) { rows.Build(store); });
}
BENCHMARK(BM_SortFamilies)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"column", "reverse"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_SortNames(benchmark::State& state)
{
    SortColumn<NamePickerRows>(
        state, [](NamePickerRows& rows, const RecordStore& store) { rows.Build(store); });
}
BENCHMARK(BM_SortNames)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->ArgNames({"column", "reverse"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One apply of each filter kind on the open, sorted people list.
struct FilterCase
{
    int Kind;
    const char* Text;
};
const FilterCase FilterCases[] = {
    {ShowAllNames, ""},
    {SurnameMatches, "^sm"},
    {SurnameMatches, "(er|an|son)$"},
    {SurnameMatches, "m.*l+e"},
    {SurnameSimilar, "Miller"},
    {SurnameSoundsLike, "Schmidt"},
    {FullNameMatches, "ann >mac"},
    {FullNameMatches, ">wil <dia"},
};

template <class Rows, class BuildFn> void ApplyFilter(benchmark::State& state, BuildFn build)
{
    const FilterCase& c = FilterCases[state.range(0)];
    Rows rows;
    build(rows, Store());
    rows.Sort(1, true);
    PickListNameFilter filter;
    size_t shown = 0;
    for (auto _ : state) {
        const FilterApplyResult result = ApplyNameFilter(
            filter, c.Text, c.Kind,
            [&](int kind) {
                rows.Filter(filter, kind);
                return rows.Count();
            },
            rows.Total());
        shown = result.Rows;
    }
    state.SetLabel(std::string("kind ") + std::to_string(c.Kind) + " \"" + c.Text + "\"");
    state.counters["shown"] = static_cast<double>(shown);
}

void BM_FilterPeople(benchmark::State& state)
{
    ApplyFilter<PeoplePickerRows>(state, [](PeoplePickerRows& rows, const RecordStore& store) {
        rows.Build(store, PeopleListing::Everyone, false);
    });
}
BENCHMARK(BM_FilterPeople)
    ->DenseRange(0, std::size(FilterCases) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_FilterFamilies(benchmark::State& state)
{
    ApplyFilter<FamilyPickerRows>(
        state, [](FamilyPickerRows& rows, const RecordStore& store) { rows.Build(store); });
}
BENCHMARK(BM_FilterFamilies)
    ->DenseRange(0, std::size(FilterCases) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_FilterNames(benchmark::State& state)
{
    ApplyFilter<NamePickerRows>(
        state, [](NamePickerRows& rows, const RecordStore& store) { rows.Build(store); });
}
BENCHMARK(BM_FilterNames)->DenseRange(0, std::size(FilterCases) - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
