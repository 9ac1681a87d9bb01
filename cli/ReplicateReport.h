// The text a teacher reads after a replicate experiment.
#pragma once

#include <string>

#include "ReplicateTally.h"

namespace kirvo::cli {

// Fractions fixed for A and lost, and the mean generations of fixation and
// of loss with their 95 % intervals, each beside its theory value and
// whether that value lies inside the interval.
std::string ReplicateReportText(const ReplicateTally& tally);

}  // namespace kirvo::cli
