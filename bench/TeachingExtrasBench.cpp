// Replicate experiments (replicates per second on one thread and on every
// core) and the cost of kirvo --theory's exact chain beside the run it goes
// with: 100 demes at q0 = 0.5 run to their end, for 2N = 200 and 2000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <thread>

#include "ReplicateExperiment.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "WrightFisherChain.h"

namespace kirvo::bench {
namespace {

// Replicates of the window's default run (10 demes, N = 20, 100 generations) per round.
constexpr std::uint32_t kReplicates = 512;

class NoViews : public RunViews {
public:
    void BeginPlot() override {}
    void AdvancePlotX() override {}
    void DrawSegment(int) override {}
    void ShowClasses(const FrequencyClasses&) override {}
    void ShowSummary(std::int16_t, std::uint8_t, const PopulationSummary&) override {}
};

// The texts of 100 demes of N = copies / 2 at q0 = 0.5, run to their end.
ParameterTexts ToTheEnd(int copies) { return {"100", std::to_string(copies / 2), "0.5", "32767"}; }

// The generation at which that run, with seed 1, ends.
int EndOf(int copies) {
    static std::map<int, int> ends;
    if (auto known = ends.find(copies); known != ends.end()) return known->second;
    Simulation simulation;
    simulation.FixedSeed = 1;
    NoViews views;
    RunSimulation(simulation, ToTheEnd(copies), views);
    return ends[copies] = simulation.State.Generation;
}

void BM_Replicates(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    const ReplicateExperiment experiment({"10", "20", "0.5", "100"}, ".", 1, kReplicates, threads);
    for (auto _ : state) {
        std::uint64_t generations = 0;
        experiment.Run([&](const ReplicateResult& r) { generations += static_cast<std::uint64_t>(r.Generation); });
        benchmark::DoNotOptimize(generations);
    }
    state.SetItemsProcessed(state.iterations() * kReplicates);
    state.SetLabel(std::to_string(threads) + " thread(s); items are replicates");
}

void BM_RunToTheEnd(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    NoViews views;
    for (auto _ : state) {
        Simulation simulation;
        simulation.FixedSeed = 1;
        RunSimulation(simulation, ToTheEnd(copies), views);
        benchmark::DoNotOptimize(simulation.State.Generation);
    }
    state.SetLabel("2N = " + std::to_string(copies) + ", " + std::to_string(EndOf(copies)) + " generations");
}

void BM_TheoryChain(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const int end = EndOf(copies);
    for (auto _ : state) {
        WrightFisherChain chain(copies, 0.5);
        chain.AdvanceTo(end);
        benchmark::DoNotOptimize(chain.FixedOrLostProbability());
    }
    state.SetLabel("2N = " + std::to_string(copies) + ", " + std::to_string(end) + " generations");
}

BENCHMARK(BM_Replicates)
    ->Arg(1)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunToTheEnd)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TheoryChain)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kirvo::bench
