// A class experiment: every run link of a class replayed here, exactly as the
// student's window ran it, and the runs pooled per parameter set: the
// chart's classes and the fixed demes summed, fixed for A and lost as shares
// of all demes, and the mean heterozygosity against drift theory.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ClassLinks.h"
#include "Records.h"
#include "ReplicateTally.h"

namespace kirvo {

// How one replayed run ended.
struct ClassRun {
    std::uint32_t Replay = 0;     // its place among the runs to replay, 1..ReplayCount()
    std::int16_t Generation = 0;  // the generation the run ended at (the summary line's)
    std::uint8_t FixedDemes = 0;  // the summary line's fixed demes
    std::uint8_t FixedA = 0;      // demes at Q = 1 at the end
    std::uint8_t Lost = 0;        // demes at Q = 0 at the end
    double AverageQ = 0.0;        // the summary line's average Q
    double Fst = 0.0;             // the summary line's Fst
    double Heterozygosity = 0.0;  // MeanHeterozygosity of the last generation
    std::array<std::uint8_t, kClassCount> Classes{};  // the chart's classes of the last generation
};

// What the exact Wright-Fisher chain expects of one deme of a parameter set
// at its generation limit (a run that ends sooner has every deme fixed or
// lost, which the limit finds unchanged).
struct DemeExpectation {
    double FixedA = 0.0;  // probability that a generation step fixed it for A by the limit
    double Lost = 0.0;    // probability that one lost it by the limit
    std::array<double, kClassCount> Classes{};  // probability of each class of Q at the limit
};

// The runs of one parameter set, pooled.
struct PoolGroup {
    RunParameters Parameters;                      // the set's numbers
    std::uint32_t Runs = 0;                        // runs pooled
    std::array<std::uint64_t, kClassCount> Classes{};  // the runs' classes summed
    std::uint64_t FixedDemes = 0;                  // fixed demes summed
    std::uint64_t FixedA = 0;                      // demes at Q = 1 at their run's end
    std::uint64_t Lost = 0;                        // demes at Q = 0 at their run's end
    double AverageQSum = 0.0;                      // the runs' average Q summed in replay order
    double HeterozygositySum = 0.0;                // the runs' MeanHeterozygosity summed in replay order
    std::int16_t LastGeneration = 0;               // the latest generation any run ended at
    std::optional<DemeExpectation> Expected;       // the chain's, once ExpectTheory ran, where the chain can be carried

    // Demes in all runs: Runs x DemeCount.
    std::uint64_t Demes() const { return std::uint64_t{Runs} * Parameters.DemeCount; }
    // Shares of all demes fixed for A and lost, with Wilson score intervals.
    Estimate FixedForA() const;
    Estimate LostShare() const;
    // The runs' mean average Q and mean heterozygosity; 0 with no run.
    double MeanAverageQ() const;
    double MeanHeterozygosity() const;
    // What theory expects of the mean heterozygosity at the generation limit,
    // ExpectedHeterozygosity(q0, 2N, Generations).
    double ExpectedHeterozygosity() const;
};

class ClassPool {
public:
    // The links of text (ReadClassLinks), none replayed yet; separator: the
    // reading window's decimal separator.
    ClassPool(const std::string& text, const std::string& separator);

    // Every link line, in text order.
    const std::vector<ClassLink>& Links() const { return links_; }
    // The parameter sets, in order of first appearance, with the runs added.
    const std::vector<PoolGroup>& Groups() const { return groups_; }

    // Runs to replay (links of status Run), and the link of run k (1..ReplayCount()).
    std::uint32_t ReplayCount() const { return static_cast<std::uint32_t>(replays_.size()); }
    const ClassLink& ReplayLink(std::uint32_t k) const;

    // Replays run k (1..ReplayCount()) on its own Simulation, adding nothing.
    ClassRun RunOne(std::uint32_t k) const;

    // Works out each group's Expected, once: the chain where Compare with
    // Theory carries it (q0 in (0, 1), 2N and its work within the theory's
    // limits), which may take a few seconds; Run does it first.
    void ExpectTheory();

    // Adds run when it is the next (Done() + 1); false else.
    bool Add(const ClassRun& run);

    // Replays and adds every run not yet added on up to threads threads (the
    // calling thread alone for 1), calling progress after each add on the
    // calling thread, in replay order; the result is the same for any number.
    // stop, when given: once it reads true no further run starts, the runs
    // before the first one not run are still added, and Run returns normally.
    void Run(unsigned threads, const std::function<void(const ClassRun&)>& progress = {},
             const std::atomic<bool>* stop = nullptr);

    std::uint32_t Done() const { return static_cast<std::uint32_t>(runs_.size()); }  // runs added, in order
    const std::vector<ClassRun>& Runs() const { return runs_; }  // the runs added: run k at k - 1
    // The run added for link line `line`, none when it was not (yet) replayed.
    const ClassRun* RunOfLine(int line) const;
    // Whether any line named no run.
    bool AnyBad() const;
    const std::string& Separator() const { return separator_; }

private:
    std::string separator_;           // the reading window's decimal separator
    std::vector<ClassLink> links_;    // every link line
    std::vector<std::size_t> replays_;  // index into links_ of each run to replay
    std::vector<PoolGroup> groups_;   // one per parameter set
    std::vector<ClassRun> runs_;      // the runs added, in replay order
    bool expected_ = false;           // whether ExpectTheory ran
};

}  // namespace kirvo
