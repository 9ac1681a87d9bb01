#include "LinePrinter.h"

#include <charconv>

#include "NumberTexts.h"

namespace kirvo::cli {

std::string ShortestReal(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

LinePrinter::LinePrinter(const Simulation& simulation, const KirvoOptions& options, std::ostream& out)
    : PlotViews(simulation), simulation_(simulation), options_(options), out_(out) {}

void LinePrinter::WriteHeader() {
    if (!options_.Csv) return;
    out_ << "generation,fixed_demes,average_q,fst";
    for (int j = 0; j < kClassCount; ++j) out_ << ",class_" << j;
    if (options_.DemesQ) {
        for (int i = 1; i <= simulation_.Parameters.DemeCount; ++i) out_ << ",q_" << i;
    }
    out_ << '\n';
}

void LinePrinter::Finish() {
    if (!pending_.empty()) out_ << pending_;
    pending_.clear();
    out_.flush();
}

void LinePrinter::ShowClasses(const FrequencyClasses& classes) { classes_ = classes; }

void LinePrinter::ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary) {
    pending_ = Line(generation, fixedDemes, summary);
    if (static_cast<std::uint32_t>(generation) % options_.Every == 0) {
        out_ << pending_;
        pending_.clear();
    }
}

std::string LinePrinter::Real(double value) const {
    return options_.Csv ? ShortestReal(value) : RealToText(value, simulation_.DecimalSeparator);
}

std::string LinePrinter::Line(std::int16_t generation, std::uint8_t fixedDemes,
                              const PopulationSummary& summary) const {
    const char gap = options_.Csv ? ',' : ' ';
    std::string line = IntToText(generation) + gap + IntToText(fixedDemes) + gap + Real(summary.AverageQ) +
                       gap + Real(summary.Fst);
    for (double count : classes_.Count) line += gap + IntToText(static_cast<long long>(count));
    if (options_.DemesQ) {
        for (int i = 1; i <= simulation_.Parameters.DemeCount; ++i) {
            line += gap + Real(simulation_.State.Q[static_cast<std::size_t>(i)]);
        }
    }
    return line + '\n';
}

}  // namespace kirvo::cli
