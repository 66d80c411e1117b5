// Commands that touch the whole of a generated database of a million people
// (about 392,000 families): giving every person and family a user id, and
// pasting a copied person into it.

#include "mainwindow/command_followups.h"
#include "model/person_clip.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace kestrin {
namespace {

constexpr size_t MillionPeople = 1000000;

Database& Data()
{
    return CachedGeneratedDatabase(MillionPeople);
}

// Every person and family is without a user id and gets one, as short as a
// real format's.
void BM_ManageUserIdsEveryRecord(benchmark::State& state)
{
    Database& db = Data();
    int round = 0;
    UserIdChoice choice;
    choice.Ok = true;
    for (auto _ : state) {
        ++round;
        choice.MakeUserID = [round](RecordId id, bool family) {
            return (family ? "F" : "P") + std::to_string(id) + "-" + std::to_string(round);
        };
        state.PauseTiming();
        {
            EditScope scope(db);
            for (auto& [id, person] : scope.Store().People)
                person.UserID.clear();
            for (auto& [id, family] : scope.Store().Families)
                family.UserID.clear();
        }
        state.ResumeTiming();
        ManageUserIdsFollowUp(db, choice);
    }
    state.counters["records"] =
        static_cast<double>(db.Store().People.size() + db.Store().Families.size());
}
BENCHMARK(BM_ManageUserIdsEveryRecord)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PastePerson(benchmark::State& state)
{
    Database& db = Data();
    const RecordId source = db.Store().People.begin()->first;
    const std::string clip = WritePersonClip(db.Store(), source);
    for (auto _ : state)
        benchmark::DoNotOptimize(PastePersonClip(db, clip, true));
    state.counters["clip bytes"] = static_cast<double>(clip.size());
}
BENCHMARK(BM_PastePerson)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
