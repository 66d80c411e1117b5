// The web engine at scale: a template whose value is 50 MB, the GENDEX text
// of a million people, 10,000 pages written through WriteWebFile, the
// complete site of 10,000 and 100,000 people (one in a hundred with a
// picture), the names index of a million, the thumbnail of a 24-megapixel
// photograph and the album index over 100,000 album pages.
// ancestor charts and descendant tables of 10,000 people, the complete site
// of 10,000 and 100,000 people, the evidence index of 100,000 and the names
// index of a million.

#include "support/generated_store.h"

#include "model/clock.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "web/picture.h"
#include "web/template_engine.h"
#include "web/ui/qt_picture_codec.h"
#include "web/web_album_index.h"
#include "web/web_ancestors.h"
#include "web/web_assets.h"
#include "web/web_commands.h"
#include "web/web_descendants.h"
#include "web/web_files.h"
#include "web/web_pictures.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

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

// The process's peak resident memory in MB, from /proc.
double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

// A fresh folder on disk beside the benchmark.
std::filesystem::path FreshFolder(std::string_view name)
{
    const std::filesystem::path folder = std::filesystem::current_path() / std::string(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    return folder;
}

// Built-in templates, except a person template without the ancestor chart
// and descendants table (with them a large site runs to tens of gigabytes);
// the personal details, the immediate family and the note and source pages
// they link are written.
WebSettings SiteSettings(const std::filesystem::path& templateFolder)
{
    WebSettings settings;
    std::string person = LoadResourceText(BuiltInTemplateName(WebTemplate::PersonalPage));
    for (const WebToken token : {WebToken::ANC, WebToken::DESC})
        ReplaceIgnoringCase(person, WebTokenMarker(token), "");
    const std::filesystem::path file = templateFolder / "person.htm";
    std::ofstream(file, std::ios::binary) << person;
    settings.Templates[static_cast<size_t>(WebTemplate::PersonalPage)] = file.string();
    settings.Style.Options &= ~web_options::BuiltInPerson;
    settings.Style.Options |= web_options::MakePeopleList | web_options::MakeGendex;
    return settings;
}

// A photograph-like JPEG of that size: smooth colours with fine detail, so
// that it decodes as slowly as a camera's picture.
std::filesystem::path BenchPicture(int width, int height, const char* format = "jpg")
{
    const std::filesystem::path file =
        std::filesystem::current_path() /
        ("web_bench_" + std::to_string(width) + "x" + std::to_string(height) + "." + format);
    if (std::filesystem::exists(file))
        return file;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / width, (y * 255) / height, ((x ^ y) * 37) & 0xFF);
    }
    image.save(QString::fromStdString(file.string()), format, 90);
    return file;
}

// One person in a hundred gets a tagged picture of 1024 x 768.
void TagPictures(RecordStore& store)
{
    static std::set<const RecordStore*> tagged;
    if (!tagged.insert(&store).second)
        return;
    const std::string file = BenchPicture(1024, 768).string();
    size_t count = 0;
    std::vector<RecordId> people;
    for (const auto& [id, person] : store.People) {
        if (count++ % 100 == 0)
            people.push_back(id);
    }
    for (const RecordId id : people) {
        GenAttach attach;
        attach.ReferenceID = id;
        attach.Filename = file;
        attach.Fileinfo = "image/jpeg|" + std::string(ReportTag);
        attach.Detail = "Portrait";
        store.InsertAttachment(std::move(attach));
    }
}

void BM_CompleteSite(benchmark::State& state)
{
    RecordStore& store =
        CachedGeneratedStore(static_cast<size_t>(state.range(0)), GeneratedVariety::Realistic);
    TagPictures(store);
    const QtPictureCodec pictures;
    Services services;
    const std::filesystem::path templates = FreshFolder("web_bench_templates");
    const WebSettings settings = SiteSettings(templates);
    size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path folder = FreshFolder("web_bench_site");
        state.ResumeTiming();
        WebContext context(store, settings, folder, services.Time, services.Messages,
                           services.Steps);
        InstallWebTokenHandlers(context.Handlers);
        context.Pictures = &pictures;
        GenerateCompleteWebSite(context);
        written = context.PagesWritten.size();
    }
    state.counters["people"] = static_cast<double>(store.People.size());
    state.counters["files"] = static_cast<double>(written);
    state.counters["peak_MB"] = PeakMegabytes();
    std::filesystem::remove_all(std::filesystem::current_path() / "web_bench_site");
    std::filesystem::remove_all(templates);
}
BENCHMARK(BM_CompleteSite)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kSecond)->Iterations(1);

