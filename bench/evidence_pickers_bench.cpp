// The note, source, repository, places and events lists on a generated
// store of a million people with realistic variety: opening each list, the
// evidence-use list following a selection cited 10,000 times, Cleanup,
// deleting a source cited 10,000 times, filtering and renaming places, the
// similar-place grouping of 20,000 texts at every threshold, and the events
// list's open and sorts.

#include "model/database.h"
#include "pickers/evidence_list_logic.h"
#include "pickers/evidence_picker_logic.h"
#include "pickers/pick_list_of_events_logic.h"
#include "pickers/place_list.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace kestrin;

// The benchmarks here run against a single shared database, built on the first call to Data() and
// kept until the process ends. Each one calls Data() before its timing loop, so building the store
// is not measured. The deleting, Cleanup and renaming benchmarks change that database and do not
// undo it. What they leave behind is what the benchmarks registered after them measure, so the
// order of registration is part of the setup.
constexpr size_t People = 1000000;
constexpr size_t Citations = 10000;

// The generated store inside an open database, with one note and one source
// cited by 10,000 people each.
struct BenchData
{
    Database db;
    RecordId note = 0;
    RecordId source = 0;

    BenchData()
    {
        RecordStore store;
        GenerateStore(store, People, 20261216, GeneratedVariety::Realistic);
        // The highest id serves as a record known to exist, so no search is needed to pick what
        // gets cited.
        note = store.Notes.MaxId();
        source = store.Sources.MaxId();
        size_t cited = 0;
        for (auto& [id, person] : store.People) {
            // The count is compared before it is incremented: people number 0 to 9,999 are given
            // the citations and the loop stops on the next one, so exactly 10,000 are cited.
            if (cited++ == Citations)
                break;
            store.SetNoteId(person, note);
            store.SetSourceId(person, source);
        }
        // The citations are set on the plain store first and handed over afterwards, so no edit
        // scope is needed for them.
        db.ReplaceContents(store);
        db.SetModified(false);
        // The citation indexes are built on first use, once per store.
        db.Store().NoteCitations(0);
    }
};

BenchData& Data()
{
    // A function-local static is constructed on the first call only, so a filtered run that needs
    // just one benchmark still builds the store once.
    static BenchData data;
    return data;
}

