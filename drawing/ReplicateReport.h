// The text a teacher reads after a replicate experiment.
#pragma once

#include <string>

#include "ReplicateTally.h"

namespace kirvo::drawing {

// Shares of all demes fixed for A and lost, and the mean generations of
// fixation and of loss with their 95 % intervals (none for a mean of a
// single deme), each beside its theory value and, where there is an
// interval, whether that value lies inside it; then lines that say what
// those words mean, for a reader without the manual.
std::string ReplicateReportText(const ReplicateTally& tally);

}  // namespace kirvo::drawing
