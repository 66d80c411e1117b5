// The global spelling check of every fact place and detail of a generated
// store, with the installed American English dictionary and a custom
// dictionary holding the generator's own words, so that no word is refused.
// Goal: a million people in under fifteen seconds; no field reaches a
// window.

#include "model/database.h"
#include "model/message_box.h"
#include "names/global_spell_check.h"
#include "names/spell_walk.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

class QuietHost final : public GlobalSpellHost
{
  public:
    void Step(std::string_view) override {}
    void ShowField(std::string_view) override {}
    bool Aborted() override { return false; }
    bool CheckField(std::string&, bool) override
    {
        ++Fields;
        return false;
    }
    int Fields = 0;
};

// Every word of the store's places and details that the dictionary lacks
// goes into the custom dictionary.
void AcceptGeneratedWords(SpellChecker& checker, const RecordStore& store)
{
    for (const FACTMULTIMAP* facts : {&store.PersonalFacts, &store.FamilyFacts}) {
        for (const auto& [key, fact] : *facts) {
            for (const std::string* text : {&fact.Place, &fact.Detail}) {
                int position = 0, length = 0, start = 0;
                std::string word;
                while ((position = SpellChecker::NextWord(*text, position, length, start, word)) >=
                       0) {
                    if (!checker.IsWordAccepted(word))
                        checker.AddCustomWord(word);
                }
            }
        }
    }
}

void BM_GlobalSpellCheckOfFacts(benchmark::State& state)
{
    const fs::path folder =
        fs::temp_directory_path() / ("kestrin-spell-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    SpellChecker checker(StandardErrorMessages(), folder, {"/usr/share/hunspell"});
    checker.DictionaryPath = "/usr/share/hunspell/en_US";
    if (!checker.OpenDictionary()) {
        state.SkipWithError("hunspell-en-us is not installed");
        return;
    }
    Database database;
    {
        EditScope scope(database);
        GenerateStore(scope.Store(), static_cast<size_t>(state.range(0)));
    }
    AcceptGeneratedWords(checker, database.Store());
    GlobalSpellChoices choices;
    choices.Kinds = {false, true, false, false, false, false};
    choices.FieldBits = {0, 6, 0, 0, 0, 0};
    QuietHost host;
    for (auto _ : state)
        RunGlobalSpellCheck(database, checker, choices, host);
    fs::remove_all(folder);
    state.counters["facts"] = static_cast<double>(database.Store().PersonalFacts.size() +
                                                  database.Store().FamilyFacts.size());
    state.counters["fields to window"] = host.Fields;
}
BENCHMARK(BM_GlobalSpellCheckOfFacts)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
