// Time of whole runs through the main window, plot drawing and pushes to the
// screen included: how much the window adds to the core's own time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "TApplication.h"
#include "Unit1.h"

namespace {

// One run of the main window with the given box texts, timed per iteration.
void WindowRun(benchmark::State& state, const char* demes, const char* size, const char* initialQ,
               const char* generations) {
    kirvo::TForm1 form;
    form.ShowAndActivate();
    QCoreApplication::processEvents();
    form.Edit1->setText(demes);
    form.Edit2->setText(size);
    form.Edit3->setText(initialQ);
    form.Edit4->setText(generations);
    std::int64_t segments = 0;
    for (auto _ : state) {
        form.Button1Click();
        segments += std::int64_t{form.Simulation().State.Generation} * form.Simulation().Parameters.DemeCount;
        // What the run only marked for repainting is painted between runs.
        QCoreApplication::processEvents();
    }
    state.counters["segments_per_second"] = benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(WindowRun, default_run, "10", "20", "0.5", "100")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRun, demes100_q0_gens32767, "100", "20", "0", "32767")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(WindowRun, demes100_size16383_q05_gens1000, "100", "16383", "0.5", "1000")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The longest sound run: every deme drawing 32766 copies for 32767 generations.
BENCHMARK_CAPTURE(WindowRun, worst_demes100_size16383_q05_gens32767, "100", "16383", "0.5", "32767")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    // Offscreen unless the caller chose a display: the figures are the program's, not the X server's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kirvo::platform::TApplication application(argc, argv);
    kirvo::platform::TApplication::RegisterWindowFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
