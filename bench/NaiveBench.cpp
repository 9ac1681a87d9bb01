// The baseline a straightforward program would have: one std::mt19937 draw
// per gene copy, turned into a double r = k * 2^-32 and compared with q,
// built with the project's own flags like the code it is compared with.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "Benchmarks.h"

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

}  // namespace

void RegisterNaiveBenchmarks() {
    for (std::uint16_t demeSize : kDemeSizes) {
        const std::string name = "NaiveMt19937/2N:" + std::to_string(2 * demeSize);
        benchmark::RegisterBenchmark(name.c_str(), NaiveBench, demeSize);
    }
}

}  // namespace kirvo::bench
