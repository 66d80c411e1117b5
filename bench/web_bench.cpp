// The web engine at scale: a template whose value is 50 MB, the GENDEX text
// of a million people, and 10,000 pages written through WriteWebFile.

#include "support/generated_store.h"

#include "model/clock.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "web/template_engine.h"
#include "web/web_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kestrin {
namespace {

class SilentMessages final : public MessageSink
{
  public:
    int ShowMessageBox(std::string_view, int) override { return MrCancel; }
    int ShowMessageWithCheckBox(const CheckBoxMessage&, bool&) override { return 0; }
    int ShowMessageWithButtons(const ButtonsMessage&) override { return MrCancel; }
};

struct Services
{
    FixedClock Time{ClockDateTime{2024, 1, 1, 0, 0, 0, 0}};
    SilentMessages Messages;
    NullProgress Steps;
};

void BM_ExpandFiftyMegabyteValue(benchmark::State& state)
{
    static RecordStore store;
    Services services;
    WebContext context(store, WebSettings{}, {}, services.Time, services.Messages, services.Steps);
    const std::string value(50u << 20, 'x');
    context.Handlers.Set(WebToken::PERDATA,
                         [&value](WebContext&, uint32_t, int32_t) { return value; });
    std::string pageTemplate;
    for (int row = 0; row < WebTokenCount; ++row)
        pageTemplate += WebTokenMarker(static_cast<WebToken>(row)) + "<p>\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandPersonPage(context, pageTemplate, 1));
}
BENCHMARK(BM_ExpandFiftyMegabyteValue)->Unit(benchmark::kMillisecond);

void BM_GendexMillionPeople(benchmark::State& state)
{
    const RecordStore& store = CachedGeneratedStore(1'000'000);
    Services services;
    const WebContext context(store, WebSettings{}, {}, services.Time, services.Messages,
                             services.Steps);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildGendexText(context));
    state.counters["people"] = static_cast<double>(store.People.size());
}
BENCHMARK(BM_GendexMillionPeople)->Unit(benchmark::kMillisecond);

// Into a folder on disk (beside the benchmark), not the memory-backed /tmp.
void BM_WriteTenThousandPages(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "web_bench_pages";
    Services services;
    static RecordStore store;
    std::string page;
    while (page.size() < 6 * 1024)
        page += "<tr><td class=\"pdata_fact\">Birth</td><td>1 MAR 1900</td></tr>\n";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        WebContext context(store, WebSettings{}, folder, services.Time, services.Messages,
                           services.Steps);
        state.ResumeTiming();
        for (int id = 1; id <= 10'000; ++id)
            WriteWebFile(context, "P" + std::to_string(id) + ".htm", page);
        if (context.PagesWritten.size() != 10'000)
            state.SkipWithError("pages were not written");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteTenThousandPages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
