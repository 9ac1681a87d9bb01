// A class experiment replayed on a thread of its own, its runs handed over
// to the window's thread in replay order.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ClassPool.h"

namespace kirvo {

class PoolWorker {
public:
    // What the replay gave since the last Take.
    struct Batch {
        // The pool with what theory expects of each parameter set, in the
        // first batch only: worked out on the worker's thread, because the
        // exact chain takes seconds for some sets. No run added yet.
        std::optional<ClassPool> Prepared;
        std::vector<ClassRun> Runs;  // the next runs replayed, in replay order
        bool Finished = false;       // the replay has ended (all done, stopped or failed)
        std::exception_ptr Error;    // its error when it failed; null otherwise
    };

    PoolWorker() = default;
    // Stops a replay still going and waits for its thread.
    ~PoolWorker();
    PoolWorker(const PoolWorker&) = delete;
    PoolWorker& operator=(const PoolWorker&) = delete;

    // Replays pool's runs not yet added on threads threads (1..kMaxThreads),
    // on a new thread, after waiting for the thread of the one before (which
    // must have finished or been stopped). The pool is the worker's own copy:
    // the window adds the runs to its own as they are taken.
    void Start(ClassPool pool, unsigned threads);
    // Asks the replay to start no further run; the ones before the first not
    // started still arrive, then the replay finishes.
    void Stop();
    // Waits until the thread has ended (at once when none runs).
    void Join();

    // The runs and the end that arrived since the last Take; the end is
    // taken only with the last runs.
    Batch Take();

private:
    // The thread's work: the theory, then each run, then the end.
    void Work(ClassPool pool, unsigned threads);

    std::thread thread_;             // replays; not joinable when none was started or it was joined
    std::atomic<bool> stop_{false};  // true: start no further run
    std::mutex mutex_;               // guards pending_
    Batch pending_;                  // what arrived and was not taken yet
};

}  // namespace kirvo
