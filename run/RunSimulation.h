// The Run command: from the four parameter texts to the end of the run.
#pragma once

#include "Records.h"
#include "RunViews.h"
#include "Simulation.h"

namespace kirvo {

// Reads the texts, resets the demes, lets the plot begin, then runs
// generation after generation until the limit is reached or every deme is
// fixed or lost. The first error ends the run at once and passes out.
void RunSimulation(Simulation& simulation, const ParameterTexts& texts, RunViews& views);

// The run in steps, for a front end that must answer between generations (a
// page): BeginRun does what RunSimulation does before its first generation,
// RunGenerations then runs up to `count` (>= 1) generations and returns true
// once the run is over. Together they make exactly RunSimulation's calls.
void BeginRun(Simulation& simulation, const ParameterTexts& texts, RunViews& views);
bool RunGenerations(Simulation& simulation, RunViews& views, int count);

// Throws the error RunSimulation would give for these texts (unreadable,
// out of range, a deme size, generation limit or number of demes of 0), by
// the same steps, without drawing a copy; returns quietly for sound texts.
void CheckRunParameters(Simulation& simulation, const ParameterTexts& texts);

}  // namespace kirvo