// The table rows of a value.
size_t CountRows(std::string_view text)
{
    size_t rows = 0;
    for (size_t at = text.find("<tr"); at != std::string_view::npos; at = text.find("<tr", at + 3))
        ++rows;
    return rows;
}

// ANC (argument 0) or DESC (1) of every person page of the 10,000-person
// store, at the default limit of 10 generations, on one core.
void BM_AncestorDescendantRows(benchmark::State& state)
{
    const RecordStore& store = CachedGeneratedStore(10'000, GeneratedVariety::Realistic);
    Services services;
    WebContext context(store, WebSettings{}, {}, services.Time, services.Messages, services.Steps);
    const bool descendants = state.range(0) == 1;
    size_t rows = 0;
    for (auto _ : state) {
        for (const auto& [id, person] : store.People) {
            const std::string text =
                descendants ? ExpandDescToken(context, id) : ExpandAncToken(context, id);
            rows += CountRows(text);
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AncestorDescendantRows)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// The evidence index of 100,000 people with the note and source pages it
// links.
void BM_EvidenceIndex(benchmark::State& state)
{
    const RecordStore& store = CachedGeneratedStore(100'000, GeneratedVariety::Realistic);
    Services services;
    size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path folder = FreshFolder("web_bench_evidence");
        WebContext context(store, WebSettings{}, folder, services.Time, services.Messages,
                           services.Steps);
        InstallWebTokenHandlers(context.Handlers);
        state.ResumeTiming();
        GenerateWebPageSet(context, WebPageSet::EvidenceIndex);
        written = context.PagesWritten.size();
    }
    state.counters["notes"] = static_cast<double>(store.Notes.size());
    state.counters["sources"] = static_cast<double>(store.Sources.size());
    state.counters["files"] = static_cast<double>(written);
    std::filesystem::remove_all(std::filesystem::current_path() / "web_bench_evidence");
}
BENCHMARK(BM_EvidenceIndex)->Unit(benchmark::kSecond)->Iterations(1);

// "Names Index": the surname page, the letter pages, the people list and
// GENDEX.
void BM_NamesIndexMillion(benchmark::State& state)
{
    const RecordStore& store = CachedGeneratedStore(1'000'000, GeneratedVariety::Realistic);
    Services services;
    WebSettings settings;
    settings.Style.Options |= web_options::MakePeopleList | web_options::MakeGendex;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path folder = FreshFolder("web_bench_names");
        state.ResumeTiming();
        WebContext context(store, settings, folder, services.Time, services.Messages,
                           services.Steps);
        InstallWebTokenHandlers(context.Handlers);
        for (const WebPageSet set :
             {WebPageSet::NamesIndex, WebPageSet::PeopleList, WebPageSet::Gendex})
            GenerateWebPageSet(context, set);
    }
    state.counters["people"] = static_cast<double>(store.People.size());
    state.counters["peak_MB"] = PeakMegabytes();
    std::filesystem::remove_all(std::filesystem::current_path() / "web_bench_names");
}
BENCHMARK(BM_NamesIndexMillion)->Unit(benchmark::kSecond)->Iterations(1);

void BM_NamesIndexPart(benchmark::State& state)
{
    const RecordStore& store = CachedGeneratedStore(1'000'000, GeneratedVariety::Realistic);
    Services services;
    WebSettings settings;
    settings.Style.Options |= web_options::MakePeopleList | web_options::MakeGendex;
    const WebPageSet sets[] = {WebPageSet::NamesIndex, WebPageSet::PeopleList, WebPageSet::Gendex};
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path folder = FreshFolder("web_bench_names");
        WebContext context(store, settings, folder, services.Time, services.Messages,
                           services.Steps);
        InstallWebTokenHandlers(context.Handlers);
        state.ResumeTiming();
        GenerateWebPageSet(context, sets[state.range(0)]);
    }
}
BENCHMARK(BM_NamesIndexPart)->DenseRange(0, 2)->Unit(benchmark::kSecond)->Iterations(1);

// Lets the peak resident size start again from the present one.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Makes the picture into a web thumbnail (read, shrunk, encoded) each
// iteration, at full size first when asked (the plain path) or as the site
// does; the memory counter is the peak over what was resident before, beside
// the size of the picture decoded whole.
void MeasureThumbnail(benchmark::State& state, const std::filesystem::path& file, PictureSize size,
                      bool fullSize)
{
    const QtPictureCodec codec;
    const PictureSize box{300, 300};
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = static_cast<double>(ResidentBytes()) / (1024.0 * 1024.0);
        ResetPeakMemory();
        state.ResumeTiming();
        const std::optional<Picture> thumbnail =
            fullSize ? ThumbnailOfFullPicture(codec, file, box) : ThumbnailOfFile(codec, file, box);
        if (!thumbnail) {
            state.SkipWithError(codec.RefusalReason(file).c_str());
            break;
        }
        benchmark::DoNotOptimize(codec.EncodeJpeg(*thumbnail, 60, true));
        peak = std::max(peak, PeakMegabytes() - before);
    }
    state.counters["peak_over_start_MB"] = peak;
    state.counters["decoded_MB"] =
        static_cast<double>(size.Width) * size.Height * 4 / (1024.0 * 1024.0);
}

