#include "LinePrinter.h"

#include <algorithm>

#include "DriftFormulas.h"
#include "NumberTexts.h"
#include "OutputError.h"
#include "TheoryTrack.h"

namespace kirvo::cli {

LinePrinter::LinePrinter(const Simulation& simulation, const KirvoOptions& options, std::ostream& out)
    : PlotViews(simulation), simulation_(simulation), options_(options), out_(out) {}

void LinePrinter::WriteHeader() {
    const int copies = 2 * simulation_.Parameters.DemeSize;
    if (options_.Theory && copies >= 2 && copies <= WrightFisherChain::kMaxCopies) {
        chain_ = std::make_unique<WrightFisherChain>(copies, simulation_.Parameters.InitialQ);
    }
    std::string header = "generation,fixed_demes,average_q,fst";
    for (int j = 0; j < kClassCount; ++j) header += ",class_" + std::to_string(j);
    if (options_.Theory) {
        header += ",heterozygosity,expected_heterozygosity,expected_fst,expected_fixed";
        for (int j = 0; j < kClassCount; ++j) header += ",expected_class_" + std::to_string(j);
    }
    if (options_.DemesQ) {
        for (int i = 1; i <= simulation_.Parameters.DemeCount; ++i) header += ",q_" + std::to_string(i);
    }
    // The text form names the same columns, separated as its values are.
    if (!options_.Csv) std::replace(header.begin(), header.end(), ',', ' ');
    Emit(header + '\n');
}

void LinePrinter::Finish() {
    if (!printed_) Emit(Line());
}

void LinePrinter::ShowClasses(const FrequencyClasses& classes) { classes_ = classes; }

void LinePrinter::ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary) {
    // Only the values are kept: a line skipped by --every is never built.
    generation_ = generation;
    fixedDemes_ = fixedDemes;
    summary_ = summary;
    printed_ = static_cast<std::uint32_t>(generation) % options_.Every == 0;
    if (printed_) Emit(Line());
}

std::string LinePrinter::Real(double value) const {
    return options_.Csv ? ShortestReal(value) : RealToText(value, simulation_.DecimalSeparator);
}

std::string LinePrinter::Line() {
    const char gap = options_.Csv ? ',' : ' ';
    std::string line = IntToText(generation_) + gap + IntToText(fixedDemes_) + gap + Real(summary_.AverageQ) +
                       gap + Real(summary_.Fst);
    for (double count : classes_.Count) line += gap + IntToText(static_cast<long long>(count));
    if (options_.Theory) AppendTheory(line, gap);
    if (options_.DemesQ) {
        for (int i = 1; i <= simulation_.Parameters.DemeCount; ++i) {
            line += gap + Real(simulation_.State.Q[static_cast<std::size_t>(i)]);
        }
    }
    return line + '\n';
}

void LinePrinter::AppendTheory(std::string& line, char gap) {
    const RunParameters& p = simulation_.Parameters;
    const int demes = p.DemeCount;
    const int copies = 2 * p.DemeSize;
    line += gap + Real(MeanHeterozygosity(simulation_.State, demes));
    line += gap + Real(ExpectedHeterozygosity(p.InitialQ, copies, generation_));
    line += gap + Real(ExpectedFst(copies, generation_));
    if (!chain_) {
        // 2N above the chain's limit: the columns stay, empty (a "-" in text).
        const std::string none = options_.Csv ? "" : "-";
        for (int j = 0; j <= kClassCount; ++j) line += gap + none;
        return;
    }
    // The chain is carried only to the generations that are printed.
    chain_->AdvanceTo(generation_);
    line += gap + Real(demes * chain_->FixedOrLostProbability());
    for (double share : chain_->ClassProbabilities()) line += gap + Real(demes * share);
}

void LinePrinter::Emit(const std::string& text) {
    // Flushed line by line: a run stopped by a signal or a time limit leaves
    // every line printed before it.
    out_ << text;
    out_.flush();
    if (!out_) throw OutputError();
}

}  // namespace kirvo::cli
