// Surname exceptions at the size of a large database: re-casing every stored
// surname with a long exception list installed, and one look-up against
// lists of growing length (the hashed look-up beside the plain scan).

#include "dialogs/surname_exceptions.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using kestrin::SurnameExceptions;

// The product is taken first, then the remainder, so the numbers jump about: i = 1 gives McExc7919
// and i = 13 gives 102947 % 100003, McExc2944. 100003 is prime, so no row repeats while count
// stays within it; the longest list here has 100000.
std::vector<std::string> MakeExceptions(size_t count)
{
    std::vector<std::string> rows;
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i)
        rows.push_back("McExc" + std::to_string(i * 7919 % 100003));
    return rows;
}

void BM_ReformatAllSurnames(benchmark::State& state)
{
    kestrin::Database& db = kestrin::CachedGeneratedDatabase(1000000);
    SurnameExceptions exceptions;
    exceptions.Load(MakeExceptions(1000));
    kestrin::InstallSurnameExceptions(db, exceptions);
    for (auto _ : state) {
        // Opened and closed inside the timed loop, so the cost of the scope counts too.
        kestrin::EditScope scope(db);
        benchmark::DoNotOptimize(kestrin::ReformatAllSurnames(scope, 0, db.Display().Exceptions));
    }
    // db outlives this call while exceptions is a local, so the list is taken out before it is
    // destroyed.
    kestrin::UninstallSurnameExceptions(db);
    state.counters["names"] = static_cast<double>(db.Store().Names.size());
}
BENCHMARK(BM_ReformatAllSurnames)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetSurnameException(benchmark::State& state)
{
    SurnameExceptions exceptions;
    // Loaded before timing starts. Generated rows begin with McExc, so the look-up below measures
    // a miss.
    exceptions.Load(MakeExceptions(static_cast<size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(exceptions.Find("NOT-LISTED"));
}
BENCHMARK(BM_GetSurnameException)->Arg(10)->Arg(1000)->Arg(100000);

void BM_FindSurnameExceptionScan(benchmark::State& state)
{
    SurnameExceptions exceptions;
    exceptions.Load(MakeExceptions(static_cast<size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(kestrin::FindSurnameException(exceptions.Rows(), "NOT-LISTED"));
}
BENCHMARK(BM_FindSurnameExceptionScan)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
