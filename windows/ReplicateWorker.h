// A replicate experiment run on a thread of its own, its results handed over
// to the window's thread in replicate order.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ReplicateExperiment.h"

namespace kirvo {

class ReplicateWorker {
public:
    // What the experiment gave since the last Take.
    struct Batch {
        std::vector<ReplicateResult> Results;  // the next replicates done, in replicate order
        bool Finished = false;                 // the experiment has ended (all done, stopped or failed)
        std::exception_ptr Error;              // its error when it failed; null otherwise
    };

    ReplicateWorker() = default;
    // Stops an experiment still going and waits for its thread.
    ~ReplicateWorker();
    ReplicateWorker(const ReplicateWorker&) = delete;
    ReplicateWorker& operator=(const ReplicateWorker&) = delete;

    // Runs experiment on a new thread (after waiting for the thread of the
    // one before, which must have finished or been stopped).
    void Start(std::shared_ptr<const ReplicateExperiment> experiment);
    // Asks the experiment to start no further replicate; the ones before the
    // first not started still arrive, then the experiment finishes.
    void Stop();
    // Waits until the thread has ended (at once when none runs).
    void Join();

    // The results and the end that arrived since the last Take; the end is
    // taken only with the last results.
    Batch Take();

private:
    // The thread's work: runs the experiment, hands over each result and then its end.
    void Work(std::shared_ptr<const ReplicateExperiment> experiment);

    std::thread thread_;              // runs the experiment; not joinable when none was started or it was joined
    std::atomic<bool> stop_{false};   // true: start no further replicate
    std::mutex mutex_;                // guards pending_
    Batch pending_;                   // what arrived and was not taken yet
};

}  // namespace kirvo
