// The engine side of the main window: what closing does with a large
// database (empty the store, fold the options, write the settings) and the
// enable rules that run after every page switch.

#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/kestrin_form_state.h"
#include "model/ini_file.h"
#include "model/record_store.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kestrin {
namespace {

void BM_CloseEngineSide(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    KestrinFormState form;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<RecordStore>();
        GenerateStore(*store, people);
        IniFile settings;
        state.ResumeTiming();

        ClearRecordStore(*store);
        FoldGnrlOpts(form);
        SaveMainFormSettings(settings, form, "0.1.0");
        benchmark::DoNotOptimize(settings.ToText());

        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * people));
}
BENCHMARK(BM_CloseEngineSide)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

// The main window's rules as its command tables hold them: each kind of rule
// about as often as the rows use it.
void BM_UpdateMenuState(benchmark::State& state)
{
    std::vector<EnableRule> rules(17, EnableRule::NeedsPeople);
    for (const EnableRule& rule :
         {EnableRule::WithPeople, EnableRule::NeedsPage, EnableRule::NeedsPersonPage,
          EnableRule::NeedsFamilyPage, EnableRule::NeedsRecordPage, EnableRule::PersonPageReport,
          EnableRule::PersonPageMenu, EnableRule::CurrentPerson, EnableRule::CurrentFamily,
          EnableRule::NeedsOnThisDay}) {
        rules.insert(rules.end(), 2, rule);
    }
    int tag = 0;
    for (auto _ : state) {
        tag = (tag + 1) % 3;
        const MenuStateInput input{true, true, tag, false};
        for (const EnableRule& rule : rules)
            benchmark::DoNotOptimize(rule.Enabled(input));
    }
}
BENCHMARK(BM_UpdateMenuState)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
