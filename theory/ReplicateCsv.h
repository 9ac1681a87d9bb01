// The CSV of a replicate experiment, one line per replicate, as kirvo
// --replicates prints it and the Repeat Run window copies it.
#pragma once

#include <string>

#include "ReplicateExperiment.h"

namespace kirvo {

// "replicate,seed,generation,fixed_demes,fixed_a,lost,average_q,fst\n".
std::string ReplicateCsvHeader();

// One replicate's line, reals in their shortest round-trip form, "\n" last.
std::string ReplicateCsvLine(const ReplicateResult& result);

}  // namespace kirvo
