// Report generators on generated stores: time, document size and the memory
// a run adds beyond the store.

#include "model/clock.h"
#include "reports/analysis/attachment_list_report.h"
#include "reports/analysis/audit_report.h"
#include "reports/analysis/audit_run.h"
#include "reports/analysis/duplicates_report.h"
#include "reports/analysis/evidence_report.h"
#include "reports/analysis/multiple_relationships_report.h"
#include "reports/analysis/privacy_report.h"
#include "reports/analysis/statistics_data.h"
#include "reports/analysis/statistics_html.h"
#include "reports/analysis/statistics_report.h"
#include "reports/person/family_group_sheet.h"
#include "reports/person/personal_summaries.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <set>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// ---- Statistics -----------------------------------------------------------

void SetMemoryCounters(benchmark::State& state, size_t before)
{
    const size_t after = ResidentBytes();
    state.counters["resident_growth_mb"] =
        static_cast<double>(after > before ? after - before : 0) / (1024.0 * 1024.0);
}

void BM_StatisticsGathering(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    const size_t before = ResidentBytes();
    size_t givenNames = 0;
    for (auto _ : state) {
        StatisticsData data(store);
        data.GatherAll();
        givenNames = data.GivenNames.size();
        benchmark::DoNotOptimize(data.DeathAges.Overall.Mean);
    }
    state.counters["given_names"] = static_cast<double>(givenNames);
    SetMemoryCounters(state, before);
}
BENCHMARK(BM_StatisticsGathering)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_StatisticsReport(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    NullProgress progress;
    const size_t before = ResidentBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        ReportContext context{store, ReportSettings(), "Generated", progress, ProgramClock()};
        const ReportDocument document = BuildStatisticsReport(context, ReportArgs());
        bytes = document.Text.size();
        benchmark::DoNotOptimize(document.Text.data());
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    SetMemoryCounters(state, before);
}
BENCHMARK(BM_StatisticsReport)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_StatisticsFragment(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    const size_t before = ResidentBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string html = BuildStatisticsHtml(store);
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["fragment_bytes"] = static_cast<double>(bytes);
    SetMemoryCounters(state, before);
}
BENCHMARK(BM_StatisticsFragment)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- Personal Summaries, Family Group Sheets, Filiation --------------------

// The documents go to a counting output as the runner sends them to the
// file, so the peak shows what a run needs beyond the store.
size_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

template <class Build> void RunStreamedReport(benchmark::State& state, Build build)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    NullProgress progress;
    const size_t before = PeakResidentBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        ReportContext context{store, ReportSettings(), "Generated", progress, ProgramClock()};
        context.Output = [&bytes](std::string_view piece) {
            bytes += piece.size();
            return true;
        };
        const ReportDocument document = build(context, store);
        bytes += document.Text.size();
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    state.counters["peak_growth_mb"] =
        static_cast<double>(PeakResidentBytes() - before) / (1024.0 * 1024.0);
}

void BM_AllPersonalSummariesByName(benchmark::State& state)
{
    RunStreamedReport(state, [](ReportContext& context, RecordStore&) {
        return BuildAllPersonalSummaries(context, SummaryOrder::ByName);
    });
}
BENCHMARK(BM_AllPersonalSummariesByName)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_FiliationReport(benchmark::State& state)
{
    RunStreamedReport(
        state, [](ReportContext& context, RecordStore&) { return BuildFiliationReport(context); });
}
BENCHMARK(BM_FiliationReport)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_AllFamilyGroupSheets(benchmark::State& state)
{
    RunStreamedReport(state, [](ReportContext& context, RecordStore& store) {
        std::vector<RecordId> families;
        families.reserve(store.Families.size());
        for (const auto& [id, family] : store.Families)
            families.push_back(id);
        return BuildFamilyGroupSheets(context, families);
    });
}
BENCHMARK(BM_AllFamilyGroupSheets)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- Audit and duplicates ---------------------------------------------------
//
// On the realistic store: with a few dozen names every "John Smith" born
// within ten years of another is a possible duplicate, which is neither a
// database anyone keeps nor a list anyone reads.

