// A long note in the note editor: opening it (the stored markup into the
// text control), storing it back as markup, and Replace All over it.

#include "dialogs/ui/find_replace_dlg.h"
#include "dialogs/ui/note_edit_dlg.h"
#include "richtext/ui/rich_edit.h"

#include "support/window_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextEdit>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kestrin {
namespace {

constexpr int Runs = 20000;

// About 1 MB with 20,000 bold runs; every other line holds "needle", so
// 10,000 matches.
const std::string& LongNote()
{
    static const std::string text = [] {
        std::string note;
        for (int i = 0; i < Runs; ++i) {
            note += "Plain words around it, <b>styled words</b> ";
            note += (i % 2 == 0) ? "needle" : "thread";
            note += ".\n";
        }
        return note;
    }();
    return text;
}

void BM_OpenLongNote(benchmark::State& state)
{
    Database database;
    const EditorOptions options;
    TNoteEditDlg editor(database, options);
    for (auto _ : state) {
        editor.Edited.Detail = LongNote();
        editor.show();
        QApplication::processEvents();
        state.PauseTiming();
        editor.hide();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(LongNote().size());
}
BENCHMARK(BM_OpenLongNote)->Unit(benchmark::kMillisecond);

// The same text into a bare text control, without the editor around it.
void BM_LoadLongNoteIntoControl(benchmark::State& state)
{
    QTextEdit control;
    for (auto _ : state)
        LoadMarkupIntoRichEdit(&control, LongNote());
}
BENCHMARK(BM_LoadLongNoteIntoControl)->Unit(benchmark::kMillisecond);

// The same into a shown control, laid out at once.
void BM_LoadLongNoteIntoShownControl(benchmark::State& state)
{
    QTextEdit control;
    control.resize(500, 300);
    control.show();
    for (auto _ : state) {
        LoadMarkupIntoRichEdit(&control, LongNote());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LoadLongNoteIntoShownControl)->Unit(benchmark::kMillisecond);

void BM_StoreLongNote(benchmark::State& state)
{
    QTextEdit control;
    LoadMarkupIntoRichEdit(&control, LongNote());
    size_t size = 0;
    for (auto _ : state) {
        const std::string markup = RichEditToMarkup(&control);
        size = markup.size();
        benchmark::DoNotOptimize(markup.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_StoreLongNote)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllInLongNote(benchmark::State& state)
{
    QTextEdit control;
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadMarkupIntoRichEdit(&control, LongNote());
        state.ResumeTiming();
        count = ReplaceAllForward(control, "needle", "pin", 0, QTextDocument::FindWholeWords);
    }
    state.counters["replacements"] = count;
}
BENCHMARK(BM_ReplaceAllInLongNote)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "note");
}
