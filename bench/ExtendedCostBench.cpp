// What extended precision in software costs a run: the model's work of one
// generation (every deme stepped and mapped to its plot row, the classes
// counted, the summary computed and written as the window's texts). This file
// is built twice into kirvo_bench: once over the hardware's long double, once
// over SoftExtended (namespace kirvo renamed kirvo_soft), so both run side by
// side in one process with the same flags.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "Benchmarks.h"
#include "NumberTexts.h"
#include "PlotState.h"
#include "Simulation.h"

namespace kirvo::bench {
namespace {

// Which arithmetic this copy of the file was built over.
const char* PathName() { return KIRVO_SOFT_EXTENDED ? "software" : "hardware"; }

// Generations of `demes` demes of size demeSize, kept segregating so every
// step draws; items are generations.
void ExtendedCostBench(benchmark::State& state, int demes, std::uint16_t demeSize) {
    Simulation simulation;
    simulation.Parameters = {static_cast<std::uint8_t>(demes), demeSize, 0.5, 1000};
    simulation.FixedSeed = 1;
    simulation.ResetPopulation();
    PlotState plot;
    plot.Begin(simulation.Parameters, simulation.State);
    std::size_t textLength = 0;
    for (auto _ : state) {
        for (int i = 1; i <= demes; ++i) {
            simulation.State.Q[static_cast<std::size_t>(i)] = 0.5;
            simulation.State.Segregating[static_cast<std::size_t>(i)] = 1;
        }
        plot.Advance(500, simulation.Parameters.Generations);
        simulation.ResetSums();
        for (int i = 1; i <= demes; ++i) {
            simulation.GenerationStep(i);
            plot.Segment(i, simulation.State.Q[static_cast<std::size_t>(i)]);
        }
        simulation.CountClasses();
        simulation.ComputeSummary();
        textLength += RealToText(simulation.Summary.AverageQ, ".").size();
        textLength += RealToText(simulation.Summary.Fst, ".").size();
        benchmark::DoNotOptimize(textLength);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

void RegisterExtendedCostBenchmarks() {
    const std::pair<int, std::uint16_t> shapes[] = {{10, 20}, {100, 20}, {100, 16383}};
    for (const auto& [demes, demeSize] : shapes) {
        const std::string name = std::string("Generation/") + PathName() + "/demes:" + std::to_string(demes) +
                                 "/2N:" + std::to_string(2 * demeSize);
        benchmark::RegisterBenchmark(name.c_str(), ExtendedCostBench, demes, demeSize);
    }
}

}  // namespace kirvo::bench
