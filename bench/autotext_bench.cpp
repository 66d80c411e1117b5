// F3 in a long note: the word at the caret looked up among 1,000 autotexts
// and replaced, in a 1 MB plain-text field. The hook looks only at the
// caret's paragraph; the whole-text engine call beside it shows what that
// saves.

#include "dialogs/autotext.h"
#include "dialogs/ui/autotext_hook.h"

#include "support/window_bench_main.h"

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QTest>

#include <string>

namespace kestrin {
namespace {

constexpr int Autotexts = 1000;

AutotextList ManyAutotexts()
{
    AutotextList list;
    for (int i = 0; i < Autotexts; ++i)
        list.Append("AT" + std::to_string(i), "Autotext number " + std::to_string(i));
    return list;
}

// About 1 MB in 20,000 lines; the last line ends with the last shortcut.
const std::string& LongText()
{
    static const std::string text = [] {
        std::string note;
        for (int i = 0; i < 20000; ++i)
            note += "Plain words of a long note, line after line of them here.\n";
        note += "at999";
        return note;
    }();
    return text;
}

void BM_F3InLongPlainTextField(benchmark::State& state)
{
    const AutotextList list = ManyAutotexts();
    InstallAutotexts(&list, {});
    QPlainTextEdit field;
    EnableAutotext(&field);
    for (auto _ : state) {
        state.PauseTiming();
        field.setPlainText(QString::fromStdString(LongText()));
        QTextCursor cursor = field.textCursor();
        cursor.movePosition(QTextCursor::End);
        field.setTextCursor(cursor);
        state.ResumeTiming();
        QTest::keyClick(&field, Qt::Key_F3);
    }
    UninstallAutotexts(&list);
    state.counters["bytes"] = static_cast<double>(LongText().size());
}
BENCHMARK(BM_F3InLongPlainTextField)->Unit(benchmark::kMillisecond);

// The engine over the whole text, as a field without paragraphs would do.
void BM_ExpansionOverWholeText(benchmark::State& state)
{
    const AutotextList list = ManyAutotexts();
    const int caret = static_cast<int>(LongText().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAutotextExpansion(list, LongText(), caret));
}
BENCHMARK(BM_ExpansionOverWholeText)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "autotext");
}
