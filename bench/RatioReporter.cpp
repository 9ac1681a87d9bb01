#include "RatioReporter.h"

#include <cstdio>
#include <ostream>

#include "Benchmarks.h"
#include "SamplingKernel.h"

namespace kirvo::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto items = run.counters.find("items_per_second");
        if (items == run.counters.end()) continue;
        // With repetitions the median stands for the run; without, its one
        // measurement does.
        const std::string name = run.run_name.str();
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            rates_[name] = items->second.value;
            medians_.insert(name);
        } else if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
            rates_[name] = items->second.value;
        }
    }
}

double RatioReporter::Rate(const std::string& name) const {
    const auto found = rates_.find(name);
    return found == rates_.end() ? 0.0 : found->second;
}

std::string RatioReporter::Cell(double ratio) {
    char text[32];
    if (ratio > 0.0) {
        std::snprintf(text, sizeof text, "%9.1fx", ratio);
    } else {
        std::snprintf(text, sizeof text, "%10s", "-");
    }
    return std::string(text);
}

void RatioReporter::PrintStepTable(std::ostream& out, const std::string& baselineHead,
                                   const std::string& baselineRun) const {
    out << "     2N " << baselineHead;
    for (SamplingKernel kernel : SupportedKernels()) {
        char name[32];
        std::snprintf(name, sizeof name, "  %10s", KernelName(kernel).c_str());
        out << name;
    }
    out << "\n";
    for (std::uint16_t demeSize : kDemeSizes) {
        const std::string copies = std::to_string(2 * demeSize);
        const double baseline = Rate(baselineRun + "/2N:" + copies);
        char head[32];
        std::snprintf(head, sizeof head, "%7s %10.0f", copies.c_str(), baseline / 1e6);
        out << head;
        for (SamplingKernel kernel : SupportedKernels()) {
            const double step = Rate("GenerationStep/" + KernelName(kernel) + "/2N:" + copies);
            out << "  " << Cell(baseline > 0.0 ? step / baseline : 0.0);
        }
        out << "\n";
    }
}

void RatioReporter::PrintTable(std::ostream& out) const {
    out << "\nCopies per second as multiples of the naive std::mt19937 loop (same flags, same run)\n";
    PrintStepTable(out, " naive M/s", "NaiveMt19937");
    out << "\nThe same against a naive step (that loop with the model's Q, fixation and sums per deme)\n";
    PrintStepTable(out, "  step M/s", "NaiveStep");
    out << "generator alone, 32-bit words per second over the naive loop's copies at 2N = 32766:\n        ";
    const double naiveLargest = Rate("NaiveMt19937/2N:" + std::to_string(2 * kDemeSizes.back()));
    for (SamplingKernel kernel : SupportedKernels()) {
        const double words = Rate("GeneratorOnly/" + KernelName(kernel));
        out << "  " << KernelName(kernel) << " " << Cell(naiveLargest > 0.0 ? words / naiveLargest : 0.0);
    }
    out << "\n";
}

}  // namespace kirvo::bench
