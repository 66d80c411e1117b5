// Report generators on generated stores: time, document size and the memory
// a run adds beyond the store.

#include "model/clock.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "reports/analysis/attachment_list_report.h"
#include "reports/analysis/audit_report.h"
#include "reports/analysis/audit_run.h"
#include "reports/analysis/chronology_report.h"
#include "reports/analysis/duplicates_report.h"
#include "reports/analysis/evidence_report.h"
#include "reports/analysis/multiple_relationships_report.h"
#include "reports/analysis/on_this_day_export.h"
#include "reports/analysis/person_timeline.h"
#include "reports/analysis/personal_chronology_report.h"
#include "reports/analysis/privacy_report.h"
#include "reports/analysis/statistics_data.h"
#include "reports/analysis/statistics_html.h"
#include "reports/analysis/statistics_report.h"
#include "reports/analysis/timeline_chart.h"
#include "reports/analysis/who_where_when_report.h"
#include "reports/framework/name_texts.h"
#include "reports/person/blood_relatives.h"
#include "reports/person/family_group_sheet.h"
#include "reports/person/pedigree_chart.h"
#include "reports/person/personal_summaries.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// The sizes every whole-store report runs at: 100,000 and 1,000,000 people,
// once each.
void TwoSizes(benchmark::internal::Benchmark* bench)
{
    // Benchmarks that register with Apply(TwoSizes) take both sizes from here, so a change reaches
    // them all. One iteration is fixed because the library would otherwise repeat short runs; it
    // also means that the counters describe exactly the run that was timed.
    bench->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

// ---- Statistics -----------------------------------------------------------

void SetMemoryCounters(benchmark::State& state, size_t before)
{
    // This is read after the timed loop, when the objects made inside it are already destroyed. It
    // therefore shows what is still resident after the run and not the highest point during it.
    const size_t after = ResidentBytes();
    // The resident size can also shrink, and an unsigned difference would then wrap to a huge
    // number, so a fall is shown as 0.
    state.counters["resident_growth_mb"] =
        static_cast<double>(after > before ? after - before : 0) / (1024.0 * 1024.0);
}

void BM_StatisticsGathering(benchmark::State& state)
{
    // The store is fetched before the first memory reading and before the loop, so making it
    // counts in neither the time nor the growth.
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    const size_t before = ResidentBytes();
    size_t givenNames = 0;
    for (auto _ : state) {
        StatisticsData data(store);
        data.GatherAll();
        // The data lives for one iteration only, so the count is copied out for the counter.
        givenNames = data.GivenNames.size();
        benchmark::DoNotOptimize(data.DeathAges.Overall.Mean);
    }
    state.counters["given_names"] = static_cast<double>(givenNames);
    SetMemoryCounters(state, before);
}
BENCHMARK(BM_StatisticsGathering)->Apply(TwoSizes);

void BM_StatisticsReport(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    NullProgress progress;
    const size_t before = ResidentBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        // A new context is made for each iteration. No Output is set here, so the size is taken
        // from the returned document alone.
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        const ReportDocument document = BuildStatisticsReport(context, ReportArgs());
        bytes = document.Text.size();
        benchmark::DoNotOptimize(document.Text.data());
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    SetMemoryCounters(state, before);
}
BENCHMARK(BM_StatisticsReport)->Apply(TwoSizes);

void BM_StatisticsFragment(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    // People's pages as a web run with the default settings names them.
    const PageTargets pages{
        [](char kind, uint32_t id) { return std::string(1, kind) + std::to_string(id) + ".htm"; }};
    // The page names are the kind letter, the number and the ending: kind 'P' with id 12 gives
    // "P12.htm".
    const size_t before = ResidentBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string html = BuildStatisticsHtml(store, {}, pages, StandardErrorMessages());
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["fragment_bytes"] = static_cast<double>(bytes);
    SetMemoryCounters(state, before);
}
BENCHMARK(BM_StatisticsFragment)->Apply(TwoSizes);

// ---- Personal Summaries, Family Group Sheets, Filiation --------------------

// The documents go to a counting output as the runner sends them to the
// file, so the peak shows what a run needs beyond the store.
size_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in kilobytes, hence the factor. The peak belongs to the whole
    // process, including what earlier benchmarks and the making of the store reached.
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Runs a generator that sends its text out in pieces and measures what passes. The size is the sum
// of the pieces and of the text left in the returned document: pieces of 700 and 200 bytes with 50
// left over make 950. The builder gets the store as well, for reports that first need a list of
// records from it.
template <class Build> void RunStreamedReport(benchmark::State& state, Build build)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    NullProgress progress;
    const size_t before = PeakResidentBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        // The count starts again in each iteration, so the counter gives the size of one document
        // and not the sum of several.
        bytes = 0;
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        context.Output = [&bytes](std::string_view piece) {
            bytes += piece.size();
            return true;
        };
        const ReportDocument document = build(context, store);
        // Text that was not sent through Output is still in the document and has to be added, or
        // the size would come out too small.
        bytes += document.Text.size();
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    // The peak never falls, so this difference can't go below zero. It shows only growth above the
    // highest point reached before, and a report that stays under that point gives 0.
    state.counters["peak_growth_mb"] =
        static_cast<double>(PeakResidentBytes() - before) / (1024.0 * 1024.0);
}

