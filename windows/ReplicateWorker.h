// A replicate experiment run on a thread of its own, its results handed over
// to the window's thread in replicate order.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "AbsorptionHistogram.h"
#include "BackgroundJob.h"
#include "ReplicateExperiment.h"
#include "ReplicateTally.h"

namespace kirvo {

// What the experiment gave since the last take.
struct ReplicateBatch {
    // The experiment's empty tally and histogram, in the first batch only:
    // made on the worker's thread, because working out their exact-chain
    // theory takes seconds for some parameters.
    std::optional<ReplicateTally> Tally;
    std::optional<AbsorptionHistogram> Histogram;
    std::vector<ReplicateResult> Results;  // the next replicates done, in replicate order
};

class ReplicateWorker : public BackgroundJob<ReplicateBatch> {
public:
    using BackgroundJob::BackgroundJob;

    // Runs experiment, whose parameters are those given; Stop starts no
    // further replicate, and the ones before the first not started still arrive.
    void Run(std::shared_ptr<const ReplicateExperiment> experiment, const RunParameters& parameters);
};

}  // namespace kirvo
