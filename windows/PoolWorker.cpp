#include "PoolWorker.h"

#include <utility>

namespace kirvo {

PoolWorker::~PoolWorker() {
    Stop();
    Join();
}

void PoolWorker::Start(ClassPool pool, unsigned threads) {
    Join();
    stop_ = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = Batch{};
    }
    thread_ = std::thread(&PoolWorker::Work, this, std::move(pool), threads);
}

void PoolWorker::Stop() { stop_ = true; }

void PoolWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

PoolWorker::Batch PoolWorker::Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(pending_, Batch{});
}

void PoolWorker::Work(ClassPool pool, unsigned threads) {
    std::exception_ptr error;
    try {
        pool.ExpectTheory();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            pending_.Prepared.emplace(pool);
        }
        pool.Run(
            threads,
            [this](const ClassRun& run) {
                const std::lock_guard<std::mutex> lock(mutex_);
                pending_.Runs.push_back(run);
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
