// The report framework at scale: the ancestor and descendant lines of the
// Personal Summary runs on a million-person store, a list table of a
// million rows through RtfWriter, and the runner writing such a document
// (its peak memory beside the document's size).

#include "model/database.h"
#include "reports/framework/report_runner.h"
#include "reports/framework/rtf_writer.h"
#include "support/generated_store.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace kestrin {
namespace {

// Measures the report framework in three ways: collecting ancestor and descendant lines,
// formatting a long table, and running a whole report to a file. The line benchmarks use the
// shared store and start from its last and first person. The other two build the same table with
// MillionRowTable, which needs no store, so the runner's figures can be set beside those of the
// formatting alone. For the runner, BenchUi stands in for the user's dialogs and a small
// registered generator supplies the document.
constexpr size_t MillionPeople = 1000000;
constexpr int TableRows = 1000000;

RecordStore& LargeStore()
{
    return CachedGeneratedStore(MillionPeople);
}

// The person with the deepest ancestry (the youngest) and a founder with the
// most descendants (the oldest).
GenPerson* Youngest(RecordStore& store)
{
    // The last person in the store's order, found by stepping back from the end; the store must
    // not be empty.
    return &std::prev(store.People.end())->second;
}

GenPerson* Oldest(RecordStore& store)
{
    return &store.People.begin()->second;
}

void BM_AncestorLine(benchmark::State& state)
{
    RecordStore& store = LargeStore();
    NullProgress progress;
    size_t entries = 0;
    for (auto _ : state) {
        AncDescListPtr line = BuildAncestorLine(store, Youngest(store), progress, Services());
        // The list is the same in each iteration, so the size kept from the last one serves for
        // the counter.
        entries = line->size();
        benchmark::DoNotOptimize(line->size());
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_AncestorLine)->Unit(benchmark::kMillisecond);

void BM_DescendantLine(benchmark::State& state)
{
    RecordStore& store = LargeStore();
    NullProgress progress;
    size_t entries = 0;
    for (auto _ : state) {
        AncDescListPtr line = BuildDescendantLine(store, Oldest(store), progress, Services());
        entries = line->size();
        benchmark::DoNotOptimize(line->size());
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_DescendantLine)->Unit(benchmark::kMillisecond);

std::string MillionRowTable(const ReportSettings& settings)
{
    RtfWriter writer(settings, RtfPortrait);
    // The calls follow the order of the document: titles, body, header row, data rows, footer,
    // end. Take comes last, to hand over the finished text.
    writer.Title("Person Index");
    writer.SubTitle("Generated");
    writer.BodyStart();
    const RtfCell header[] = {{"ID", 1200}, {"Name", 6000}, {"Born", 9630}};
    writer.ListHeaderRow(header);
    writer.StartListRows();
    std::string id;
    for (int row = 0; row < TableRows; ++row) {
        // The string is declared outside the loop, so it is still alive while the row's cells,
        // which are made from it, are written.
        id = std::to_string(row + 1);
        // The braces in the name are group marks in RTF, so each row also makes the writer deal
        // with characters that can't go into the text as they are.
        const RtfCell cells[] = {
            {id, 1200, RtfAlign::Right}, {"Smith, John {Jr.}", 6000}, {"12 Mar 1901", 9630}};
        writer.ListDataRow(cells);
    }
    writer.Footer("1 January 2026", "Researcher");
    writer.End();
    return writer.Take();
}

void BM_ListTableMillionRows(benchmark::State& state)
{
    const ReportSettings settings;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string document = MillionRowTable(settings);
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ListTableMillionRows)->Unit(benchmark::kMillisecond);

size_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes: 2048 becomes 2,097,152 bytes. The value is the highest
    // so far in the process and never falls when memory is freed.
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Answers the runner without a window: the save question gets a fixed path, the pickers and
// prompts report that nothing was chosen, and the selections are empty. ReportProgress hands out a
// reference to a member, so this object must outlive the runner's use of it.
class BenchUi final : public ReportUi
{
  public:
    explicit BenchUi(std::filesystem::path target) : target_(std::move(target)) {}
    std::optional<std::filesystem::path> AskSaveFile(const ReportSaveDialog&) override
    {
        return target_;
    }
    void CommitPages() override {}
    bool ShowPeoplePicker(int) override { return false; }
    bool ShowFamilyPicker(int) override { return false; }
    std::vector<RecordId> PeopleSelection() const override { return {}; }
    std::vector<RecordId> FamilySelection() const override { return {}; }
    void SetPeopleSelection(std::vector<RecordId>) override {}
    void SetFamilySelection(std::vector<RecordId>) override {}
    std::optional<int> AskGenerations() override { return std::nullopt; }
    bool ShowPrompt(int, ReportArgs&) override { return false; }
    ReportViewerSettings Viewer() const override { return {}; }
    Progress& ReportProgress() override { return progress_; }

  private:
    std::filesystem::path target_;
    NullProgress progress_;
};

// Peak memory of a run measured from a fresh process high-water mark: the
// document is built once first so that the allocator holds its pages, then
// the run's growth beyond that is what the runner added.
void BM_RunnerWritesMillionRowDocument(benchmark::State& state)
{
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / "kestrin-report-bench.rtf";
    Database database;
    BenchUi ui(target);
    ReportGeneratorRegistry generators;
    const ReportSettings settings;
    size_t documentBytes = 0;
    // The number only has to match the one passed to RunReport below. The size is noted here
    // because the document passes to the runner on return.
    generators.Register(5, [&](ReportContext& context, const ReportArgs&) {
        ReportDocument document(MillionRowTable(context.Settings));
        documentBytes = document.Text.size();
        return document;
    });
    ReportRunner runner(database, ui, generators, settings);
    {
        // The table is a temporary that is gone at the end of this statement, so the peak read
        // next includes one whole document but none is still held.
        benchmark::DoNotOptimize(MillionRowTable(settings).size());
    }
    const size_t before = PeakResidentBytes();
    for (auto _ : state)
        runner.RunReport(5, 0);
    const size_t after = PeakResidentBytes();
    state.counters["document_bytes"] = static_cast<double>(documentBytes);
    // The subtraction is unsigned, so it is done only when the peak has risen; a run that stays
    // under the earlier peak shows 0.
    state.counters["peak_growth_bytes"] = static_cast<double>(after > before ? after - before : 0);
    std::error_code error;
    // The overload with an error code doesn't throw, so a file that was not written doesn't end
    // the benchmark.
    std::filesystem::remove(target, error);
}
BENCHMARK(BM_RunnerWritesMillionRowDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
