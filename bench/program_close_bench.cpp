// Closing the main window over a large database, from the close request to
// the window and the database gone: the records freed one by one
// (Database::Close, second argument 0) or left to the end of the process as
// the program does (1). Each run leaves its records in the process, so every
// size runs once, in a process of its own for a clean figure.

#include "mainwindow/ui/kestrin_form.h"
#include "model/database.h"
#include "model/record_store.h"

#include "support/generated_store.h"
#include "support/window_bench_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace kestrin {
namespace {

KestrinFormHooks QuietHooks(bool leaveRecords)
{
    KestrinFormHooks hooks = DefaultKestrinFormHooks();
    hooks.ShowSplash = [](QWidget*) {};
    hooks.LoadLastDatabase = [] { return false; };
    if (leaveRecords)
        hooks.CloseDatabase = [](Database& database) { database.CloseLeavingRecords(); };
    return hooks;
}

void BM_CloseMainWindow(benchmark::State& state)
{
    const auto people = static_cast<size_t>(state.range(0));
    const bool leaveRecords = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<Database>();
        {
            RecordStore fresh;
            GenerateStore(fresh, people);
            database->ReplaceContents(fresh);
        }
        database->SetModified(false);
        auto form = std::make_unique<TKestrinForm>(*database, std::vector<std::string>{},
                                                   QuietHooks(leaveRecords));
        form->show();
        QApplication::processEvents();
        state.ResumeTiming();

        form->close();
        form.reset();
        database.reset();
    }
}
BENCHMARK(BM_CloseMainWindow)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "program-close");
}
