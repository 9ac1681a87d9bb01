#include "ClassPool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "AbsorptionHistogram.h"
#include "DriftFormulas.h"
#include "PlotState.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "TheoryTrack.h"
#include "WrightFisherChain.h"

namespace kirvo {
namespace {

// Watches a replay and draws nothing; the run's last state is read after it.
class QuietViews : public RunViews {
public:
    explicit QuietViews(const Simulation& simulation) : simulation_(simulation) {}
    // The same check as the plot's: a generation limit of 0 fails here.
    void BeginPlot() override { PlotX(0, simulation_.Parameters.Generations); }
    void AdvancePlotX() override {}
    void DrawSegment(int) override {}
    void ShowClasses(const FrequencyClasses&) override {}
    void ShowSummary(std::int16_t, std::uint8_t, const PopulationSummary&) override {}

private:
    const Simulation& simulation_;
};

// Runs handed out to worker threads in order, and their results handed back
// to the calling thread in that order as soon as each and every one before
// it are done (a class's runs are few: every result is kept until taken).
class InOrder {
public:
    // Runs first..last on `workers` threads; stop, when given: once it reads
    // true no further run is handed out.
    InOrder(std::uint32_t first, std::uint32_t last, unsigned workers, const std::atomic<bool>* stop)
        : first_(first), next_(first), last_(last), stop_(stop), slots_(last - first + 1),
          done_(last - first + 1, 0), running_(workers) {}

    // For a worker: the next run to replay, 0 when none is to start.
    std::uint32_t Claim() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (Closed()) return 0;
        return next_++;
    }

    // For a worker: the result of a run it claimed.
    void Put(const ClassRun& run) {
        Change([&] {
            slots_[run.Replay - first_] = run;
            done_[run.Replay - first_] = 1;
        });
    }

    // For a worker whose run failed: ends the replay; the first error is kept.
    void Fail(std::exception_ptr error) {
        Change([&] {
            if (!failure_) failure_ = std::move(error);
            ended_ = true;
        });
    }

    // For a worker that claims no more.
    void Leave() { Change([&] { --running_; }); }

    // For the reader: waits for the next run in order; false once none will come.
    bool Take(ClassRun& run) {
        std::unique_lock<std::mutex> hold(lock_);
        const auto handed = [&] { return next_ - first_; };
        changed_.wait(hold, [&] {
            return ended_ || (taken_ < handed() && done_[taken_]) || (taken_ == handed() && (Closed() || running_ == 0));
        });
        if (ended_ || taken_ == handed()) return false;
        run = slots_[taken_++];
        return true;
    }

    // For the reader that gives up: no further run is handed out.
    void End() { Change([&] { ended_ = true; }); }

    std::exception_ptr Failure() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return failure_;
    }

private:
    // Whether no further run is to be handed out; under lock_.
    bool Closed() const { return ended_ || next_ > last_ || (stop_ && *stop_); }

    template <typename F>
    void Change(F change) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            change();
        }
        changed_.notify_all();
    }

    std::uint32_t first_;                 // the first run of this replay
    std::uint32_t next_;                  // the next run to hand out
    std::uint32_t last_;                  // the last run to replay
    const std::atomic<bool>* stop_;       // the caller's stop flag, or none
    mutable std::mutex lock_;             // guards everything here
    std::condition_variable changed_;     // a result, a worker leaving, a failure or the end
    std::vector<ClassRun> slots_;         // run first_ + i at i
    std::vector<std::uint8_t> done_;      // 1 where slots_ holds a result
    unsigned running_;                    // workers that may still claim
    std::uint32_t taken_ = 0;             // runs taken by the reader
    bool ended_ = false;                  // a failure or End
    std::exception_ptr failure_;          // the first worker's error
};

}  // namespace

Estimate PoolGroup::FixedForA() const { return ShareEstimate(FixedA, Demes()); }

Estimate PoolGroup::LostShare() const { return ShareEstimate(Lost, Demes()); }

double PoolGroup::MeanAverageQ() const { return Runs == 0 ? 0.0 : AverageQSum / Runs; }

double PoolGroup::MeanHeterozygosity() const { return Runs == 0 ? 0.0 : HeterozygositySum / Runs; }

double PoolGroup::ExpectedHeterozygosity() const {
    return kirvo::ExpectedHeterozygosity(Parameters.InitialQ, 2 * Parameters.DemeSize, Parameters.Generations);
}

namespace {

// The chain's expectation for one deme of parameters, none where the theory
// window would not carry it.
std::optional<DemeExpectation> ChainExpectation(const RunParameters& parameters) {
    if (TheoryTrack(parameters).Comparison() != TheoryComparison::Chain) return std::nullopt;
    const int copies = 2 * parameters.DemeSize;
    WrightFisherChain chain(copies, parameters.InitialQ);
    // Past 38 x 2N generations every deme is fixed or lost to double precision.
    chain.AdvanceTo(std::min<int>(parameters.Generations, AbsorptionHistogram::kGenerationsPerCopy * copies));
    return DemeExpectation{chain.Probability(copies), chain.Probability(0), chain.ClassProbabilities()};
}

}  // namespace