void BM_AllPersonalSummariesByName(benchmark::State& state)
{
    RunStreamedReport(state, [](ReportContext& context, RecordStore&) {
        return BuildAllPersonalSummaries(context, SummaryOrder::ByName);
    });
}
BENCHMARK(BM_AllPersonalSummariesByName)->Apply(TwoSizes);

void BM_FiliationReport(benchmark::State& state)
{
    RunStreamedReport(
        state, [](ReportContext& context, RecordStore&) { return BuildFiliationReport(context); });
}
BENCHMARK(BM_FiliationReport)->Apply(TwoSizes);

void BM_AllFamilyGroupSheets(benchmark::State& state)
{
    RunStreamedReport(state, [](ReportContext& context, RecordStore& store) {
        // The id list is made inside the builder, so collecting it is part of the time and of the
        // memory measured. Reserving the full size avoids repeated growth of the vector.
        std::vector<RecordId> families;
        families.reserve(store.Families.size());
        for (const auto& [id, family] : store.Families)
            families.push_back(id);
        return BuildFamilyGroupSheets(context, families);
    });
}
BENCHMARK(BM_AllFamilyGroupSheets)->Apply(TwoSizes);

// ---- Timelines ----------------------------------------------------------------

// 1,000 historical events, one a year from 1000 to 1999: a lifetime of the
// generated store meets some seventy of them.
const std::vector<std::unique_ptr<GenFact>>& GeneratedHistory()
{
    // The list is made on the first call and kept until the process ends. The facts stay owned by
    // it, so callers may use them for as long as they run but must not expect to own them.
    static const std::vector<std::unique_ptr<GenFact>> events = [] {
        std::vector<std::unique_ptr<GenFact>> list;
        for (int i = 0; i < 1000; ++i) {
            auto fact = std::make_unique<GenFact>();
            fact->Type = 39;
            // The month and day cycle so that the events spread over the year: i = 13 gives the
            // year 1013, month 2 and day 14. Days stop at 28, so the date exists in every month.
            fact->Date.StartDate = DateVal(0, 0, 1000 + i, 1 + i % 12, 1 + i % 28);
            // The sort value is brought up to date after the start date is set; done earlier, it
            // would not take in the new date.
            fact->Date.UpdateSortValue();
            fact->Detail =
                fact->BuildUserTypeDetail("Historical event") + "Event " + std::to_string(i);
            list.push_back(std::move(fact));
        }
        return list;
    }();
    return events;
}

