// The store's side of the family wizard and of the commands that delete
// people and families and change a family's partner, on a generated
// database of a million people (about 392,000 families). Each iteration
// works on another random record; the deletions change the database, so
// each benchmark runs a fixed number of iterations.

#include "dialogs/family_wizard.h"
#include "mainwindow/navigation_history.h"
#include "mainwindow/record_commands.h"
#include "model/access.h"
#include "model/message_box.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace kestrin {
namespace {

// Measures record commands against one shared generated database, with YesSink answering the
// questions that a user would be asked. The random pickers supply an existing record for each
// iteration, drawn while the clock is paused so that only the command counts. The wizard benchmark
// just reads the store, while the other three change the same database one after another, so a
// later one starts from what the earlier ones left. Each of those three installs a local sink as
// the database's message service and must put the default services back before it returns.
constexpr size_t MillionPeople = 1000000;
// The wizard benchmark doesn't use this count: it takes a const store, so the library may repeat
// it as often as it likes.
constexpr int Iterations = 2000;

// Says Yes to every question, with the check box as it is.
class YesSink final : public MessageSink
{
  public:
    // With Yes as the answer, a command that asks for confirmation goes on to its work instead of
    // being timed up to a refusal.
    int ShowMessageBox(std::string_view, int) override { return MrYes; }
    int ShowMessageWithCheckBox(const CheckBoxMessage&, bool&) override { return MrYes; }
    int ShowMessageWithButtons(const ButtonsMessage&) override { return MrYes; }
};

Database& Data()
{
    return CachedGeneratedDatabase(MillionPeople);
}

RecordId RandomPerson(const RecordStore& store, std::mt19937& rng)
{
    // Ids are drawn from 1 to the highest one and drawn again when they hit a gap, such as a
    // person deleted earlier, so each existing person is equally likely. The store must hold at
    // least one person, or the loop has nothing to end on.
    for (;;) {
        const RecordId id = std::uniform_int_distribution<RecordId>(1, store.People.MaxId())(rng);
        if (store.People.Contains(id))
            return id;
    }
}

RecordId RandomFamily(const RecordStore& store, std::mt19937& rng)
{
    // The same draw and retry as RandomPerson; families dissolved by earlier iterations are passed
    // over here.
    for (;;) {
        const RecordId id = std::uniform_int_distribution<RecordId>(1, store.Families.MaxId())(rng);
        if (store.Families.Contains(id))
            return id;
    }
}

void BM_FamilyWizardNext(benchmark::State& state)
{
    const RecordStore& store = Data().Store();
    // The fixed seed makes repeated runs of the same program draw the same records; each benchmark
    // has a seed of its own.
    std::mt19937 rng(31);
    const bool couple = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        RecordId first = RandomPerson(store, rng);
        RecordId second = RandomPerson(store, rng);
        if (couple) {
            // The lookup can be dereferenced at once because RandomFamily returns only ids that
            // the store contains. The couple replaces the two random people drawn above.
            const GenFamily& family = *FindFamilyById(store.Families, RandomFamily(store, rng));
            first = family.PartnerID;
            second = family.PrimeID;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(DecideFamilyWizardNext(store, first, second));
    }
}
BENCHMARK(BM_FamilyWizardNext)->Arg(0)->Arg(1)->ArgNames({"couple"})->Unit(benchmark::kMicrosecond);

void BM_DeletePerson(benchmark::State& state)
{
    Database& db = Data();
    YesSink yes;
    // The sink is a local variable, so the default services have to be back in place before this
    // function ends.
    db.UseServices(Services().Use(yes));
    std::mt19937 rng(32);
    NavigationHistory history;
    // The check reads the store at the moment it is called, so a purge run after the deletion
    // finds the person gone.
    const EntryExists exists = [&db](const RecordEntry& entry) {
        return entry.Type == RecordEntry::Kind::Person ? db.Store().People.Contains(entry.Id)
                                                       : db.Store().Families.Contains(entry.Id);
    };
    for (auto _ : state) {
        state.PauseTiming();
        const RecordId person = RandomPerson(db.Store(), rng);
        const auto families = db.Store().FamiliesOfPartner(person);
        // 0 stands for no family shown, when the person is a partner in none.
        const RecordId shownFamily = families.empty() ? 0 : families.front()->ID;
        // The history is topped up before each deletion with as many random people as it has room
        // for, and then with the doomed person, so the purge has a long list to check and an entry
        // to remove.
        for (size_t i = 0; i < NavigationHistory::MaxEntries; ++i)
            history.AddPersonToHistory(RandomPerson(db.Store(), rng));
        history.AddPersonToHistory(person);
        state.ResumeTiming();
        benchmark::DoNotOptimize(DeletePersonCommand(db, person, shownFamily));
        // The purge is inside the timed part, and it must follow the command: before it, the
        // person would still exist.
        history.PurgeHistory(exists);
    }
    db.UseServices(Services());
}
BENCHMARK(BM_DeletePerson)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void BM_DissolveFamily(benchmark::State& state)
{
    Database& db = Data();
    YesSink yes;
    db.UseServices(Services().Use(yes));
    std::mt19937 rng(33);
    for (auto _ : state) {
        state.PauseTiming();
        const RecordId family = RandomFamily(db.Store(), rng);
        state.ResumeTiming();
        benchmark::DoNotOptimize(DissolveFamilyCommand(db, family));
    }
    db.UseServices(Services());
}
BENCHMARK(BM_DissolveFamily)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void BM_NewPartner(benchmark::State& state)
{
    Database& db = Data();
    YesSink yes;
    db.UseServices(Services().Use(yes));
    std::mt19937 rng(34);
    for (auto _ : state) {
        state.PauseTiming();
        const RecordId family = RandomFamily(db.Store(), rng);
        const RecordId partner = RandomPerson(db.Store(), rng);
        state.ResumeTiming();
        // The callback gives the command a partner already drawn, so no lookup is timed. The draw
        // is from all people and doesn't leave out the family's present partners.
        benchmark::DoNotOptimize(NewPartnerCommand(db, family, [partner] { return partner; }));
    }
    db.UseServices(Services());
}
BENCHMARK(BM_NewPartner)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
