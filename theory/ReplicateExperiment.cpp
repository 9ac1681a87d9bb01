#include "ReplicateExperiment.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "OrderedResults.h"
#include "PlotState.h"
#include "RunSimulation.h"
#include "Simulation.h"

namespace kirvo {
namespace {

// Results done ahead of the one the caller waits for, per thread: room for a
// long replicate to hold up the order while the others go on, in some
// 120 kB a thread.
constexpr std::uint32_t kWaitingPerThread = 256;

// Watches a replicate's run: notes the generation in which each deme became
// fixed or lost. It draws nothing.
class AbsorptionRecorder : public RunViews {
public:
    AbsorptionRecorder(const Simulation& simulation, ReplicateResult& result)
        : simulation_(simulation), result_(result) {}

    void BeginPlot() override {
        // The same check as the plot's: a generation limit of 0 fails here.
        PlotX(0, simulation_.Parameters.Generations);
        segregating_ = simulation_.State.Segregating;
    }
    void AdvancePlotX() override {}
    void DrawSegment(int deme) override {
        const auto i = static_cast<std::size_t>(deme);
        if (segregating_[i] == simulation_.State.Segregating[i]) return;
        segregating_[i] = 0;
        const std::int16_t generation = simulation_.State.Generation;
        const std::uint64_t t = static_cast<std::uint64_t>(generation);
        if (simulation_.State.Q[i] == 1.0) {
            result_.FixedAt[result_.FixedA++] = generation;
            result_.FixationSum += t;
            result_.FixationSum2 += t * t;
        } else {
            result_.LostAt[result_.Lost++] = generation;
            result_.LossSum += t;
            result_.LossSum2 += t * t;
        }
    }
    void ShowClasses(const FrequencyClasses&) override {}
    void ShowSummary(std::int16_t, std::uint8_t, const PopulationSummary&) override {}

private:
    const Simulation& simulation_;
    ReplicateResult& result_;
    std::array<std::uint8_t, kMaxDemes + 1> segregating_{};  // flags as last seen, per deme
};

}  // namespace

ReplicateExperiment::ReplicateExperiment(const ParameterTexts& texts, const std::string& separator,
                                         std::uint64_t baseSeed, std::uint32_t count, unsigned threads)
    : texts_(texts),
      separator_(separator),
      baseSeed_(baseSeed),
      count_(count),
      // A thread beyond one per replicate would find no work.
      threads_(static_cast<std::uint32_t>(std::clamp<std::uint64_t>(threads, 1, std::max<std::uint32_t>(count, 1)))),
      startThread_([](std::function<void()> work) { return std::thread(std::move(work)); }) {}

void ReplicateExperiment::UseThreadStarter(ThreadStarter starter) {
    startThread_ = std::move(starter);
}

RunParameters ReplicateExperiment::CheckedParameters() const {
    Simulation simulation;
    simulation.DecimalSeparator = separator_;
    CheckRunParameters(simulation, texts_);
    return simulation.Parameters;
}

std::uint64_t ReplicateExperiment::SeedOf(std::uint64_t baseSeed, std::uint32_t replicate) {
    std::uint64_t z = baseSeed + 0x9e3779b97f4a7c15ULL * (std::uint64_t{replicate} + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

ReplicateResult ReplicateExperiment::RunOne(std::uint32_t replicate) const {
    Simulation simulation;
    simulation.DecimalSeparator = separator_;
    ReplicateResult result;
    result.Replicate = replicate;
    result.Seed = SeedOf(baseSeed_, replicate);
    simulation.FixedSeed = result.Seed;
    AbsorptionRecorder recorder(simulation, result);
    RunSimulation(simulation, texts_, recorder);
    result.Generation = simulation.State.Generation;
    result.FixedDemes = simulation.State.FixedDemes;
    result.AverageQ = simulation.Summary.AverageQ;
    result.Fst = simulation.Summary.Fst;
    return result;
}

void ReplicateExperiment::Run(const std::function<void(const ReplicateResult&)>& sink,
                              const std::atomic<bool>* stop) const {
    if (threads_ > 1) {
        RunOnWorkers(sink, stop);
    } else {
        RunHere(sink, stop);
    }
}

void ReplicateExperiment::RunHere(const std::function<void(const ReplicateResult&)>& sink,
                                  const std::atomic<bool>* stop) const {
    for (std::uint32_t r = 1; r <= count_ && !(stop && *stop); ++r) sink(RunOne(r));
}

void ReplicateExperiment::RunOnWorkers(const std::function<void(const ReplicateResult&)>& sink,
                                       const std::atomic<bool>* stop) const {
    const auto window = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        count_, std::uint64_t{kWaitingPerThread} * threads_));
    OrderedResults results(count_, window, stop);
    auto work = [&] {
        try {
            for (std::uint32_t r = results.Claim(); r != 0; r = results.Claim()) results.Put(RunOne(r));
        } catch (...) {
            results.Fail(std::current_exception());
        }
    };
    // The calling thread hands each result to sink the moment it is next in
    // order, so it runs none itself while a worker runs.
    std::vector<std::thread> workers;
    workers.reserve(threads_);
    try {
        while (workers.size() < threads_) workers.push_back(startThread_(work));
    } catch (const std::system_error&) {
        // Out of threads (memory, a process limit): the threads started
        // share the work, and the results are the same for any number.
    }
    if (workers.empty()) {
        RunHere(sink, stop);
        return;
    }
    const auto joinAll = [&] {
        for (std::thread& worker : workers) worker.join();
    };
    try {
        for (ReplicateResult result; results.Take(result);) sink(result);
    } catch (...) {
        results.End();
        joinAll();
        throw;
    }
    joinAll();
    if (results.Failure()) std::rethrow_exception(results.Failure());
}

}  // namespace kirvo