// The person page builds one timeline at every show: the time of one, over
// people spread through the store, with the historical events.
void BM_OnePersonTimeline(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    // The history is prepared once before the loop and its address goes into each call, so it must
    // live as long as the loop runs.
    const HistoricalEvents history(GeneratedHistory());
    std::vector<RecordId> people;
    for (const auto& [id, person] : store.People) {
        // Taking ids divisible by 997 gives a thin sample from the whole range: ids from 1 to
        // 100,000 would yield 100 people, and up to 1,000,000 they would yield 1003. At least one
        // such id must exist, since the loop below divides by the number of people found.
        if (id % 997 == 0)
            people.push_back(id);
    }
    PersonTimeline timeline;
    size_t at = 0;
    size_t entries = 0;
    for (auto _ : state) {
        // The sample is walked in turn and starts over at its end, so the library may choose more
        // iterations than there are people.
        const RecordId id = people[at++ % people.size()];
        BuildPersonTimeline(store, timeline, id, {false, &history});
        const TimelineLife life = TimelineLifeDates(store, id);
        // Formatting each entry is part of the time, since a page has to show the entries as well
        // as collect them.
        for (const TimelineEntry& entry : timeline)
            benchmark::DoNotOptimize(FormatTimelineEntry(store, entry, id, false, life));
        entries += timeline.size();
    }
    // The entries are added up over all iterations, so dividing by their number gives the average
    // for one person.
    state.counters["entries_per_person"] =
        static_cast<double>(entries) / static_cast<double>(state.iterations());
}
// No iteration count is fixed here: a single timeline is short work, and the library repeats it
// until the average is steady.
BENCHMARK(BM_OnePersonTimeline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_PersonalEventChronologyAll(benchmark::State& state)
{
    RunStreamedReport(state, [](ReportContext& context, RecordStore&) {
        return BuildPersonalChronologyReport(context, false, ChronologyAllPeople, 0, {});
    });
}
BENCHMARK(BM_PersonalEventChronologyAll)->Apply(TwoSizes);

void BM_PersonInHistoryAll(benchmark::State& state)
{
    RunStreamedReport(state, [](ReportContext& context, RecordStore&) {
        // When this benchmark runs by itself, the first call makes the events inside the timed
        // loop. After the timeline benchmark they already exist.
        context.HistoricalFacts = GeneratedHistory();
        return BuildPersonalChronologyReport(context, true, ChronologyAllPeople, 0, {});
    });
}
BENCHMARK(BM_PersonInHistoryAll)->Apply(TwoSizes);

// Everybody, a place text and an "after" limit.
void BM_WhoWhereWhenAll(benchmark::State& state)
{
    RunStreamedReport(state, [](ReportContext& context, RecordStore&) {
        GenDate after;
        after.StartDate = DateVal(3, 0, 1900);
        // As with the generated events, the sort value has to follow the change of the start date.
        after.UpdateSortValue();
        return BuildWhoWhereWhenReport(context, WhoWhereWhenAllPeople, "york", after, {});
    });
}
BENCHMARK(BM_WhoWhereWhenAll)->Apply(TwoSizes);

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
    // Every check is switched on, so the time covers the whole audit and doesn't depend on the
    // default choice.
    for (bool& on : options.Switches)
        on = true;
    size_t rows = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        // As the runner does: the pieces go on as they are made.
        bytes = 0;
        rows = 0;
        // One counter serves both the pieces sent out and the text left in the document, so the
        // two are counted by the same rule.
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
BENCHMARK(BM_AuditReport)->Apply(TwoSizes);

void BM_DuplicatesReport(benchmark::State& state)
{
    RecordStore& store =
        CachedGeneratedStore(static_cast<size_t>(state.range(0)), GeneratedVariety::Realistic);
    NullProgress progress;
    const DuplicateMatchOptions options;
    size_t rows = 0;
    uint64_t pairs = 0;
    for (auto _ : state) {
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        context.Output = [](std::string_view piece) {
            benchmark::DoNotOptimize(piece.data());
            return true;
        };
        const ReportDocument document = BuildDuplicatesReport(context, options);
        benchmark::DoNotOptimize(document.Text.data());
        // The counts of the same run, outside the time.
        state.PauseTiming();
        // The report doesn't give out its row and pair counts, so the matching is done a second
        // time with the same store and options. This is why the benchmark takes noticeably longer
        // to finish than its reported time.
        const DuplicateMatcher matcher(store, options);
        const DuplicateGroups groups = CollectDuplicateGroups(matcher, progress, SystemTime());
        rows = groups.Rows.size();
        pairs = groups.PairsTested;
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["pairs_tested"] = static_cast<double>(pairs);
}
BENCHMARK(BM_DuplicatesReport)->Apply(TwoSizes);

// ---- Pedigree, relatives and timeline ----------------------------------------

// A person of the middle generations (birth parents and children of his
// own), or of the last generation (birth parents, no children).
const GenPerson* PickPerson(const RecordStore& store, bool lastGeneration)
{
    // A person fits when both birth parents are known and the presence of children is as asked:
    // with lastGeneration true there must be no links as parent, with false there must be at least
    // one.
    const auto fits = [&store, lastGeneration](const GenPerson& person) {
        const BirthParents parents = GetBirthParents(store, person.ID);
        if (parents.Father == nullptr || parents.Mother == nullptr)
            return false;
        return store.LinksOfParent(person.ID).empty() == lastGeneration;
    };
    // Half the number of people is used as an id to start from, for example 500,000 for a million
    // people. It marks the middle as long as ids run roughly with the count.
    const RecordId middle = static_cast<RecordId>(store.People.size() / 2);
    const GenPerson* found = nullptr;
    for (const auto& [id, person] : store.People) {
        // The middle search skips the earlier ids and stops at the first person who fits. The
        // search for the last generation goes through the whole store and keeps the latest match,
        // so it costs a full pass.
        if (!lastGeneration && id < middle)
            continue;
        if (fits(person)) {
            found = &person;
            if (!lastGeneration)
                break;
        }
    }
    // The result is null when nobody fits. The benchmarks below read the ID from it directly, so
    // they rely on a store that has such a person at both sizes.
    return found;
}

size_t CountOf(std::string_view text, std::string_view part)
{
    size_t count = 0;
    // The search goes on one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Runs a generator with its document streamed to a counter; counts the
// pieces' occurrences of `counted` as the run's items.
template <class Build>
void RunCountedReport(benchmark::State& state, std::string_view counted, std::string_view countName,
                      Build build)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    NullProgress progress;
    const size_t before = PeakResidentBytes();
    size_t bytes = 0;
    size_t items = 0;
    for (auto _ : state) {
        bytes = 0;
        items = 0;
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        context.Output = [&](std::string_view piece) {
            bytes += piece.size();
            // Each piece is searched as it arrives and then let go, so counting keeps no copy of
            // the document that would show up in the memory figure.
            items += CountOf(piece, counted);
            return true;
        };
        const ReportDocument document = build(context, store);
        bytes += document.Text.size();
        items += CountOf(document.Text, counted);
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    state.counters[std::string(countName)] = static_cast<double>(items);
    state.counters["peak_growth_mb"] =
        static_cast<double>(PeakResidentBytes() - before) / (1024.0 * 1024.0);
}

// Data rows: one "\row" each, less the header row.
void BM_ListOfRelatives(benchmark::State& state)
{
    RunCountedReport(state, "\\row\n", "rows_with_header", [](ReportContext& c, RecordStore& s) {
        // The person is picked inside the builder, so the search through the store is part of the
        // measured time, here and in the other reports that call PickPerson.
        return BuildBloodRelativesReport(c, PickPerson(s, false)->ID);
    });
}
BENCHMARK(BM_ListOfRelatives)->Apply(TwoSizes);

void BM_RelatedCausesOfDeath(benchmark::State& state)
{
    RunCountedReport(state, "\\row\n", "rows_with_header", [](ReportContext& c, RecordStore& s) {
        return BuildRelativesCauseOfDeathReport(c, PickPerson(s, false)->ID);
    });
}
BENCHMARK(BM_RelatedCausesOfDeath)->Apply(TwoSizes);

void BM_TimelineChartAll(benchmark::State& state)
{
    // The marked text is what this chart prints for a person, so its occurrences give the number
    // of people; the comparison is exact and a change in the chart's formatting would bring the
    // counter to 0.
    RunCountedReport(state, "\\cf3 - ", "people", [](ReportContext& c, RecordStore&) {
        return BuildTimelineReport(c, TimelineOptions(), {});
    });
}
BENCHMARK(BM_TimelineChartAll)->Apply(TwoSizes);

void BM_PedigreeFullAncestry(benchmark::State& state)
{
    RunCountedReport(state, "Pedigree Chart for", "charts", [](ReportContext& c, RecordStore& s) {
        // Picking from the last generation reads the whole store before the chart starts, and that
        // pass is in the time.
        return BuildPedigreeReport(c, PickPerson(s, true)->ID, PedigreeFullAncestry);
    });
}
BENCHMARK(BM_PedigreeFullAncestry)->Apply(TwoSizes);

// ---- Chronology and on-this-day ---------------------------------------------
//
// The documents stream to a sink that only counts, as the runner streams
// them to the file, so the memory counter shows what the run itself needs:
// the peak resident size during the run less the size before it.

// Restarts the kernel's peak resident count; false where it cannot.
bool ResetPeakResident()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    // The flush sends the value to the kernel now, so a refused write is seen here. If the file
    // can't be opened, the stream is already in a failed state and the result is false as well.
    return static_cast<bool>(refs.flush());
}

size_t HighWaterBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    }
    // 0 means that the line was not found, and RunCounted then shows no growth.
    return 0;
}

