// The baseline a straightforward program would have: one std::mt19937 draw
// per gene copy, turned into a double r = k * 2^-32 and compared with q,
// built with the project's own flags like the code it is compared with.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "Benchmarks.h"
#include "Extended.h"
#include "Records.h"

namespace kirvo::bench {
namespace {

// Counts the copies of one deme that come out A, one draw per copy.
std::uint32_t NaiveDeme(std::mt19937& generator, double q, std::uint32_t copies) {
    std::uint32_t count = 0;
    for (std::uint32_t c = 0; c < copies; ++c) {
        const double r = static_cast<double>(generator()) * 0x1p-32;
        if (r < q) ++count;
    }
    return count;
}

// Measures generations of 100 demes of size demeSize; items are draws.
void NaiveBench(benchmark::State& state, std::uint16_t demeSize) {
    std::mt19937 generator(1);
    const std::uint32_t copies = 2u * demeSize;
    double q = 0.5;
    for (auto _ : state) {
        // Hidden from the optimiser so the compare cannot be folded.
        benchmark::DoNotOptimize(q);
        for (int i = 1; i <= kBenchDemes; ++i) {
            std::uint32_t count = NaiveDeme(generator, q, copies);
            benchmark::DoNotOptimize(count);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kBenchDemes} * copies);
}

// The same loop with the rest of a straightforward generation step around
// it, as the model states it: Q = count / 2N in extended precision, the
// fixation and loss tests, and the two sums in deme order. Every deme is put
// back at q = 0.5 first, as the step's own benchmark re-arms its demes.
void NaiveStepBench(benchmark::State& state, std::uint16_t demeSize) {
    std::mt19937 generator(1);
    const std::uint32_t copies = 2u * demeSize;
    PopulationState population;
    const Extended x = 1.0L / static_cast<Extended>(4 * std::int32_t{demeSize});
    population.FixationThreshold = static_cast<double>(1.0L - x);
    population.LossThreshold = static_cast<double>(x);
    for (auto _ : state) {
        population.SumQ = population.SumQ2 = 0.0;
        for (std::size_t i = 1; i <= kBenchDemes; ++i) {
            population.Q[i] = 0.5;
            benchmark::DoNotOptimize(population.Q[i]);
            double q = population.Q[i];
            const std::uint32_t count = NaiveDeme(generator, q, copies);
            q = static_cast<double>(static_cast<Extended>(count) / static_cast<Extended>(copies));
            if (q >= population.FixationThreshold) {
                q = 1.0;
                ++population.FixedDemes;
            }
            if (q <= population.LossThreshold) {
                q = 0.0;
                ++population.FixedDemes;
            }
            population.Q[i] = q;
            population.SumQ = static_cast<double>(Widen(population.SumQ) + q);
            population.SumQ2 = static_cast<double>(Widen(q) * q + population.SumQ2);
        }
        benchmark::DoNotOptimize(population);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kBenchDemes} * copies);
}

}  // namespace

void RegisterNaiveBenchmarks() {
    for (std::uint16_t demeSize : kDemeSizes) {
        const std::string copies = std::to_string(2 * demeSize);
        benchmark::RegisterBenchmark(("NaiveMt19937/2N:" + copies).c_str(), NaiveBench, demeSize);
        benchmark::RegisterBenchmark(("NaiveStep/2N:" + copies).c_str(), NaiveStepBench, demeSize);
    }
}

}  // namespace kirvo::bench
