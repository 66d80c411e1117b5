// The people, family and name pick lists on a generated store of a million
// people with realistic variety: opening (dates, rows, first sort), sorting
// by each column and reversing, applying every kind of name filter, and the
// memory the rows take beyond the store; then the people and name picker
// windows as the user meets them: shown (rows, model and view), and a click
// on each column header, first and again in a later show.

#include "pickers/name_filter.h"
#include "pickers/pick_list_of_families_logic.h"
#include "pickers/pick_list_of_names_logic.h"
#include "pickers/pick_list_of_people_logic.h"
#include "pickers/ui/pick_list_of_names_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "support/generated_store.h"
#include "support/window_bench_main.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace kestrin;

constexpr size_t People = 1000000;

// The windows read the store through a database; the store moves into it.
Database& TheDatabase()
{
    static Database database;
    static const bool filled = [] {
        database.ReplaceContents(CachedGeneratedStore(People, GeneratedVariety::Realistic));
        return true;
    }();
    (void)filled;
    return database;
}

const RecordStore& Store()
{
    return TheDatabase().Store();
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
            rows.Build(store, {}, PeopleListing::Everyone, false);
        },
        PeoplePickerRows::IdColumn);
}
BENCHMARK(BM_OpenPeoplePicker)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenFamilyPicker(benchmark::State& state)
{
    Open<FamilyPickerRows>(
        state, [](FamilyPickerRows& rows, const RecordStore& store) { rows.Build(store, {}); },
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
        rows.Build(store, {}, PeopleListing::Everyone, false);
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
        state, [](FamilyPickerRows& rows, const RecordStore& store) { rows.Build(store, {}); });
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
        rows.Build(store, {}, PeopleListing::Everyone, false);
    });
}
BENCHMARK(BM_FilterPeople)
    ->DenseRange(0, std::size(FilterCases) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_FilterFamilies(benchmark::State& state)
{
    ApplyFilter<FamilyPickerRows>(
        state, [](FamilyPickerRows& rows, const RecordStore& store) { rows.Build(store, {}); });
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

// ---- Windows ------------------------------------------------------------------

void Settle()
{
    QCoreApplication::processEvents();
}

// A show of the window until it has drawn its first rows.
template <class Dialog> void ShowWindow(benchmark::State& state)
{
    Dialog dialog(TheDatabase());
    size_t rows = 0;
    for (auto _ : state) {
        dialog.show();
        Settle();
        state.PauseTiming();
        rows = static_cast<size_t>(dialog.Model().rowCount());
        dialog.hide();
        Settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_ShowPeoplePickerWindow(benchmark::State& state)
{
    ShowWindow<TPickListOfPeopleDlg>(state);
}
BENCHMARK(BM_ShowPeoplePickerWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShowNamePickerWindow(benchmark::State& state)
{
    ShowWindow<TPickListOfNamesDlg>(state);
}
BENCHMARK(BM_ShowNamePickerWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// A click on a column's header: in a fresh window (first); in the next show
// of a window that sorted by it before and then by another column (again);
// and the second click that reverses the order (reverse).
template <class Dialog> void ClickColumn(benchmark::State& state, QTableView& (*list)(Dialog&))
{
    const int column = static_cast<int>(state.range(0));
    const int phase = static_cast<int>(state.range(1)); // 0 first, 1 again, 2 reverse
    const int other = column == 1 ? 2 : 1;
    for (auto _ : state) {
        state.PauseTiming();
        Dialog dialog(TheDatabase());
        dialog.show();
        Settle();
        QHeaderView& header = *list(dialog).horizontalHeader();
        if (phase >= 1) {
            header.sectionClicked(column);
            Settle();
        }
        if (phase == 1) {
            header.sectionClicked(other);
            Settle();
            dialog.hide();
            Settle();
            dialog.show();
            Settle();
        }
        state.ResumeTiming();
        header.sectionClicked(column);
        Settle();
        state.PauseTiming();
        dialog.hide();
        Settle();
        state.ResumeTiming();
    }
    static const char* const phases[] = {"first", "again", "reverse"};
    state.SetLabel(phases[phase]);
}

QTableView& PeopleList(TPickListOfPeopleDlg& dialog)
{
    return *dialog.findChild<QTableView*>("PeopleListView");
}

QTableView& NameList(TPickListOfNamesDlg& dialog)
{
    return *dialog.findChild<QTableView*>("NameListView");
}

void BM_ClickPeopleColumn(benchmark::State& state)
{
    ClickColumn<TPickListOfPeopleDlg>(state, PeopleList);
}
BENCHMARK(BM_ClickPeopleColumn)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1, 2}})
    ->ArgNames({"column", "phase"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ClickNameColumn(benchmark::State& state)
{
    ClickColumn<TPickListOfNamesDlg>(state, NameList);
}
BENCHMARK(BM_ClickNameColumn)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2}})
    ->ArgNames({"column", "phase"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "pickers");
}