// Counts only what the case prints, and cheaply: the count is part of the
// time measured, as writing the file would be.
struct CountingSink
{
    // Chooses what is counted: line ends when true, table rows when false. Only the chosen counter
    // moves; the other stays 0.
    bool CountLines = false;
    size_t Bytes = 0;
    size_t Lines = 0;
    size_t Rows = 0;

    void Count(std::string_view piece)
    {
        Bytes += piece.size();
        if (CountLines) {
            Lines += static_cast<size_t>(std::count(piece.begin(), piece.end(), '\n'));
            return;
        }
        // Every "\row" ends a line: only the line ends are looked at.
        constexpr std::string_view rowEnd = "\\row\n";
        // The loop jumps from one line end to the next with memchr. An empty view without data
        // skips it, and when a piece ends in a line end the next search has 0 characters left,
        // finds nothing and stops.
        for (const char* at = piece.data(); at != nullptr;) {
            const auto left = static_cast<size_t>(piece.data() + piece.size() - at);
            const auto* end = static_cast<const char*>(std::memchr(at, '\n', left));
            if (end == nullptr)
                break;
            const auto before = static_cast<size_t>(end - piece.data());
            // The length is checked first, so that the start of the comparison can't go below
            // zero. In "a\row\n" the line end is at index 5, so 6 characters are available and the
            // 5 from index 1 on match.
            if (before + 1 >= rowEnd.size() &&
                piece.substr(before + 1 - rowEnd.size(), rowEnd.size()) == rowEnd)
                ++Rows;
            at = end + 1;
        }
    }
};

