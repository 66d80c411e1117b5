// The fact editor's list of user-defined fact types is collected again
// after every load, so it must stay quick on a large database; and the
// editor shows that list at every show.

#include "dialogs/ui/fact_edit_dlg.h"
#include "dialogs/user_fact_types.h"
#include "model/code_tables.h"
#include "support/generated_store.h"

#include "support/window_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kestrin {
namespace {

// The generated store with every fourth occupation turned into a
// user-defined fact of one of 500 type names (once per process).
const RecordStore& StoreWithUserTypes(size_t people)
{
    RecordStore& store = CachedGeneratedStore(people);
    static bool converted = false;
    if (!converted) {
        size_t occupation = 0;
        for (auto& [owner, fact] : store.PersonalFacts) {
            if (fact.Type != 29 || occupation++ % 4 != 0)
                continue;
            fact.Type = codes::PersonalUserDefined;
            fact.Detail = fact.BuildUserTypeDetail("Type " + std::to_string(occupation / 4 % 500));
        }
        converted = true;
    }
    return store;
}

void BM_CollectUserFactTypes(benchmark::State& state)
{
    const RecordStore& store = StoreWithUserTypes(static_cast<size_t>(state.range(0)));
    size_t names = 0;
    for (auto _ : state) {
        const std::vector<std::string> collected = CollectUserFactTypes(store);
        names = collected.size();
        benchmark::DoNotOptimize(collected.data());
    }
    state.counters["facts"] = static_cast<double>(store.PersonalFacts.size());
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_CollectUserFactTypes)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One show and close of the fact editor on a user-defined fact, with
// 10,000 user type names in its list.
void BM_ShowFactEditor(benchmark::State& state)
{
    Database database;
    {
        RecordStore fresh;
        GenPerson person;
        person.ID = 1;
        fresh.InsertPerson(person);
        for (int i = 0; i < state.range(0); ++i) {
            GenFact fact;
            fact.ReferenceID = 1;
            fact.Type = codes::PersonalUserDefined;
            fact.Detail = fact.BuildUserTypeDetail("Type " + std::to_string(i));
            fresh.InsertFact(std::move(fact));
        }
        database.ReplaceContents(fresh);
    }
    const EditorOptions options;
    TFactEditDlg editor(database, options);
    const GenFact& stored = database.Store().PersonalFacts.begin()->second;
    for (auto _ : state) {
        editor.Edited = stored;
        editor.Stored = &stored;
        editor.show();
        QApplication::processEvents();
        editor.hide();
    }
    state.counters["user_types"] = static_cast<double>(editor.UserTypes().Items().size());
}
BENCHMARK(BM_ShowFactEditor)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "dialogs");
}