void ClassPool::ExpectTheory() {
    if (expected_) return;
    for (PoolGroup& group : groups_) group.Expected = ChainExpectation(group.Parameters);
    expected_ = true;
}

ClassPool::ClassPool(const std::string& text, const std::string& separator)
    : separator_(separator), links_(ReadClassLinks(text, separator)) {
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const ClassLink& link = links_[i];
        if (link.Status == LinkStatus::Bad) continue;
        if (static_cast<std::size_t>(link.Group) == groups_.size()) {
            PoolGroup group;
            group.Parameters = link.Parameters;
            groups_.push_back(group);
        }
        if (link.Status == LinkStatus::Run) replays_.push_back(i);
    }
}

const ClassLink& ClassPool::ReplayLink(std::uint32_t k) const {
    if (k < 1 || k > ReplayCount()) throw std::out_of_range("No run " + std::to_string(k) + " to replay");
    return links_[replays_[k - 1]];
}

ClassRun ClassPool::RunOne(std::uint32_t k) const {
    const ClassLink& link = ReplayLink(k);
    Simulation simulation;
    simulation.DecimalSeparator = separator_;
    simulation.FixedSeed = link.Seed;
    QuietViews views(simulation);
    RunSimulation(simulation, link.Texts, views);
    ClassRun run;
    run.Replay = k;
    run.Generation = simulation.State.Generation;
    run.FixedDemes = simulation.State.FixedDemes;
    run.AverageQ = simulation.Summary.AverageQ;
    run.Fst = simulation.Summary.Fst;
    const int demes = simulation.Parameters.DemeCount;
    run.Heterozygosity = kirvo::MeanHeterozygosity(simulation.State, demes);
    for (int d = 1; d <= demes; ++d) {
        const double q = simulation.State.Q[static_cast<std::size_t>(d)];
        if (q == 1.0) ++run.FixedA;
        if (q == 0.0) ++run.Lost;
    }
    for (std::size_t c = 0; c < run.Classes.size(); ++c) {
        run.Classes[c] = static_cast<std::uint8_t>(simulation.Classes.Count[c]);
    }
    return run;
}

bool ClassPool::Add(const ClassRun& run) {
    if (run.Replay != Done() + 1 || run.Replay > ReplayCount()) return false;
    PoolGroup& group = groups_[static_cast<std::size_t>(ReplayLink(run.Replay).Group)];
    ++group.Runs;
    for (std::size_t c = 0; c < group.Classes.size(); ++c) group.Classes[c] += run.Classes[c];
    group.FixedDemes += run.FixedDemes;
    group.FixedA += run.FixedA;
    group.Lost += run.Lost;
    group.AverageQSum += run.AverageQ;
    group.HeterozygositySum += run.Heterozygosity;
    group.LastGeneration = std::max(group.LastGeneration, run.Generation);
    runs_.push_back(run);
    return true;
}

void ClassPool::Run(unsigned threads, const std::function<void(const ClassRun&)>& progress,
                    const std::atomic<bool>* stop) {
    const auto addAndTell = [&](const ClassRun& run) {
        Add(run);
        if (progress) progress(run);
    };
    ExpectTheory();
    const std::uint32_t first = Done() + 1;
    const std::uint32_t count = ReplayCount() - Done();
    const unsigned workers = std::clamp<unsigned>(threads, 1, std::max<std::uint32_t>(count, 1));
    if (count == 0) return;
    if (workers == 1) {
        for (std::uint32_t k = first; k <= ReplayCount() && !(stop && *stop); ++k) addAndTell(RunOne(k));
        return;
    }
    InOrder order(first, ReplayCount(), workers, stop);
    const auto work = [&] {
        try {
            for (std::uint32_t k = order.Claim(); k != 0; k = order.Claim()) order.Put(RunOne(k));
        } catch (...) {
            order.Fail(std::current_exception());
        }
        order.Leave();
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < workers; ++t) pool.emplace_back(work);
    try {
        for (ClassRun run; order.Take(run);) addAndTell(run);
    } catch (...) {
        order.End();
        for (std::thread& worker : pool) worker.join();
        throw;
    }
    for (std::thread& worker : pool) worker.join();
    if (order.Failure()) std::rethrow_exception(order.Failure());
}

const ClassRun* ClassPool::RunOfLine(int line) const {
    for (const ClassRun& run : runs_) {
        if (ReplayLink(run.Replay).Line == line) return &run;
    }
    return nullptr;
}

bool ClassPool::AnyBad() const {
    return std::any_of(links_.begin(), links_.end(), [](const ClassLink& l) { return l.Status == LinkStatus::Bad; });
}

}  // namespace kirvo
