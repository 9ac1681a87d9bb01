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
        if (run.run_type == Run::RT_Iteration && items != run.counters.end()) {
            rates_[run.benchmark_name()] = items->second.value;
        }
    }
}

void RatioReporter::PrintTable(std::ostream& out) const {
    const auto rate = [this](const std::string& name) {
        const auto found = rates_.find(name);
        return found == rates_.end() ? 0.0 : found->second;
    };
    const auto cell = [](double ratio) {
        char text[32];
        if (ratio > 0.0) {
            std::snprintf(text, sizeof text, "%9.1fx", ratio);
        } else {
            std::snprintf(text, sizeof text, "%10s", "-");
        }
        return std::string(text);
    };
    out << "\nCopies per second as multiples of the naive std::mt19937 loop (same flags, same run)\n";
    out << "     2N  naive M/s";
    for (SamplingKernel kernel : SupportedKernels()) {
        char name[32];
        std::snprintf(name, sizeof name, "  %10s", KernelName(kernel).c_str());
        out << name;
    }
    out << "\n";
    for (std::uint16_t demeSize : kDemeSizes) {
        const std::string copies = std::to_string(2 * demeSize);
        const double naive = rate("NaiveMt19937/2N:" + copies);
        char head[32];
        std::snprintf(head, sizeof head, "%7s %10.0f", copies.c_str(), naive / 1e6);
        out << head;
        for (SamplingKernel kernel : SupportedKernels()) {
            const double step = rate("GenerationStep/" + KernelName(kernel) + "/2N:" + copies);
            out << "  " << cell(naive > 0.0 ? step / naive : 0.0);
        }
        out << "\n";
    }
    out << "\nThe same against a naive step (that loop with the model's Q, fixation and sums per deme)\n";
    out << "     2N   step M/s";
    for (SamplingKernel kernel : SupportedKernels()) {
        char name[32];
        std::snprintf(name, sizeof name, "  %10s", KernelName(kernel).c_str());
        out << name;
    }
    out << "\n";
    for (std::uint16_t demeSize : kDemeSizes) {
        const std::string copies = std::to_string(2 * demeSize);
        const double naive = rate("NaiveStep/2N:" + copies);
        char head[32];
        std::snprintf(head, sizeof head, "%7s %10.0f", copies.c_str(), naive / 1e6);
        out << head;
        for (SamplingKernel kernel : SupportedKernels()) {
            const double step = rate("GenerationStep/" + KernelName(kernel) + "/2N:" + copies);
            out << "  " << cell(naive > 0.0 ? step / naive : 0.0);
        }
        out << "\n";
    }
    out << "generator alone, 32-bit words per second over the naive loop's copies at 2N = 32766:\n        ";
    const double naiveLargest = rate("NaiveMt19937/2N:" + std::to_string(2 * kDemeSizes.back()));
    for (SamplingKernel kernel : SupportedKernels()) {
        const double words = rate("GeneratorOnly/" + KernelName(kernel));
        out << "  " << KernelName(kernel) << " " << cell(naiveLargest > 0.0 ? words / naiveLargest : 0.0);
    }
    out << "\n";
}

}  // namespace kirvo::bench
