#include "PoolWorker.h"

#include <utility>

namespace kirvo {

void PoolWorker::Replay(ClassPool pool, unsigned threads) {
    Start([this, pool = std::move(pool), threads]() mutable {
        pool.ExpectTheory();
        Add([&pool](PoolBatch& batch) { batch.Prepared.emplace(pool); });
        pool.Run(
            threads, [this](const ClassRun& run) { Add([&run](PoolBatch& batch) { batch.Runs.push_back(run); }); },
            StopFlag());
    });
}

}  // namespace kirvo