void RunCounted(benchmark::State& state, RecordStore& store,
                const std::function<ReportDocument(ReportContext&)>& build, bool lines)
{
    NullProgress progress;
    CountingSink sink;
    // The present size is read before the peak is restarted, so the peak that follows is measured
    // against the size at the start of the run.
    const size_t before = ResidentBytes();
    const bool peak = ResetPeakResident();
    for (auto _ : state) {
        // A new sink clears the counts of the iteration before, and it clears CountLines too, so
        // that has to be set again afterwards.
        sink = CountingSink();
        sink.CountLines = lines;
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        context.Output = [&sink](std::string_view piece) {
            sink.Count(piece);
            return true;
        };
        const ReportDocument document = build(context);
        // The remainder of the document goes through the same sink, so rows and bytes cover the
        // whole text.
        sink.Count(document.Text);
    }
    // Where the peak could not be restarted, the old one would include earlier runs, so the
    // present size is used instead. That figure is taken after the document is gone and can be
    // lower.
    const size_t after = peak ? HighWaterBytes() : ResidentBytes();
    state.counters["rows"] = static_cast<double>(lines ? sink.Lines : sink.Rows);
    state.counters["document_mb"] = static_cast<double>(sink.Bytes) / (1024.0 * 1024.0);
    state.counters["peak_growth_mb"] =
        static_cast<double>(after > before ? after - before : 0) / (1024.0 * 1024.0);
}

