// One whole generation of 100 segregating demes through Simulation::GenerationStep,
// with the sampling kernel forced, so each kernel's figure includes the
// per-deme work around the kernel (threshold, partial blocks, fixation test, sums).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "Benchmarks.h"
#include "SamplingKernel.h"
#include "Simulation.h"

namespace kirvo::bench {
namespace {

// Frequencies a run meets: deme i at the count/2N nearest to i/101, stored as
// a step stores it. How many bits a copy needs depends on Q, and 0.5 alone
// (one bit) would flatter the step.
std::array<double, kBenchDemes + 1> RunFrequencies(std::uint16_t demeSize) {
    std::array<double, kBenchDemes + 1> q{};
    const long copies = 2L * demeSize;
    for (long i = 1; i <= kBenchDemes; ++i) {
        const long count = std::clamp((copies * i + 50) / 101, 1L, copies - 1);
        q[static_cast<std::size_t>(i)] = static_cast<double>(static_cast<long double>(count) / copies);
    }
    return q;
}

// Puts every deme back at its frequency and segregating, so every step draws 2N copies.
void RearmDemes(Simulation& simulation, const std::array<double, kBenchDemes + 1>& q) {
    for (int i = 1; i <= kBenchDemes; ++i) {
        simulation.State.Q[static_cast<std::size_t>(i)] = q[static_cast<std::size_t>(i)];
        simulation.State.Segregating[static_cast<std::size_t>(i)] = 1;
    }
}

// Measures generations of 100 demes of size demeSize drawn by kernel; items are draws.
void GenerationStepBench(benchmark::State& state, SamplingKernel kernel, std::uint16_t demeSize) {
    Simulation simulation;
    simulation.Parameters = {static_cast<std::uint8_t>(kBenchDemes), demeSize, 0.5, 1};
    simulation.FixedSeed = 1;
    simulation.ResetPopulation();
    simulation.Random.UseKernel(kernel);
    const std::array<double, kBenchDemes + 1> q = RunFrequencies(demeSize);
    for (auto _ : state) {
        // Re-arming costs 100 stores per generation, nothing next to the draws,
        // and keeps a fixed or lost deme from skipping its draws.
        RearmDemes(simulation, q);
        simulation.ResetSums();
        for (int i = 1; i <= kBenchDemes; ++i) simulation.GenerationStep(i);
        benchmark::DoNotOptimize(simulation.State.SumQ);
    }
    const std::int64_t drawsPerGeneration = std::int64_t{kBenchDemes} * 2 * demeSize;
    state.SetItemsProcessed(state.iterations() * drawsPerGeneration);
    state.SetLabel(KernelName(simulation.Random.Kernel()));
}

// The rest of a generation of 100 demes: the steps of demes that draw nothing
// (half lost, half fixed), so only their sums remain, then CountClasses and
// ComputeSummary. Items are generations.
void GenerationRestBench(benchmark::State& state) {
    Simulation simulation;
    simulation.Parameters = {static_cast<std::uint8_t>(kBenchDemes), 20, 0.5, 1};
    simulation.FixedSeed = 1;
    simulation.ResetPopulation();
    for (int i = 1; i <= kBenchDemes; ++i) {
        simulation.State.Q[static_cast<std::size_t>(i)] = i % 2 == 0 ? 1.0 : 0.0;
        simulation.State.Segregating[static_cast<std::size_t>(i)] = 0;
    }
    for (auto _ : state) {
        simulation.ResetSums();
        for (int i = 1; i <= kBenchDemes; ++i) simulation.GenerationStep(i);
        simulation.CountClasses();
        simulation.ComputeSummary();
        benchmark::DoNotOptimize(simulation.Summary);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

void RegisterGenerationStepBenchmarks() {
    benchmark::RegisterBenchmark("GenerationRest/100demes", GenerationRestBench);
    for (SamplingKernel kernel : SupportedKernels()) {
        for (std::uint16_t demeSize : kDemeSizes) {
            const std::string name =
                "GenerationStep/" + KernelName(kernel) + "/2N:" + std::to_string(2 * demeSize);
            benchmark::RegisterBenchmark(name.c_str(), GenerationStepBench, kernel, demeSize);
        }
    }
}

}  // namespace kirvo::bench
