// The console report of kirvo_bench, which also keeps every run's rate and
// prints at the end the table of ratios against the naive loop. On a shared
// machine run it with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true: the table then takes each
// run's median over repetitions taken in turn with the others.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kirvo::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the runs as the console reporter does and keeps their rates.
    void ReportRuns(const std::vector<Run>& runs) override;

    // Per deme size, each kernel's generation step and generator as multiples
    // of the naive loop's copies per second; "-" where a run is missing.
    void PrintTable(std::ostream& out) const;

private:
    // The items per second of the named run, 0 where it did not run.
    double Rate(const std::string& name) const;
    // A ratio as a table cell, "-" for none (0).
    static std::string Cell(double ratio);
    // One row per deme size: the baseline run's copies per second, then each
    // kernel's generation step as a multiple of it.
    void PrintStepTable(std::ostream& out, const std::string& baselineHead, const std::string& baselineRun) const;

    std::map<std::string, double> rates_;  // items per second by run name: the median of its repetitions, if any
    std::set<std::string> medians_;        // runs whose rate is a median
};

}  // namespace kirvo::bench
