// A class experiment replayed on a thread of its own, its runs handed over
// to the window's thread in replay order.
#pragma once

#include <optional>
#include <vector>

#include "BackgroundJob.h"
#include "ClassPool.h"

namespace kirvo {

// What the replay gave since the last take.
struct PoolBatch {
    // The pool with what theory expects of each parameter set, in the first
    // batch only: worked out on the worker's thread, because the exact chain
    // takes seconds for some sets. No run added yet.
    std::optional<ClassPool> Prepared;
    std::vector<ClassRun> Runs;  // the next runs replayed, in replay order
};

class PoolWorker : public BackgroundJob<PoolBatch> {
public:
    using BackgroundJob::BackgroundJob;

    // Replays pool's runs not yet added on threads threads (1..kMaxThreads);
    // Stop starts no further run, and the ones before the first not started
    // still arrive. The pool is the worker's own copy: the window adds the
    // runs to its own as they are taken.
    void Replay(ClassPool pool, unsigned threads);
};

}  // namespace kirvo
