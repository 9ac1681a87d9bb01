/*
 * Runs a replicate experiment on the job's thread and passes its empty tally, its histogram and
 * then each result into batches.
 */
#include "ReplicateWorker.h"

#include <utility>

namespace kirvo {

void ReplicateWorker::Run(std::shared_ptr<const ReplicateExperiment> experiment, const RunParameters& parameters) {
    Start([this, experiment = std::move(experiment), parameters] {
        ReplicateTally tally(parameters);
        AbsorptionHistogram histogram(parameters);
        // Worked out here once, so that drawing the histogram costs the window nothing.
        histogram.ExpectedFixed();
        // Added before the experiment starts, so no result comes ahead of the tally and histogram
        // it belongs to.
        Add([&](ReplicateBatch& batch) {
            batch.Tally.emplace(std::move(tally));
            batch.Histogram.emplace(std::move(histogram));
        });
        experiment->Run(
            [this](const ReplicateResult& result) {
                Add([&result](ReplicateBatch& batch) { batch.Results.push_back(result); });
            },
            StopFlag());
    });
}

}  // namespace kirvo
