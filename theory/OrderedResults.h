// The replicates of an experiment handed out to worker threads in order, and
// their results handed back to one reader in replicate order as soon as each
// and every one before it are done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

#include "ReplicateExperiment.h"

namespace kirvo {

class OrderedResults {
public:
    // Replicates 1..count; at most window (>= 1) results done and not yet
    // taken at once (workers wait for room); stop, when given: once it reads
    // true no further replicate is handed out.
    OrderedResults(std::uint32_t count, std::uint32_t window, const std::atomic<bool>* stop);

    // For a worker: the next replicate to run, 1..count, or 0 when none is to
    // start (all handed out, stop read true, or the experiment ended).
    std::uint32_t Claim();

    // For a worker: the result of a replicate it claimed.
    void Put(const ReplicateResult& result);

    // For a worker whose replicate failed: ends the experiment with error;
    // the first error is kept.
    void Fail(std::exception_ptr error);

    // For the reader: waits for the next result in replicate order; false
    // once none will come (every replicate handed out was taken, or a worker
    // failed, or End was called).
    bool Take(ReplicateResult& result);

    // Ends the experiment: no further replicate is handed out (the reader
    // gave up).
    void End();

    // The first worker's error, none when every replicate run succeeded.
    std::exception_ptr Failure() const;

private:
    // Whether no further replicate is to be handed out; under lock_.
    bool Closed() const;

    std::uint32_t count_;                 // replicates in the experiment
    const std::atomic<bool>* stop_;       // the caller's stop flag, or none
    mutable std::mutex lock_;             // guards everything below
    std::condition_variable changed_;     // a claim, a result, a take or the end
    std::vector<ReplicateResult> slots_;  // replicate r's result at (r - 1) % window
    std::vector<std::uint8_t> done_;      // 1 where slots_ holds a result not yet taken
    std::uint32_t claimed_ = 0;           // replicates 1..claimed_ were handed out
    std::uint32_t taken_ = 0;             // replicates 1..taken_ reached the reader
    bool ended_ = false;                  // End or Fail was called
    std::exception_ptr failure_;          // the first worker's error
};

}  // namespace kirvo
