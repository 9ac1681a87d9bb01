// The runner's view of a run: one printed line per shown generation.
#pragma once

#include <ostream>
#include <string>

#include "KirvoOptions.h"
#include "PlotViews.h"
#include "Simulation.h"

namespace kirvo::cli {

// The plot's pixels are worked out as the window does (PlotViews), so a
// generation limit of 0 fails here too; nothing of the plot is printed.
class LinePrinter : public PlotViews {
public:
    LinePrinter(const Simulation& simulation, const KirvoOptions& options, std::ostream& out);

    // The CSV header, when CSV output was asked for; call before the run.
    void WriteHeader();

    // Prints the last generation if --every skipped it; call after the run.
    void Finish();

    void ShowClasses(const FrequencyClasses& classes) override;
    void ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary) override;

private:
    std::string Real(double value) const;
    std::string Line(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary) const;

    const Simulation& simulation_;   // the run being printed
    const KirvoOptions& options_;    // output form
    std::ostream& out_;              // where lines go
    FrequencyClasses classes_;       // the generation's classes, printed with its summary
    std::string pending_;            // the last line, when --every skipped it
};

// Shortest text that reads back as the same double, with ".".
std::string ShortestReal(double value);

}  // namespace kirvo::cli
