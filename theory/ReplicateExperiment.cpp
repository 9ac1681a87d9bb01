#include "ReplicateExperiment.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "PlotState.h"
#include "RunSimulation.h"
#include "Simulation.h"

namespace kirvo {
namespace {

// Replicates handed out per round: enough to keep every thread busy, few
// enough that results wait in memory only briefly.
constexpr std::uint32_t kRoundPerThread = 256;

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
        const std::uint64_t t = static_cast<std::uint64_t>(simulation_.State.Generation);
        if (simulation_.State.Q[i] == 1.0) {
            ++result_.FixedA;
            result_.FixationSum += t;
            result_.FixationSum2 += t * t;
        } else {
            ++result_.Lost;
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
    // Wide, so that no thread count makes a round wrap around to nothing.
    const std::uint64_t round = std::uint64_t{kRoundPerThread} * threads_;
    std::vector<ReplicateResult> results;
    for (std::uint32_t done = 0; done < count_ && !(stop && *stop);
         done += static_cast<std::uint32_t>(results.size())) {
        results.assign(static_cast<std::size_t>(std::min<std::uint64_t>(round, count_ - done)), ReplicateResult{});
        RunRound(done + 1, results);
        // Results leave in replicate order, so the output is the same for any thread count.
        for (const ReplicateResult& result : results) sink(result);
    }
}

void ReplicateExperiment::RunRound(std::uint32_t first, std::vector<ReplicateResult>& results) const {
    const std::size_t size = results.size();
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            for (std::size_t k = next++; k < size; k = next++) {
                results[k] = RunOne(first + static_cast<std::uint32_t>(k));
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
            next = size;
        }
    };
    // The calling thread works too: one thread fewer to start.
    const std::size_t wanted = std::min<std::size_t>(threads_, size) - 1;
    std::vector<std::thread> workers;
    workers.reserve(wanted);
    try {
        while (workers.size() < wanted) workers.push_back(startThread_(work));
    } catch (const std::system_error&) {
        // Out of threads (memory, a process limit): the threads started
        // share the round, and the results are the same for any number.
    }
    work();
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kirvo
