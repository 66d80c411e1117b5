// The index lists, research lists, descendants chart, progeny and
// Ahnentafel charts, personal digests, selected-fact report and places
// report on generated stores. Documents go to a counting output as they grow, as the
// runner sends them to the file, so the peak memory shows what a report needs beyond the store.
// Reports time, rows, document size and peak growth.

#include "model/clock.h"
#include "reports/analysis/places_report.h"
#include "reports/analysis/selected_fact_report.h"
#include "reports/person/ahnentafel_report.h"
#include "reports/person/descendants_chart.h"
#include "reports/person/index_lists.h"
#include "reports/person/personal_digest_report.h"
#include "reports/person/progeny_report.h"
#include "reports/person/research_lists.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <functional>

namespace kestrin {
namespace {

size_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Table rows, and the numbered paragraphs of the charts and digests. One
// pass over the control words: three searches of a gigabyte document took
// a sixth of the places report's time.
size_t CountRows(std::string_view text)
{
    size_t rows = 0;
    for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 1)) {
        const std::string_view word = text.substr(at, 8);
        if (word.starts_with("\\row\n") || word == "\\fi-500{" || word == "\\fi-600{")
            ++rows;
    }
    return rows;
}

using Build = std::function<ReportDocument(ReportContext&, RecordId founder)>;

void RunReport(benchmark::State& state, size_t people, const Build& build)
{
    RecordStore& store = CachedGeneratedStore(people);
    const RecordId founder = store.People.Items().begin()->first;
    NullProgress progress;
    size_t bytes = 0;
    size_t rows = 0;
    const size_t before = PeakResidentBytes();
    for (auto _ : state) {
        bytes = 0;
        rows = 0;
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        context.Output = [&](std::string_view piece) {
            bytes += piece.size();
            rows += CountRows(piece);
            return true;
        };
        const ReportDocument document = build(context, founder);
        bytes += document.Text.size();
        rows += CountRows(document.Text);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["document_bytes"] = static_cast<double>(bytes);
    state.counters["peak_growth_bytes"] = static_cast<double>(PeakResidentBytes() - before);
}

void Register(const char* name, const Build& build)
{
    for (const size_t people : {size_t{100000}, size_t{1000000}}) {
        benchmark::RegisterBenchmark(
            (std::string(name) + "/" + std::to_string(people)).c_str(),
            [people, build](benchmark::State& state) { RunReport(state, people, build); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

const bool registered = [] {
    for (int order = 0; order < 4; ++order) {
        Register(("PersonIndex/order" + std::to_string(order)).c_str(),
                 [order](ReportContext& c, RecordId) { return BuildPersonIndexReport(c, order); });
    }
    Register("FamilyIndex",
             [](ReportContext& c, RecordId) { return BuildFamilyIndexReport(c, 1); });
    Register("NameIndex", [](ReportContext& c, RecordId) { return BuildNameIndexReport(c, 1); });
    for (int kind = 0; kind < 2; ++kind) {
        Register(("ResearchList/kind" + std::to_string(kind)).c_str(),
                 [kind](ReportContext& c, RecordId) { return BuildResearchListReport(c, kind); });
    }
    Register("DescendantsChart", [](ReportContext& c, RecordId founder) {
        return BuildDescendantsChartReport(c, founder);
    });
    for (const bool narrative : {false, true}) {
        const std::string style = narrative ? "narrative" : "concise";
        Register(("Progeny/" + style).c_str(), [narrative](ReportContext& c, RecordId founder) {
            return BuildProgenyReport(c, founder, 0, narrative);
        });
        // A person of the last generation has the most ancestors.
        Register(("Ahnentafel/" + style).c_str(), [narrative](ReportContext& c, RecordId) {
            return BuildAhnentafelReport(c, c.Store.People.Items().rbegin()->first, 0, narrative);
        });
    }
    Register("PersonalDigests/alphabetical", [](ReportContext& c, RecordId) {
        return BuildPersonalDigestReport(c, {0, 1, false}, {});
    });
    Register("Places/asEntered",
             [](ReportContext& c, RecordId) { return BuildPlacesReport(c, false); });
    Register("Places/inverted",
             [](ReportContext& c, RecordId) { return BuildPlacesReport(c, true); });
    Register("SelectedFact/birth", [](ReportContext& c, RecordId) {
        return BuildSelectedFactReport(c, {SelectedFactByDate, 5, false, ""});
    });
    return true;
}();

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