// A camera's 6000 x 4000 photograph: argument 0 decodes it at full size,
// 1 lets the decoder shrink it first.
void BM_ThumbnailOfLargePhotograph(benchmark::State& state)
{
    MeasureThumbnail(state, BenchPicture(6000, 4000), {6000, 4000}, state.range(0) == 0);
}
BENCHMARK(BM_ThumbnailOfLargePhotograph)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A 50-megapixel camera picture (8660 x 5774), beyond Qt's default
// allocation limit when decoded whole, as the site reads it: argument 0 a
// JPEG, 1 a PNG.
void BM_ThumbnailOfCameraPicture(benchmark::State& state)
{
    MeasureThumbnail(state, BenchPicture(8660, 5774, state.range(0) == 0 ? "jpg" : "png"),
                     {8660, 5774}, false);
}
BENCHMARK(BM_ThumbnailOfCameraPicture)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The two lists of the album index over 100,000 personal and 30,000 family
// album pages (and as many thumbnails beside them).
void BM_AlbumIndex(benchmark::State& state)
{
    const RecordStore& store = CachedGeneratedStore(100'000, GeneratedVariety::Realistic);
    const std::filesystem::path folder = FreshFolder("web_bench_albums");
    for (const auto& [id, person] : store.People) {
        std::ofstream(folder / ("P" + std::to_string(id) + "A.htm"));
        std::ofstream(folder / ("P" + std::to_string(id) + ".jpg"));
    }
    size_t families = 0;
    for (const auto& [id, family] : store.Families) {
        if (families++ == 30'000)
            break;
        std::ofstream(folder / ("F" + std::to_string(id) + "A.htm"));
    }
    Services services;
    WebContext context(store, WebSettings{}, folder, services.Time, services.Messages,
                       services.Steps);
    size_t length = 0;
    for (auto _ : state) {
        // One reading of the folder for both lists, as the page is written.
        context.AlbumPages = std::make_shared<const WebAlbumPages>(FindAlbumPages(context));
        length = ExpandPersAlbumToken(context).size() + ExpandFamAlbumToken(context).size();
        context.AlbumPages.reset();
        benchmark::DoNotOptimize(length);
    }
    state.counters["albums"] = static_cast<double>(store.People.size() + families);
    state.counters["text_MB"] = static_cast<double>(length) / (1024.0 * 1024.0);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AlbumIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kestrin

BENCHMARK_MAIN();
