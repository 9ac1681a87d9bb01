// Replicate experiments: many independent runs of the same parameters, each
// with its own Simulation and a seed derived from the base seed and its number.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Records.h"

namespace kirvo {

// How one replicate ended, and when its demes were fixed or lost.
struct ReplicateResult {
    std::uint32_t Replicate = 0;     // replicate number, 1..count
    std::uint64_t Seed = 0;          // the seed of its random stream
    std::int16_t Generation = 0;     // the generation the run ended at
    std::uint8_t FixedDemes = 0;     // demes fixed or lost by a generation step
    std::uint8_t FixedA = 0;         // of them, fixed for A (Q = 1)
    std::uint8_t Lost = 0;           // of them, lost (Q = 0)
    double AverageQ = 0.0;           // average Q of the last generation
    double Fst = 0.0;                // Fst of the last generation
    std::uint64_t FixationSum = 0;   // sum over the demes fixed for A of the generation they were fixed in
    std::uint64_t FixationSum2 = 0;  // sum of its squares
    std::uint64_t LossSum = 0;       // sum over the lost demes of the generation they were lost in
    std::uint64_t LossSum2 = 0;      // sum of its squares
    std::array<std::int16_t, kMaxDemes> FixedAt{};  // generations the FixedA demes were fixed in, first FixedA entries, deme order
    std::array<std::int16_t, kMaxDemes> LostAt{};   // generations the Lost demes were lost in, first Lost entries
};

// Starts a thread running work; throws std::system_error when the system
// cannot make one.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

class ReplicateExperiment {
public:
    // texts: the four parameter texts; separator: the user's decimal
    // separator; count: replicates, 1..1000000; threads: how many to use,
    // taken as 1 when 0 and as count when more.
    ReplicateExperiment(const ParameterTexts& texts, const std::string& separator, std::uint64_t baseSeed,
                        std::uint32_t count, unsigned threads);

    // The parameters every replicate runs with; throws the run's error for
    // texts that would fail (unreadable, out of range, a zero).
    RunParameters CheckedParameters() const;

    // Runs every replicate and hands each result to sink on the calling
    // thread, in replicate order whatever the number of threads, each as soon
    // as it and every replicate before it are done (a progress bar moves
    // with the work); the first error (a run's, or sink's) ends the
    // experiment and passes out. stop, when given: once it reads true no
    // further replicate starts, the results of every replicate before the
    // first one not run still reach sink, and Run returns normally.
    void Run(const std::function<void(const ReplicateResult&)>& sink,
             const std::atomic<bool>* stop = nullptr) const;

    std::uint32_t Count() const { return count_; }
    std::uint64_t BaseSeed() const { return baseSeed_; }

    // The seed of replicate (1..count): a SplitMix64 output of the base seed
    // and the replicate number alone.
    static std::uint64_t SeedOf(std::uint64_t baseSeed, std::uint32_t replicate);

    // One replicate, run on its own Simulation.
    ReplicateResult RunOne(std::uint32_t replicate) const;

    // Starts the worker threads with starter instead of as std::thread (a
    // test stands in for a system that runs out of threads).
    void UseThreadStarter(ThreadStarter starter);

private:
    // Runs the replicates on the calling thread, each handed to sink as it
    // ends, until stop reads true.
    void RunHere(const std::function<void(const ReplicateResult&)>& sink, const std::atomic<bool>* stop) const;

    // Runs the replicates on up to threads_ worker threads (fewer when the
    // system cannot start them all; here when it starts none) while the
    // calling thread hands their results to sink in order; the first error
    // passes out after every worker ended.
    void RunOnWorkers(const std::function<void(const ReplicateResult&)>& sink,
                      const std::atomic<bool>* stop) const;

    ParameterTexts texts_;    // the four texts, as typed
    std::string separator_;   // decimal separator of Initial Q
    std::uint64_t baseSeed_;  // the experiment's seed
    std::uint32_t count_;     // number of replicates
    std::uint32_t threads_;   // worker threads, 1..max(count, 1)
    ThreadStarter startThread_;  // starts each worker thread
};

}  // namespace kirvo
