// kirvo_bench: the kernels are known only at run time, so every family is
// registered here before the library parses its options.
#include <benchmark/benchmark.h>

#include "Benchmarks.h"

// Registers every family, then runs those the command line selects.
int main(int argc, char** argv) {
    kirvo::bench::RegisterNaiveBenchmarks();
    kirvo::bench::RegisterGenerationStepBenchmarks();
    kirvo::bench::RegisterGeneratorBenchmarks();
    kirvo::bench::RegisterExtendedCostBenchmarks();
#if defined(KIRVO_BENCH_SOFT_COPY)
    kirvo_soft::bench::RegisterExtendedCostBenchmarks();
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
