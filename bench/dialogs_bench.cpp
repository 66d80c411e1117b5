// The fact editor's list of user-defined fact types is collected again
// after every load, so it must stay quick on a large database.

#include "dialogs/user_fact_types.h"
#include "model/code_tables.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <string>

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

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
