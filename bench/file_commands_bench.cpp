// The open command's own steps after the file is read, on a generated
// database of a million people: the intersex check, re-casing every surname,
// the surname statistics of the look-up lists, and the first person and
// family page shows. (Loading and saving with and without progress are in
// database_file_bench.)

#include "mainwindow/family_page_view.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/person_page_view.h"
#include "model/display_names.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

namespace kestrin {
namespace {

constexpr size_t MillionPeople = 1000000;
constexpr int SurnameLookupRows = 50;

void BM_OpenStepsAfterLoad(benchmark::State& state)
{
    Database db;
    db.ReplaceContents(CachedGeneratedStore(MillionPeople));
    const PageSettings settings;
    for (auto _ : state) {
        ResetUnsupportedIntersex(db, false);
        {
            EditScope scope(db, EditScope::Housekeeping);
            ReformatAllSurnames(scope, static_cast<int>(state.range(0)), {});
        }
        std::vector<NameCount> counts;
        CollectSurnameStatistics(db.Store(), db.Display(), counts, SurnameLookupRows,
                                 db.Services().Messages());
        const RecordId person = db.Store().People.begin()->first;
        const RecordId family = db.Store().Families.begin()->first;
        PersonPageLists personLists;
        FamilyPageLists familyLists;
        benchmark::DoNotOptimize(BuildPersonPageView(db, personLists, person, settings));
        benchmark::DoNotOptimize(BuildFamilyPageView(db, familyLists, family, settings));
    }
    // Hand the generated store back for any benchmark after this one.
    db.ReplaceContents(CachedGeneratedStore(MillionPeople));
}
// 0: upper-case surnames (every generated surname changes on the first run);
// 1: first letter capital (the generated surnames as they are).
BENCHMARK(BM_OpenStepsAfterLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
