// The family page's Add Child checks and the order dialog's birth sort on a
// generated database of a million people. The checks without the strict
// walks are timed per call over random couples and children; the strict
// checks (the ancestor and descendant walks of both parents) for 200
// random couples, with the median, the 99th percentile and the slowest
// call in microseconds, and for the founding couple, whose descendants are
// a large part of the database.

#include "dialogs/child_order_logic.h"
#include "mainwindow/add_child_check.h"
#include "model/access.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace kestrin {
namespace {

constexpr size_t MillionPeople = 1000000;

struct Fixture
{
    Database db;
    std::vector<RecordId> couples; // families with both partners
    std::vector<RecordId> people;
    RecordId foundingCouple = 0;
};

Fixture& Data()
{
    static std::unique_ptr<Fixture> data;
    if (data)
        return *data;
    data = std::make_unique<Fixture>();
    data->db.ReplaceContents(CachedGeneratedStore(MillionPeople));
    const RecordStore& store = data->db.Store();
    std::mt19937 rng(27);
    const RecordId maxFamily = store.Families.MaxId();
    const RecordId maxPerson = store.People.MaxId();
    while (data->couples.size() < 1000) {
        const RecordId id = std::uniform_int_distribution<RecordId>(1, maxFamily)(rng);
        const GenFamily* family = store.Families.Find(id);
        if (family != nullptr && family->PrimeID != 0 && family->PartnerID != 0)
            data->couples.push_back(id);
    }
    while (data->people.size() < 1000) {
        const RecordId id = std::uniform_int_distribution<RecordId>(1, maxPerson)(rng);
        if (store.People.Contains(id))
            data->people.push_back(id);
    }
    for (const auto& [id, family] : store.Families) {
        if (family.PrimeID != 0 && family.PartnerID != 0) {
            data->foundingCouple = id;
            break;
        }
    }
    return *data;
}

template <class Call> void TimeCalls(benchmark::State& state, size_t count, Call call)
{
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (size_t i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            call(i);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}

void BM_AddChildChecksWithoutWalks(benchmark::State& state)
{
    Fixture& data = Data();
    TimeCalls(state, data.couples.size(), [&](size_t i) {
        AddChildCheck check(data.db, data.couples[i], data.people[i]);
        ChildInfoList children;
        ListFamilyChildren(data.db.Store(), children, data.couples[i], ChildSortByOrdinal);
        benchmark::DoNotOptimize(check.BeforeWalks(children));
    });
}

void BM_AddChildStrictWalks(benchmark::State& state)
{
    Fixture& data = Data();
    TimeCalls(state, 200, [&](size_t i) {
        AddChildCheck check(data.db, data.couples[i], data.people[i]);
        benchmark::DoNotOptimize(check.AncestorWalks({}));
        benchmark::DoNotOptimize(check.DescendantWalks({}));
    });
}

void BM_AddChildStrictWalksFoundingCouple(benchmark::State& state)
{
    Fixture& data = Data();
    TimeCalls(state, 1, [&](size_t) {
        AddChildCheck check(data.db, data.foundingCouple, data.people[0]);
        benchmark::DoNotOptimize(check.AncestorWalks({}));
        benchmark::DoNotOptimize(check.DescendantWalks({}));
    });
}

// The order dialog's "Birth Order" over 1,000 children in a random order.
void BM_OrderDialogBirthSort(benchmark::State& state)
{
    std::mt19937 rng(1000);
    ChildInfoList children(1000);
    for (ChildInfo& entry : children) {
        entry.BirthDate.StartDate.Year = std::uniform_int_distribution<int>(1800, 1900)(rng);
        entry.BirthDate.UpdateSortValue();
    }
    for (auto _ : state) {
        state.PauseTiming();
        ChildOrder order;
        order.Children = children;
        state.ResumeTiming();
        order.SortByBirth();
        benchmark::DoNotOptimize(order.Children);
    }
}

BENCHMARK(BM_AddChildChecksWithoutWalks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddChildStrictWalks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddChildStrictWalksFoundingCouple)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OrderDialogBirthSort)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
