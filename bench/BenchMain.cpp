// kirvo_bench: the kernels are known only at run time, so every family is
// registered here before the library parses its options.
#include <benchmark/benchmark.h>

#include <iostream>

#include "Benchmarks.h"
#include "RatioReporter.h"

// Registers every family, runs those the command line selects and prints
// the ratio table.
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
    kirvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable(std::cout);
    benchmark::Shutdown();
    return 0;
}
