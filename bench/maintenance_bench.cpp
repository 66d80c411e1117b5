// The database-wide tools on generated stores: a global replace of a place
// word over every fact, user ids for every person and family, and the merge
// of duplicate evidence (the generated notes all share one text, so every
// note but the first is merged and its citation re-pointed). The person
// merge folds one person with families into another; the relationship
// calculator builds and groups its list of everybody and relates two people
// of the youngest generation. The living and deceased check runs over
// everybody, and the strip over every tenth person made private.
//
// KESTRIN_MAINTENANCE_BENCH_PEOPLE chooses the largest size (a million by
// default); the replace also runs on a tenth of it, to show it is linear.

#include "maintenance/evidence_merge.h"
#include "maintenance/global_replace.h"
#include "maintenance/living.h"
#include "maintenance/person_merge.h"
#include "maintenance/relationship_calc.h"
#include "maintenance/strip_private.h"
#include "maintenance/user_ids.h"
#include "mainwindow/command_followups.h"
#include "mainwindow/command_windows.h"
#include "model/clock.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/progress.h"
#include "model/services.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kestrin {
namespace {

size_t People()
{
    const char* value = std::getenv("KESTRIN_MAINTENANCE_BENCH_PEOPLE");
    // Only an unset variable gives the default million. Otherwise the leading digits count: "2000"
    // gives 2,000, and text without digits gives 0.
    return value != nullptr ? std::strtoull(value, nullptr, 10) : 1000000;
}

// Logs go to a folder of the benchmark's own.
void UseBenchHome()
{
    // The initializer of a static local runs once per process, so repeated calls cost nothing. It
    // has to run before a tool looks up its log folder, which is why the benchmarks call it first.
    static const bool set = [] {
        const auto home = std::filesystem::temp_directory_path() / "kestrin-maintenance-bench";
        std::filesystem::create_directories(home);
        ::setenv("KESTRIN_HOME", home.c_str(), 1);
        return true;
    }();
    (void)set;
}

// Reports success without opening anything, so a tool follows its normal path and no viewer starts
// during a run.
class NoOpener final : public Opener
{
  public:
    bool OpenFile(const std::filesystem::path&) override { return true; }
    bool OpenUrl(std::string_view) override { return true; }
    bool StartProgram(const std::filesystem::path&, const std::vector<std::string>&) override
    {
        return true;
    }
};

// Says Yes to the merge and No to viewing its log.
class MergeAnswers final : public MessageSink
{
  public:
    int ShowMessageBox(std::string_view, int kind) override
    {
        // The answer depends on the kind of box alone, never on its text: a MkWarningQuestion box
        // gets Yes and any other gets No.
        return kind == MkWarningQuestion ? MrYes : MrNo;
    }
    // The check box value is left as the caller set it.
    int ShowMessageWithCheckBox(const CheckBoxMessage&, bool&) override { return MrNo; }
    int ShowMessageWithButtons(const ButtonsMessage&) override { return MrNo; }
};

// Returns the database on the heap so that a benchmark can destroy it at a chosen moment, while
// the clock is stopped. The modified mark is cleared so that the tool starts from an unchanged
// database.
std::unique_ptr<Database> FreshDatabase(size_t people)
{
    auto database = std::make_unique<Database>();
    RecordStore store;
    GenerateStore(store, people);
    database->ReplaceContents(store);
    database->SetModified(false);
    return database;
}

void BM_GlobalReplacePlaceWord(benchmark::State& state)
{
    UseBenchHome();
    const size_t people = static_cast<size_t>(state.range(0));
    ReplaceOptions options;
    options.Search = "England";
    options.Replacement = "Britain";
    NoOpener opener;
    ReplaceResult result;
    for (auto _ : state) {
        state.PauseTiming();
        // A new database each round, because after one replace the word searched for is gone.
        std::unique_ptr<Database> database = FreshDatabase(people);
        state.ResumeTiming();
        result = PerformGlobalReplace(*database, options, opener);
        state.PauseTiming();
        // Destroyed here and not at the end of the round, so that freeing a large store stays out
        // of the measured time.
        database.reset();
        state.ResumeTiming();
    }
    state.counters["replacements"] = result.Replacements;
}
// These arguments are worked out while the program starts, before main, so the environment
// variable must be set before launch. With the default the sizes are 100,000 and 1,000,000.
BENCHMARK(BM_GlobalReplacePlaceWord)
    ->Arg(static_cast<int64_t>(People() / 10))
    ->Arg(static_cast<int64_t>(People()))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_UserIdsForEveryone(benchmark::State& state)
{
    const size_t people = People();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Database> database = FreshDatabase(people);
        UserIdFormats formats;
        // The width is taken from the whole store once, so the ids made in a round share one
        // counter width.
        formats.CounterWidth = UserIdCounterWidth(database->Store());
        UserIdChoice choice;
        // Stands for the user confirming the dialog, so the follow-up goes ahead.
        choice.Ok = true;
        const Database& data = *database;
        // The callback keeps a reference to this round's database and its own copy of the formats,
        // so it must not be called after the database is reset below.
        choice.MakeUserID = [&data, formats](RecordId id, bool family) {
            return MakeUserID(data.Store(), id, family, formats);
        };
        state.ResumeTiming();
        ManageUserIdsFollowUp(*database, choice);
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UserIdsForEveryone)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EvidenceMerge(benchmark::State& state)
{
    UseBenchHome();
    const size_t people = People();
    MergeAnswers answers;
    NullProgress progress;
    NoOpener opener;
    size_t before = 0;
    size_t after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Database> database = FreshDatabase(people);
        // Both note counts are taken with the clock stopped, and the later one has to be read
        // before the database is destroyed.
        before = database->Store().Notes.size();
        state.ResumeTiming();
        MergeDuplicateEvidence(*database, answers, progress, SystemTime(), opener);
        state.PauseTiming();
        after = database->Store().Notes.size();
        database.reset();
        state.ResumeTiming();
    }
    state.counters["notes_before"] = static_cast<double>(before);
    state.counters["notes_after"] = static_cast<double>(after);
}
BENCHMARK(BM_EvidenceMerge)->Unit(benchmark::kMillisecond)->Iterations(1);