// Arguments: people, mode (0 all dates, 1 exact, 2 same date, 3 anniversaries).
void BM_ChronologyReport(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    const int mode = static_cast<int>(state.range(1));
    RunCounted(
        state, store, [mode](ReportContext& c) { return BuildChronologyReport(c, mode); }, false);
}
BENCHMARK(BM_ChronologyReport)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_OnThisDayExport(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(static_cast<size_t>(state.range(0)));
    // The last argument selects the counting of line ends, so "rows" here means lines of text and
    // not table rows.
    RunCounted(
        state, store, [](ReportContext& c) { return BuildOnThisDayExport(c); }, true);
}
BENCHMARK(BM_OnThisDayExport)->Apply(TwoSizes);

// ---- Evidence, repositories, attachments, privacy, relationships -----------

// The generated store with one person in ten private and an attachment on
// one person in five and one family in ten; made once per size. These
// benchmarks run last, so the others see the store as generated.
RecordStore& ResearchStore(size_t people)
{
    // Remembers the sizes already prepared. The changes go into the cached store itself, so a
    // second pass would add every attachment again.
    static std::set<size_t> prepared;
    RecordStore& store = CachedGeneratedStore(people);
    if (!prepared.insert(people).second)
        return store;
    size_t n = 0;
    std::vector<RecordId> owners;
    for (auto& [id, person] : store.People) {
        // n counts people in store order and is not an id. Positions 0, 10, 20 become private and
        // positions 0, 5, 10 get an attachment, so each private person also has one. For 100,000
        // people that is 10,000 private and 20,000 with attachments.
        if (n % 10 == 0)
            person.IsPrivate = true;
        if (n % 5 == 0)
            owners.push_back(id);
        ++n;
    }
    // The owners are collected first and the attachments inserted afterwards, so the store isn't
    // added to while its people are being walked.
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
        // The owner's number is stored in the same field for people and families. This flag is set
        // for families and left at its default for the people above.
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
    // The store is prepared before the first peak reading and outside the loop, so marking people
    // and adding attachments is not charged to the report.
    RecordStore& store = ResearchStore(static_cast<size_t>(state.range(0)));
    NullProgress progress;
    const size_t before = PeakResidentBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        ReportContext context{store, ReportSettings(), "Generated", progress, SystemTime()};
        context.Output = [&bytes](std::string_view piece) {
            bytes += piece.size();
            return true;
        };
        const ReportDocument document = build(context);
        bytes += document.Text.size();
    }
    state.counters["document_mb"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    // As in RunStreamedReport, this is growth above the highest point so far. The reports before
    // this one have already raised that point, so running a benchmark alone can give a larger
    // figure.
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
// The library runs benchmarks in the order of registration, so these lines have to stay behind the
// ones that use the plain store.
BENCHMARK(BM_EvidenceByPerson)->Apply(TwoSizes);
BENCHMARK(BM_EvidenceByReference)->Apply(TwoSizes);
BENCHMARK(BM_RepositoryList)->Apply(TwoSizes);
BENCHMARK(BM_AttachmentList)->Apply(TwoSizes);
BENCHMARK(BM_PrivacyReport)->Apply(TwoSizes);
BENCHMARK(BM_MultipleRelationshipsReport)->Apply(TwoSizes);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
