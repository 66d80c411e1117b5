// The progress window under an operation that reports every record: a
// million positions, each followed by the abort check, on Qt's offscreen
// platform with the program's event pump installed.

#include "mainwindow/ui/simple_progress_dlg.h"
#include "model/ui/qt_wait_cursor.h"

#include <QApplication>
#include <QMainWindow>

#include "support/window_bench_main.h"

#include <benchmark/benchmark.h>

namespace kestrin {
namespace {

constexpr int Steps = 1'000'000;

void BM_ProgressEveryRecord(benchmark::State& state)
{
    QMainWindow main;
    main.show();
    TSimpleProgressDlg dlg(&main);
    InstallQtPendingEventsHandler();
    int aborts = 0;
    for (auto _ : state) {
        dlg.ShowProgress("Exporting", Steps, true);
        for (int i = 1; i <= Steps; ++i) {
            dlg.SetProgressPosition(i);
            if (dlg.Aborted())
                ++aborts;
        }
        dlg.Finish();
    }
    SetPendingEventsHandler(nullptr);
    benchmark::DoNotOptimize(aborts);
    state.SetItemsProcessed(state.iterations() * Steps);
}
BENCHMARK(BM_ProgressEveryRecord)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrin

int main(int argc, char** argv)
{
    return kestrin::RunWindowBenchmarks(argc, argv, "progress");
}
