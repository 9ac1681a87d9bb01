// The console report of kirvo_bench, which also keeps every run's rate and
// prints at the end the table of ratios against the naive loop.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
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
    std::map<std::string, double> rates_;  // items per second by run name
};

}  // namespace kirvo::bench