// The list shown by the calculator: no item per person, only the sorted
// entries and the group runs.
void BM_RelationshipPeopleList(benchmark::State& state)
{
    const RecordStore& store = CachedGeneratedStore(People(), GeneratedVariety::Realistic);
    size_t groups = 0;
    for (auto _ : state) {
        // Building the list and grouping it are timed together, since the calculator needs both
        // before it can show anything.
        const CalcPeople people = BuildCalcPeople(store, {});
        groups = GroupBySurname(people.Entries).size();
        benchmark::DoNotOptimize(people.Entries.data());
    }
    state.counters["people"] = static_cast<double>(store.People.size());
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_RelationshipPeopleList)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RelationshipCalculation(benchmark::State& state)
{
    const RecordStore& store = CachedGeneratedStore(People(), GeneratedVariety::Realistic);
    // Picks the last person and the one 100 places before: in a store of 1,000,000, numbers
    // 1,000,000 and 999,900. The store needs at least 101 people for this.
    const GenPerson* last = &std::prev(store.People.end())->second;
    const GenPerson* other = &std::prev(store.People.end(), 101)->second;
    NullProgress progress;
    size_t rows = 0;
    for (auto _ : state) {
        const RelationshipCalculation calculation =
            CalculateRelationship(store, last, other, {}, progress, Services());
        rows = calculation.LineRows();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RelationshipCalculation)->Unit(benchmark::kMillisecond)->Iterations(3);

// Folds a person with a partner family into another and deletes him.
void BM_PersonMergeWithDelete(benchmark::State& state)
{
    const size_t people = People();
    MergeResult result;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Database> database = FreshDatabase(people);
        const RecordStore& store = database->Store();
        // Counting from 0, families 1,000 and 2,000 supply the two people, so the store must hold
        // more than 2,000 families. Their ids are copied out before the merge changes anything.
        const GenFamily& family = std::next(store.Families.begin(), 1000)->second;
        const RecordId reference = family.PrimeID;
        const GenFamily& second = std::next(store.Families.begin(), 2000)->second;
        const RecordId secondary = second.PrimeID;
        MergedData merged(reference);
        // The names of the person to be deleted are added to the merged data so that they go into
        // the merge along with the reference person.
        for (const auto& [id, name] : store.Names.Range(secondary))
            merged.Add(name);
        MergeOptions options;
        options.Secondary = secondary;
        options.DeleteSecondary = true;
        state.ResumeTiming();
        {
            // The scope opens and closes inside the timing, so whatever ending an edit costs is
            // counted as part of the merge.
            EditScope scope(*database);
            result = MergePeople(scope, reference, merged, options);
        }
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.counters["families_moved"] = static_cast<double>(result.FamiliesMoved);
}
BENCHMARK(BM_PersonMergeWithDelete)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ClassifyPeople(benchmark::State& state)
{
    const size_t people = People();
    // Argument 1 selects Privatise; the other registered argument, 2, selects TagDeceased.
    const LivingMode mode = state.range(0) == 1 ? LivingMode::Privatise : LivingMode::TagDeceased;
    std::unique_ptr<Database> database = FreshDatabase(people);
    NullProgress progress;
    size_t marked = 0;
    for (auto _ : state) {
        const LivingClassification result =
            ClassifyPeople(database->Store(), mode, {}, {}, progress, SystemTime());
        // Counts the marks equal to 1, so marks of 1, 0, 1, 1 would give 3.
        marked = static_cast<size_t>(std::count(result.Marks.begin(), result.Marks.end(), 1));
    }
    state.counters["people"] = static_cast<double>(database->Store().People.size());
    state.counters["marked"] = static_cast<double>(marked);
}
BENCHMARK(BM_ClassifyPeople)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StripPrivatePeople(benchmark::State& state)
{
    const size_t people = People();
    StripResult result;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Database> database = FreshDatabase(people);
        {
            // Marking people private is setup. Its scope closes before the clock starts, apart
            // from the scope the strip itself runs in.
            EditScope scope(*database);
            size_t n = 0;
            for (const auto& [id, person] : database->Store().People) {
                // Takes people 0, 10, 20 and so on in store order, which makes 100,000 of a
                // million private.
                if (n++ % 10 == 0)
                    scope.Edit(person).IsPrivate = true;
            }
        }
        StripState strip;
        state.ResumeTiming();
        {
            // As with the person merge, closing this scope belongs to the measured time.
            EditScope scope(*database);
            result = StripPrivateData(scope, {}, strip);
        }
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.counters["private_people"] = result.PrivatePeople;
    state.counters["notes_deleted"] = result.NotesDeleted;
    state.counters["sources_deleted"] = result.SourcesDeleted;
}
BENCHMARK(BM_StripPrivatePeople)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
