#include "ReplicateWorker.h"

#include <utility>

namespace kirvo {

ReplicateWorker::~ReplicateWorker() {
    Stop();
    Join();
}

void ReplicateWorker::Start(std::shared_ptr<const ReplicateExperiment> experiment) {
    Join();
    stop_ = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = Batch{};
    }
    thread_ = std::thread(&ReplicateWorker::Work, this, std::move(experiment));
}

void ReplicateWorker::Stop() { stop_ = true; }

void ReplicateWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

ReplicateWorker::Batch ReplicateWorker::Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(pending_, Batch{});
}

void ReplicateWorker::Work(std::shared_ptr<const ReplicateExperiment> experiment) {
    std::exception_ptr error;
    try {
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