void BM_AuditReport(benchmark::State& state)
{
    RecordStore& store =
        CachedGeneratedStore(static_cast<size_t>(state.range(0)), GeneratedVariety::Realistic);
    NullProgress progress;
    AuditThresholds options;
    for (bool& on : options.Switches)
        on = true;
    size_t rows = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        ReportContext context{store, ReportSettings(), "Generated", progress, ProgramClock()};
        // As the runner does: the pieces go on as they are made.
        bytes = 0;
        rows = 0;
        const auto count = [&](std::string_view piece) {
            bytes += piece.size();
            for (size_t at = piece.find("\\row\n"); at != std::string_view::npos;
                 at = piece.find("\\row\n", at + 1))
                ++rows;
        };
        context.Output = [&](std::string_view piece) {
            count(piece);
            return true;
        };
        const ReportDocument document = BuildAuditReport(context, options);
        count(document.Text);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AuditReport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DuplicatesReport(benchmark::State& state)
{
    RecordStore& store =
        CachedGeneratedStore(static_cast<size_t>(state.range(0)), GeneratedVariety::Realistic);
    NullProgress progress;
    const DuplicateMatchOptions options;
    size_t rows = 0;
    uint64_t pairs = 0;
    for (auto _ : state) {
        ReportContext context{store, ReportSettings(), "Generated", progress, ProgramClock()};
        context.Output = [](std::string_view piece) {
            benchmark::DoNotOptimize(piece.data());
            return true;
        };
        const ReportDocument document = BuildDuplicatesReport(context, options);
        benchmark::DoNotOptimize(document.Text.data());
        // The counts of the same run, outside the time.
        state.PauseTiming();
        const DuplicateMatcher matcher(store, options);
        const DuplicateGroups groups = CollectDuplicateGroups(matcher, progress, ProgramClock());
        rows = groups.Rows.size();
        pairs = groups.PairsTested;
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["pairs_tested"] = static_cast<double>(pairs);
}
BENCHMARK(BM_DuplicatesReport)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- Evidence, repositories, attachments, privacy, relationships -----------

// The generated store with one person in ten private and an attachment on
// one person in five and one family in ten; made once per size. These
// benchmarks run last, so the others see the store as generated.
RecordStore& ResearchStore(size_t people)
{
    static std::set<size_t> prepared;
    RecordStore& store = CachedGeneratedStore(people);
    if (!prepared.insert(people).second)
        return store;
    size_t n = 0;
    std::vector<RecordId> owners;
    for (auto& [id, person] : store.People) {
        if (n % 10 == 0)
            person.IsPrivate = true;
        if (n % 5 == 0)
            owners.push_back(id);
        ++n;
    }
    for (const RecordId owner : owners) {
        GenAttach attachment;
        attachment.ReferenceID = owner;
        attachment.Filename = "C:\\Photos\\person" + std::to_string(owner) + ".jpg";
        attachment.Fileinfo = "JPEG image";
        attachment.Detail = "A photograph taken at the family's house.";
        store.InsertAttachment(std::move(attachment));
    }
    n = 0;
    std::vector<RecordId> families;
    for (const auto& [id, family] : store.Families) {
        if (n++ % 10 == 0)
            families.push_back(id);
    }
    for (const RecordId owner : families) {
        GenAttach attachment;
        attachment.ReferenceID = owner;
        attachment.Filename = "/home/user/family" + std::to_string(owner) + ".png";
        attachment.Flags = GenAttach::FamilyAttachFlag;
        store.InsertAttachment(std::move(attachment));
    }
    return store;
}

// Time, document size and peak memory beyond the store of one run, the
// document streamed to a counting output as the runner streams it to its
// file.
template <class Build> void RunResearchReport(benchmark::State& state, Build build)
{
    RecordStore& store = ResearchStore(static_cast<size_t>(state.range(0)));
    NullProgress progress;
    const size_t before = PeakResidentBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        ReportContext context{store, ReportSettings(), "Generated", progress, ProgramClock()};
        context.Output = [&bytes](std::string_view piece) {
            bytes += piece.size();
            return true;
        };
        const ReportDocument document = build(context);
        bytes += document.Text.size();
    }
    state.counters["document_mb"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_growth_mb"] =
        static_cast<double>(PeakResidentBytes() - before) / (1024.0 * 1024.0);
}

void BM_EvidenceByPerson(benchmark::State& state)
{
    RunResearchReport(state,
                      [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceByPerson); });
}
void BM_EvidenceByReference(benchmark::State& state)
{
    RunResearchReport(state,
                      [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceByReference); });
}
void BM_RepositoryList(benchmark::State& state)
{
    RunResearchReport(
        state, [](ReportContext& c) { return BuildEvidenceReport(c, EvidenceRepositories); });
}
void BM_AttachmentList(benchmark::State& state)
{
    RunResearchReport(state, [](ReportContext& c) { return BuildAttachmentListReport(c); });
}
void BM_PrivacyReport(benchmark::State& state)
{
    RunResearchReport(state, [](ReportContext& c) { return BuildPrivacyReport(c); });
}
void BM_MultipleRelationshipsReport(benchmark::State& state)
{
    RunResearchReport(state, [](ReportContext& c) { return BuildMultipleRelationshipsReport(c); });
}
BENCHMARK(BM_EvidenceByPerson)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_EvidenceByReference)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_RepositoryList)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AttachmentList)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PrivacyReport)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_MultipleRelationshipsReport)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
