// The runner's view of a run: one printed line per shown generation.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "KirvoOptions.h"
#include "PlotViews.h"
#include "ShortestReal.h"
#include "Simulation.h"
#include "WrightFisherChain.h"

namespace kirvo::cli {

// The plot's pixels are worked out as the window does (PlotViews), so a
// generation limit of 0 fails here too; nothing of the plot is printed.
class LinePrinter : public PlotViews {
public:
    LinePrinter(const Simulation& simulation, const KirvoOptions& options, std::ostream& out);

    // The header line of column names, comma- or space-separated as the
    // lines are; call after the texts were read (it names one column per deme).
    void WriteHeader();

    // Prints the last generation if --every skipped it; call after the run.
    void Finish();

    void ShowClasses(const FrequencyClasses& classes) override;
    void ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary) override;

private:
    std::string Real(double value) const;
    // The line of the generation last shown, built only when it is printed.
    std::string Line();
    // Heterozygosity and the expected values of theory at the shown generation.
    void AppendTheory(std::string& line, char gap);
    // Writes text and flushes it; throws OutputError when the output fails.
    void Emit(const std::string& text);

    const Simulation& simulation_;   // the run being printed
    const KirvoOptions& options_;    // output form
    std::ostream& out_;              // where lines go
    FrequencyClasses classes_;       // the shown generation's classes
    PopulationSummary summary_;      // the shown generation's summary
    std::int16_t generation_ = 0;    // the shown generation, 1..Generations
    std::uint8_t fixedDemes_ = 0;    // its fixed or lost demes
    bool printed_ = true;            // whether the shown generation's line is out
    std::unique_ptr<WrightFisherChain> chain_;  // --theory with 2N <= 2000: the exact chain
};

}  // namespace kirvo::cli
