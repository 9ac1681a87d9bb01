#include "ReplicateWorker.h"

#include <utility>

namespace kirvo {

ReplicateWorker::~ReplicateWorker() {
    Stop();
    Join();
}

void ReplicateWorker::Start(std::shared_ptr<const ReplicateExperiment> experiment, const RunParameters& parameters) {
    Join();
    stop_ = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = Batch{};
    }
    thread_ = std::thread(&ReplicateWorker::Work, this, std::move(experiment), parameters);
}

void ReplicateWorker::Stop() { stop_ = true; }

void ReplicateWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

ReplicateWorker::Batch ReplicateWorker::Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(pending_, Batch{});
}

void ReplicateWorker::Work(std::shared_ptr<const ReplicateExperiment> experiment, RunParameters parameters) {
    std::exception_ptr error;
    try {
        ReplicateTally tally(parameters);
        AbsorptionHistogram histogram(parameters);
        // Worked out here once, so that drawing the histogram costs the window nothing.
        histogram.ExpectedFixed();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            pending_.Tally.emplace(std::move(tally));
            pending_.Histogram.emplace(std::move(histogram));
        }
        experiment->Run(
            [this](const ReplicateResult& result) {
                const std::lock_guard<std::mutex> lock(mutex_);
                pending_.Results.push_back(result);
            },
            &stop_);
    } catch (...) {
        error = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.Finished = true;
    pending_.Error = error;
}

}  // namespace kirvo
