// What a run shows, and where: the operations through which the run reaches
// its views. The main window implements them with its plot, chart and
// summary labels; the command-line runner with printed lines.
#pragma once

#include <cstdint>

#include "Records.h"

namespace kirvo {

class RunViews {
public:
    virtual ~RunViews() = default;

    // Once per run after the reset: works out the starting pixels and draws
    // the plot's frame; may throw (a generation limit of 0).
    virtual void BeginPlot() = 0;

    // Once per generation, before its first step: the new pixel column.
    virtual void AdvancePlotX() = 0;

    // Right after deme's step (deme 1..DemeCount): one piece of its line.
    virtual void DrawSegment(int deme) = 0;

    // The generation's frequency classes.
    virtual void ShowClasses(const FrequencyClasses& classes) = 0;

    // The generation reached, the fixed or lost demes and the summary.
    virtual void ShowSummary(std::int16_t generation, std::uint8_t fixedDemes,
                             const PopulationSummary& summary) = 0;
};

}  // namespace kirvo
