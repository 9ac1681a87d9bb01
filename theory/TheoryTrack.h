// A run set against drift theory as it goes: for every generation the
// demes' Fst and mean heterozygosity beside the values theory expects, and
// the last generation's classes and fixed demes beside the exact
// Wright-Fisher chain's. The "Compare with Theory" window shows it; kirvo
// --theory prints the same numbers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Records.h"
#include "WrightFisherChain.h"

namespace kirvo {

// The demes' mean heterozygosity: the mean over demes 1..demeCount (>= 1)
// of 2Q(1 - Q), summed in deme order in double (kirvo --theory's
// "heterozygosity" column, the same bits).
double MeanHeterozygosity(const PopulationState& state, int demeCount);

// What the theory can be set against for a run's parameters.
enum class TheoryComparison {
    Chain,     // q0 in (0, 1) and 2N <= WrightFisherChain::kMaxCopies: formulas and the exact chain
    Formulas,  // q0 in (0, 1), 2N above the chain's limit or its work past AbsorptionHistogram::kMaxChainWork: the formulas only
    Nothing,   // q0 is 0 or 1 or outside 0..1: no deme can drift, nothing to compare
};

// One generation of the run beside theory.
struct TheoryPoint {
    std::int16_t Generation = 0;          // 1..Generations
    double Fst = 0.0;                     // the run's Fst (the summary line's)
    double Heterozygosity = 0.0;          // MeanHeterozygosity of the generation
    double ExpectedFst = 0.0;             // ExpectedFst(2N, generation)
    double ExpectedHeterozygosity = 0.0;  // ExpectedHeterozygosity(q0, 2N, generation)
};

// Everything the theory window shows of the run at its last recorded generation.
struct TheoryFigures {
    RunParameters Parameters;                     // the run's parameters
    TheoryComparison Comparison = TheoryComparison::Nothing;
    std::vector<TheoryPoint> Points;              // every recorded generation, ascending; empty before the first
    FrequencyClasses Classes;                     // the chart's classes of the last generation
    std::array<double, kClassCount> ExpectedClasses{};  // DemeCount x the chain's class probabilities; 0 without the chain
    int FixedA = 0;                               // demes at Q = 1 after a generation step, 0..DemeCount
    int Lost = 0;                                 // demes at Q = 0 after a generation step
    double ExpectedFixedA = 0.0;                  // DemeCount x the chain's P(fixed by this generation); 0 without it
    double ExpectedLost = 0.0;                    // DemeCount x the chain's P(lost by this generation)
};

class TheoryTrack {
public:
    // For a run of parameters (as CheckRunParameters leaves them).
    explicit TheoryTrack(const RunParameters& parameters);
    ~TheoryTrack();
    TheoryTrack(TheoryTrack&&) noexcept;
    TheoryTrack& operator=(TheoryTrack&&) noexcept;

    // After every generation's summary, generations ascending: the run's
    // state, its summary and its classes as the views were given them.
    void Record(const PopulationState& state, const PopulationSummary& summary, const FrequencyClasses& classes);

    // The run beside theory at its last recorded generation. Carries the
    // chain on to that generation first (for 2N near 2000 about 3 ms a
    // generation on a desktop processor, so a window asks for it at the end
    // of a run or a few times a second, not every generation).
    TheoryFigures Figures();

    TheoryComparison Comparison() const;
    const RunParameters& Parameters() const { return parameters_; }

private:
    RunParameters parameters_;
    std::vector<TheoryPoint> points_;
    FrequencyClasses classes_;
    int fixedA_ = 0;
    int lost_ = 0;
    std::unique_ptr<WrightFisherChain> chain_;  // made at the first Figures() with a chain; none without
};

}  // namespace kirvo
