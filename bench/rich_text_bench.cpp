// Rich text in windows, on the offscreen platform: a 1 MB RTF document read
// into a QTextDocument, and a 1 MB note with 20,000 styled runs loaded into
// an edit control and stored back. Setting the same note as HTML on a plain
// QTextEdit is measured beside them as the yardstick.

#include "richtext/ui/rich_edit.h"
#include "richtext/ui/rtf_reader.h"
#include "text/markup.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>

#include "support/window_bench_main.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t Megabyte = 1 << 20;

// One paragraph of the kinds of text the program writes: a coloured name,
// a fact with a bold label, a note with markup, characters beyond ASCII.
std::string RtfParagraph(int n)
{
    std::string text =
        kestrin::WrapInColour("{\\b " + kestrin::TextToRtf("M\xC3\xBCller, J\xC3\xBCrgen") +
                                  "\\b0 } [" + std::to_string(n) + "]",
                              kestrin::MarkupRtf, n % 4);
    text += " \\ul Birth\\ul0 : 12 Mar 1850, " + kestrin::TextToRtf("Z\xC3\xBCrich \xE4\xB8\xAD") +
            ". ";
    text += kestrin::MarkupTagsToRtf(kestrin::TextToRtf(
        "A <b>note</b> with <i>some</i> <u>markup</u> & text {in braces}\nand a second line."));
    text += "\\par\n";
    return text;
}

std::string RtfDocumentOfSize(size_t size)
{
    std::string fragment;
    for (int n = 0; fragment.size() < size; ++n)
        fragment += RtfParagraph(n);
    return kestrin::RichEditRtfDocument(fragment);
}

// runs styled runs of about 50 bytes each, a line break after every tenth.
std::string NoteWithRuns(int runs)
{
    static const char* const tags[][2] = {{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}};
    std::string note;
    for (int n = 0; n < runs; ++n) {
        const auto& tag = tags[n % 3];
        note += tag[0];
        note += "styled run ";
        note += std::to_string(n);
        note += tag[1];
        note += " and plain text \xC3\xA9 after it ";
        if (n % 10 == 9)
            note += '\n';
    }
    return note;
}

void BM_ReadRtfDocument(benchmark::State& state)
{
    const std::string rtf = RtfDocumentOfSize(Megabyte);
    QTextDocument document;
    for (auto _ : state) {
        kestrin::ReadRtfIntoDocument(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    state.counters["blocks"] = document.blockCount();
}
BENCHMARK(BM_ReadRtfDocument)->Unit(benchmark::kMillisecond);

// The edit control is shown, so that loading includes what Qt lays out.
class ShownEdit
{
  public:
    ShownEdit()
    {
        edit.resize(800, 600);
        edit.show();
    }
    QTextEdit edit;
};

void BM_LoadMarkupIntoRichEdit(benchmark::State& state)
{
    const std::string note = NoteWithRuns(20000);
    ShownEdit shown;
    for (auto _ : state) {
        kestrin::LoadMarkupIntoRichEdit(&shown.edit, note);
        QApplication::processEvents();
    }
    state.counters["note_bytes"] = static_cast<double>(note.size());
}
BENCHMARK(BM_LoadMarkupIntoRichEdit)->Unit(benchmark::kMillisecond);

void BM_RichEditToMarkup(benchmark::State& state)
{
    const std::string note = NoteWithRuns(20000);
    ShownEdit shown;
    kestrin::LoadMarkupIntoRichEdit(&shown.edit, note);
    std::string stored;
    for (auto _ : state) {
        stored = kestrin::RichEditToMarkup(&shown.edit);
        benchmark::DoNotOptimize(stored.data());
    }
    state.counters["same"] = stored == note ? 1 : 0;
}
BENCHMARK(BM_RichEditToMarkup)->Unit(benchmark::kMillisecond);

// The yardstick: Qt's own HTML reader on the same note.
void BM_PlainTextEditSetHtml(benchmark::State& state)
{
    const QString html = QString::fromStdString(kestrin::MarkupToHtml(NoteWithRuns(20000), false));
    ShownEdit shown;
    for (auto _ : state) {
        shown.edit.setHtml(html);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlainTextEditSetHtml)->Unit(benchmark::kMillisecond);

void BM_PlainTextEditToHtml(benchmark::State& state)
{
    ShownEdit shown;
    shown.edit.setHtml(QString::fromStdString(kestrin::MarkupToHtml(NoteWithRuns(20000), false)));
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.edit.toHtml());
}
BENCHMARK(BM_PlainTextEditToHtml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "rich-text");
}
