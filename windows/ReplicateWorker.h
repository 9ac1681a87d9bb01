// A replicate experiment run on a thread of its own, its results handed over
// to the window's thread in replicate order.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "AbsorptionHistogram.h"
#include "ReplicateExperiment.h"
#include "ReplicateTally.h"

namespace kirvo {

class ReplicateWorker {
public:
    // What the experiment gave since the last Take.
    struct Batch {
        // The experiment's empty tally and histogram, in the first batch
        // only: made on the worker's thread, because working out their
        // exact-chain theory takes seconds for some parameters.
        std::optional<ReplicateTally> Tally;
        std::optional<AbsorptionHistogram> Histogram;
        std::vector<ReplicateResult> Results;  // the next replicates done, in replicate order
        bool Finished = false;                 // the experiment has ended (all done, stopped or failed)
        std::exception_ptr Error;              // its error when it failed; null otherwise
    };

    ReplicateWorker() = default;
    // Stops an experiment still going and waits for its thread.
    ~ReplicateWorker();
    ReplicateWorker(const ReplicateWorker&) = delete;
    ReplicateWorker& operator=(const ReplicateWorker&) = delete;

    // Runs experiment, whose parameters are those given, on a new thread
    // (after waiting for the thread of the one before, which must have
    // finished or been stopped).
    void Start(std::shared_ptr<const ReplicateExperiment> experiment, const RunParameters& parameters);
    // Asks the experiment to start no further replicate; the ones before the
    // first not started still arrive, then the experiment finishes.
    void Stop();
    // Waits until the thread has ended (at once when none runs).
    void Join();

    // The tally, histogram, results and end that arrived since the last
    // Take; the end is taken only with the last results.
    Batch Take();

private:
    // The thread's work: the tally and histogram, then each result, then the end.
    void Work(std::shared_ptr<const ReplicateExperiment> experiment, RunParameters parameters);

    std::thread thread_;              // runs the experiment; not joinable when none was started or it was joined
    std::atomic<bool> stop_{false};   // true: start no further replicate
    std::mutex mutex_;                // guards pending_
    Batch pending_;                   // what arrived and was not taken yet
};

}  // namespace kirvo
