// Applying a full language file to the windows: every window's section over
// the main window and the windows it makes (as at start-up), and one window
// made later, translated when it is made.

#include "dialogs/ui/fact_edit_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "language/language_file.h"
#include "mainwindow/ui/kestrin_form.h"
#include "model/ini_file.h"
#include "text/ui/form_sections.h"

#include "support/window_bench_main.h"

#include <benchmark/benchmark.h>

#include <QStandardPaths>

#include <filesystem>
#include <memory>

namespace kestrin {
namespace {

// Writes a language file from the texts of real windows and then times applying it, once over the
// whole set of windows and once to a single new dialog. The main window is made with hooks that
// show no splash and load no database, so nothing but the windows themselves is involved. The file
// lives in the temporary folder under the process id and is removed after each benchmark.
KestrinFormHooks QuietHooks()
{
    KestrinFormHooks hooks = DefaultKestrinFormHooks();
    hooks.ShowSplash = [](QWidget*) {};
    hooks.LoadLastDatabase = [] { return false; };
    return hooks;
}

std::vector<QWidget*> WindowsOf(TKestrinForm& form)
{
    // The main window comes first, then those it has made. The pointers do not own the windows and
    // hold only while the form lives.
    std::vector<QWidget*> windows{&form};
    for (QWidget* window : form.Windows().All())
        windows.push_back(window);
    return windows;
}

// A template of the main window and the larger dialogs; applying it sets
// every text again.
std::filesystem::path FullLanguageFile(TKestrinForm& form)
{
    // The dialogs are requested before WindowsOf is called below; otherwise they would be missing
    // from its list and the file would have no sections for them.
    form.Windows().Get<TPreferencesDlg>();
    form.Windows().Get<TFactEditDlg>();
    const auto path = std::filesystem::temp_directory_path() /
                      ("kestrin-language-bench-" + std::to_string(::getpid()) + ".lng");
    LanguageFileOptions options;
    options.StartEmpty = true;
    const auto windows = WindowsOf(form);
    // The callback refers to the local list, which is still alive when ProcessLanguageFile calls
    // it.
    options.FormSections = [&windows](IniFile& file, LanguageFileMode mode) {
        ProcessFormSections(file, mode, windows);
    };
    ProcessLanguageFile(path, LanguageFileMode::Write, options);
    return path;
}

void BM_ApplyFullLanguageFile(benchmark::State& state)
{
    Database database;
    TKestrinForm form(database, {}, QuietHooks());
    const auto path = FullLanguageFile(form);
    // Listed after FullLanguageFile, which has made the two dialogs, so they are translated along
    // with the main window.
    const auto windows = WindowsOf(form);
    LanguageFileOptions options;
    options.FormSections = [&windows](IniFile& file, LanguageFileMode mode) {
        ProcessFormSections(file, mode, windows);
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessLanguageFile(path, LanguageFileMode::Apply, options));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ApplyFullLanguageFile)->Unit(benchmark::kMillisecond);

void BM_TranslateWindowMadeLater(benchmark::State& state)
{
    Database database;
    TKestrinForm form(database, {}, QuietHooks());
    const auto path = FullLanguageFile(form);
    // The file is opened once for the benchmark, so the loop measures the section's work and not
    // the reading of the file.
    IniFile file(path);
    for (auto _ : state) {
        state.PauseTiming();
        // Each round needs an untranslated dialog. Making and destroying it happens with the clock
        // stopped.
        auto window = std::make_unique<TPreferencesDlg>(database);
        state.ResumeTiming();
        ProcessFormSection(file, LanguageFileMode::Apply, *window);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_TranslateWindowMadeLater)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "language");
}
