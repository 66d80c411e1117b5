// The custom report on generated stores: every person with the two default
// columns plus "Parents (all, as couples)", "Children (all)" and "Born,
// incl. inferred", sorted by that date. Reports the document's size and the
// growth of the peak resident memory during the run.

#include "model/clock.h"
#include "reports/framework/custom_report.h"
#include "reports/framework/custom_report_cells.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

namespace kestrin {
namespace {

// Times building a five-column report over everybody in a store and measures how far it raises the
// process's memory peak. RunCustomReport does the work for both sizes; PeakResidentBytes reads the
// peak, which Linux gives in kilobytes, hence the factor 1024. That peak never falls during a
// process, so the 100,000-person run is registered before the million: the other way round, the
// small run would hardly show any growth.
size_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

void RunCustomReport(benchmark::State& state, size_t people)
{
    RecordStore& store = CachedGeneratedStore(people);
    std::vector<RecordId> ids;
    ids.reserve(store.People.size());
    for (const auto& [id, person] : store.People)
        ids.push_back(id);
    const CustomReportDefinition definition{"Everybody",
                                            0,
                                            1,
                                            {{0x5000, "ID", false},
                                             {0x3010, "Name", false},
                                             {0x3080, "Parents", false},
                                             {0x30F0, "Children", false},
                                             {0x5101, "Born", true}}};
    const CustomCellOptions options;
    NullProgress progress;
    size_t bytes = 0;
    // Read once the store and the id list exist, so that they are not counted as growth. Only
    // memory above the earlier peak shows: if generating the store peaked at 3.0 GB and 2.5 GB is
    // still resident, a report that needs 0.4 GB gives a growth of 0.
    const size_t before = PeakResidentBytes();
    for (auto _ : state) {
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        ReportDocument document = BuildCustomReport(
            context, definition, ids, [&](const RecordStore& s, RecordId id, CustomCell& cell) {
                FillCustomCell(s, id, false, options, cell);
            });
        bytes = document.Text.size();
        benchmark::DoNotOptimize(document.Text.data());
    }
    state.counters["rows"] = static_cast<double>(ids.size());
    state.counters["document_bytes"] = static_cast<double>(bytes);
    state.counters["peak_growth_bytes"] = static_cast<double>(PeakResidentBytes() - before);
}

void BM_CustomReport100k(benchmark::State& state)
{
    RunCustomReport(state, 100000);
}
BENCHMARK(BM_CustomReport100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CustomReportMillion(benchmark::State& state)
{
    RunCustomReport(state, 1000000);
}
BENCHMARK(BM_CustomReportMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