void BM_OpenEvidencePicker(benchmark::State& state)
{
    // The registered arguments 0, 1 and 2 are cast straight to the enum, so they must stay in step
    // with its values.
    const auto kind = static_cast<EvidencePickerKind>(state.range(0));
    const RecordStore& store = Data().db.Store();
    SortState sort;
    size_t rows = 0;
    for (auto _ : state) {
        // A new list each round makes the collecting start from nothing, as opening the window
        // would.
        EvidencePickerRows list(kind);
        list.Collect(store, sort);
        rows = list.Size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenEvidencePicker)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SortNotesByText(benchmark::State& state)
{
    const RecordStore& store = Data().db.Store();
    EvidencePickerRows list(EvidencePickerKind::Notes);
    // Collecting happens once, outside the timing. Each round after the first therefore starts
    // from the row order the previous sort left.
    list.Collect(store, SortState{});
    SortState sort;
    sort.SortColumnIndex = 1;
    for (auto _ : state)
        list.Sort(sort);
    state.counters["rows"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_SortNotesByText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EvidenceRowsOfCitedRecord(benchmark::State& state)
{
    BenchData& data = Data();
    const int kind = static_cast<int>(state.range(0));
    // A kind other than NoteEvidence falls through to the source, which suits the two kinds
    // registered below.
    const RecordId id = kind == NoteEvidence ? data.note : data.source;
    size_t rows = 0;
    for (auto _ : state) {
        rows = FillEvidenceRows(data.db.Store(), {}, kind, id).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_EvidenceRowsOfCitedRecord)
    ->Arg(NoteEvidence)
    ->Arg(SourceEvidence)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_DeleteSourceCited10000(benchmark::State& state)
{
    Database& db = Data().db;
    for (auto _ : state) {
        // The timed deletion removes the source, so each round has to insert and cite a new one
        // while the clock is stopped.
        state.PauseTiming();
        RecordId id = 0;
        {
            // The inner braces end this edit scope before the timing resumes, so the setup edit is
            // closed when DeleteEvidenceRecord begins.
            EditScope scope(db);
            GenSource source;
            source.ID = scope.Store().Sources.NextFreeId();
            id = scope.Store().InsertSource(source)->ID;
            size_t cited = 0;
            // Each round points the first 10,000 personal facts, in store order, at the new
            // source, replacing the source they had.
            for (auto& [owner, fact] : scope.Store().PersonalFacts) {
                if (cited++ == Citations)
                    break;
                scope.Store().SetSourceId(fact, id);
            }
        }
        state.ResumeTiming();
        DeleteEvidenceRecord(db, EvidencePickerKind::Sources, id);
    }
}
BENCHMARK(BM_DeleteSourceCited10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CleanupUnusedNotes(benchmark::State& state)
{
    Database& db = Data().db;
    size_t deleted = 0;
    // The second round works on the store the first has already cleaned, so it mostly shows the
    // cost of looking for unused notes. The counter is the sum of both rounds.
    for (auto _ : state)
        deleted += DeleteUnusedRecords(db, EvidencePickerKind::Notes);
    state.counters["deleted"] = static_cast<double>(deleted);
}
BENCHMARK(BM_CleanupUnusedNotes)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenPlacesPicker(benchmark::State& state)
{
    const RecordStore& store = Data().db.Store();
    size_t rows = 0;
    for (auto _ : state) {
        rows = BuildPlaceList(store, nullptr).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenPlacesPicker)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ApplyPlacePattern(benchmark::State& state)
{
    // The rows and the compiled pattern are prepared once, so the loop measures matching alone.
    const std::vector<PlaceRow> all = BuildPlaceList(Data().db.Store(), nullptr);
    PlaceFilter filter;
    CompilePlaceFilter(filter, PlaceMatches, "^wil.*england");
    size_t rows = 0;
    for (auto _ : state) {
        rows = FilterPlaceRows(all, filter).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ApplyPlacePattern)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenamePlaceUsed100000(benchmark::State& state)
{
    Database& db = Data().db;
    // One place used by 100,000 facts: the facts of the first places.
    std::vector<const GenFact*> chain;
    // Facts are gathered place by place until 100,000 are held; after that the loops run on
    // without adding. A smaller store gives a shorter chain, which the "facts" counter shows.
    for (const PlaceRow& row : BuildPlaceList(db.Store(), nullptr))
        for (const GenFact* fact : row.Chain)
            if (chain.size() < 100000)
                chain.push_back(fact);
    // This first rename, outside the timing, brings facts from many places to one common text, so
    // the first timed round already renames a single place.
    ApplyPlaceText(db, {&chain}, "Renamed place A");
    bool flip = false;
    for (auto _ : state) {
        // The text alternates so that each round really changes it: starting from A, three rounds
        // write B, A and B. Writing the same text twice would leave nothing to rename.
        ApplyPlaceText(db, {&chain}, flip ? "Renamed place A" : "Renamed place B");
        flip = !flip;
    }
    state.counters["facts"] = static_cast<double>(chain.size());
}
BENCHMARK(BM_RenamePlaceUsed100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupSimilarPlaces20000(benchmark::State& state)
{
    std::vector<PlaceRow> all = CollectStoredPlaces(Data().db.Store());
    // Taking the minimum means the list is only ever cut; resizing to 20,000 directly would pad a
    // shorter list with empty rows.
    all.resize(std::min<size_t>(all.size(), 20000));
    const double threshold = PlaceThresholdForTag(static_cast<int>(state.range(0)));
    int groups = 0;
    for (auto _ : state) {
        // Grouping writes into the rows, so each round works on a copy. Making that copy is part
        // of the measured time.
        std::vector<PlaceRow> rows = all;
        GroupSimilarPlaces(rows, threshold, nullptr);
        groups = 0;
        // Group numbers start at 0, so the highest plus one is the count: a highest Group of 41
        // gives 42, and an empty list gives 0.
        for (const PlaceRow& r : rows)
            groups = std::max(groups, r.Group + 1);
    }
    state.counters["texts"] = static_cast<double>(all.size());
    state.counters["groups"] = groups;
}
BENCHMARK(BM_GroupSimilarPlaces20000)
    ->Arg(0)
    ->Arg(25)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_OpenEventsPicker(benchmark::State& state)
{
    const RecordStore& store = Data().db.Store();
    size_t rows = 0;
    for (auto _ : state) {
        EventRows list;
        list.Build(store, {});
        rows = list.Size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenEventsPicker)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortEvents(benchmark::State& state)
{
    EventRows list;
    // The list is built before the loop, so only sorting by the chosen column is timed.
    list.Build(Data().db.Store(), {});
    for (auto _ : state)
        list.Sort(static_cast<int>(state.range(0)));
    state.counters["rows"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_SortEvents)
    ->Arg(EventTypeColumn)
    ->Arg(EventOwnerColumn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
