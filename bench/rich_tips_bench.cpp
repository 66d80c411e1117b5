// Hover tips on a generated store of a million people: a person tip (its
// look-ups and HTML), and note and source tips of a one-megabyte text, which
// is cut before it is converted.

#include "mainwindow/rich_tips.h"
#include "mainwindow/ui/tip_thumbnail.h"
#include "support/generated_store.h"
#include "support/window_bench_main.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace kestrin {
namespace {

// Times the building of hover tips for a person, a note and a source, and of a picture thumbnail,
// against one large generated store. Each benchmark fetches the store before its timed loop, and
// two helpers add a long note and source, or a person's large picture, to it. The helpers remember
// the id they made in a static, so later calls reuse the record. That relies on the store call
// handing back the same store each time.
constexpr size_t MillionPeople = 1000000;

void BM_PersonTip(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    const RecordId last = store.People.empty() ? 0 : std::prev(store.People.end())->first;
    TipSubject subject;
    subject.Kind = TipSubjectKind::Person;
    subject.Lines = person_tip_lines::Father | person_tip_lines::BirthParents;
    RecordId id = 1;
    for (auto _ : state) {
        subject.PersonId = id;
        auto tip = PersonTip(store, subject, "plain", TipOptions{});
        benchmark::DoNotOptimize(tip);
        // Scatters the look-ups over the store instead of asking for neighbours. The remainder
        // plus one keeps the id within 1 to last, and the 64-bit product cannot overflow before it
        // is reduced. With last at 1000000, id 1 leads to 7920 and then to 718481.
        id = static_cast<RecordId>((uint64_t{id} * 7919) % last + 1);
    }
}
BENCHMARK(BM_PersonTip)->Unit(benchmark::kMicrosecond);

RecordId AddLongEvidence(RecordStore& store)
{
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, and two benchmarks share this helper. Without the guard each call would
    // insert another note and source.
    static RecordId noteId = 0;
    if (noteId != 0)
        return noteId;
    std::string text;
    // Whole lines are added until the limit is reached: 16130 lines of 62 bytes make 1000060.
    while (text.size() < 1000000)
        text += "A line of a long note with <b>some</b> markup &amp; entities.\n";
    GenNote note;
    note.ID = store.Notes.NextFreeId();
    note.Detail = text;
    noteId = store.InsertNote(std::move(note))->ID;
    GenSource source;
    source.ID = store.Sources.NextFreeId();
    source.SourceTitle = text.substr(0, 100000);
    source.Detail = text;
    store.InsertSource(std::move(source));
    return noteId;
}

void BM_NoteTipOfOneMegabyte(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    const RecordId note = AddLongEvidence(store);
    for (auto _ : state) {
        auto tip = NoteTip(store, note);
        benchmark::DoNotOptimize(tip);
    }
}
BENCHMARK(BM_NoteTipOfOneMegabyte)->Unit(benchmark::kMicrosecond);

void BM_SourceTipOfOneMegabyte(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    AddLongEvidence(store);
    // The helper returns only the note's id, so the source is taken from the end of the container.
    // This needs the added source to have the highest key.
    const RecordId source = std::prev(store.Sources.end())->first;
    for (auto _ : state) {
        auto tip = SourceTip(store, source);
        benchmark::DoNotOptimize(tip);
    }
}
BENCHMARK(BM_SourceTipOfOneMegabyte)->Unit(benchmark::kMicrosecond);

// A person whose picture tagged for reports is a 6000 x 4000 JPEG.
RecordId PersonWithLargePicture(RecordStore& store)
{
    static RecordId personId = 0;
    if (personId != 0)
        return personId;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kestrin-tip-thumbnail-bench.jpg";
    QImage picture(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // RGB32 stores one 32-bit value per pixel, which is what makes the cast to QRgb valid.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    picture.save(QString::fromStdString(file.string()), "JPEG", 90);
    personId = store.People.begin()->first;
    GenAttach attach;
    attach.ReferenceID = personId;
    attach.Filename = file.string();
    attach.Fileinfo = "image/jpeg";
    attach.SetReportTag();
    attach.ID = 1;
    store.InsertAttachment(std::move(attach));
    return personId;
}

void BM_FirstTipThumbnail(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    const RecordId personId = PersonWithLargePicture(store);
    for (auto _ : state) {
        // A new object for each pass keeps results held by an earlier one out of the timing.
        TipThumbnails thumbnails;
        QImage image = thumbnails.Thumbnail(store, {}, personId, 75, 75);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_FirstTipThumbnail)->Unit(benchmark::kMillisecond);

void BM_CachedTipThumbnail(benchmark::State& state)
{
    RecordStore& store = CachedGeneratedStore(MillionPeople);
    const RecordId personId = PersonWithLargePicture(store);
    TipThumbnails thumbnails;
    // Fills the cache before timing starts; the loop then repeats the same request.
    thumbnails.Thumbnail(store, {}, personId, 75, 75);
    for (auto _ : state) {
        QImage image = thumbnails.Thumbnail(store, {}, personId, 75, 75);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_CachedTipThumbnail)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "rich_tips");
}
