/*
 * Collects one point per generation as a run goes and, on request, sets the run beside drift
 * theory. Record appends the formula-based figures and overwrites the latest classes and the fixed
 * and lost counts, so only the points keep a history. Figures copies all this out and, where
 * Comparison allows, adds expected counts from the exact chain, which is created on first use and
 * kept between calls. The chain only moves forward, so generations must be recorded in ascending
 * order.
 */
#include "TheoryTrack.h"

#include "AbsorptionHistogram.h"
#include "DriftFormulas.h"

namespace kirvo {
namespace {

// Whether every deme starts at an end: such demes never drift, and the model
// counts none of them as fixed or lost.
bool StartsAtAnEnd(const RunParameters& parameters) {
    return parameters.InitialQ == 0.0 || parameters.InitialQ == 1.0;
}

}  // namespace

double MeanHeterozygosity(const PopulationState& state, int demeCount) {
    double sum = 0.0;
    for (int i = 1; i <= demeCount; ++i) {
        const double q = state.Q[static_cast<std::size_t>(i)];
        // A deme at 0 or 1 adds nothing: two demes at 0.5 and 1 give 0.5 + 0, a mean of 0.25.
        sum += 2.0 * q * (1.0 - q);
    }
    return sum / demeCount;
}

TheoryTrack::TheoryTrack(const RunParameters& parameters) : parameters_(parameters) {}
TheoryTrack::~TheoryTrack() = default;
TheoryTrack::TheoryTrack(TheoryTrack&&) noexcept = default;
TheoryTrack& TheoryTrack::operator=(TheoryTrack&&) noexcept = default;

TheoryComparison TheoryTrack::Comparison() const {
    const double q0 = parameters_.InitialQ;
    // The negated form also catches a NaN q0, for which both comparisons are false.
    if (!(q0 > 0.0 && q0 < 1.0)) return TheoryComparison::Nothing;
    if (2 * parameters_.DemeSize > WrightFisherChain::kMaxCopies) return TheoryComparison::Formulas;
    // The window carries the chain while the run goes: past the histogram's
    // budget it would hold the run up for seconds.
    if (AbsorptionHistogram::ChainWork(parameters_) > AbsorptionHistogram::kMaxChainWork) {
        return TheoryComparison::Formulas;
    }
    return TheoryComparison::Chain;
}

void TheoryTrack::Record(const PopulationState& state, const PopulationSummary& summary,
                         const FrequencyClasses& classes) {
    const int copies = 2 * parameters_.DemeSize;
    TheoryPoint point;
    point.Generation = state.Generation;
    point.Fst = summary.Fst;
    point.Heterozygosity = MeanHeterozygosity(state, parameters_.DemeCount);
    point.ExpectedFst = ExpectedFst(copies, state.Generation);
    point.ExpectedHeterozygosity = ExpectedHeterozygosity(parameters_.InitialQ, copies, state.Generation);
    points_.push_back(point);
    classes_ = classes;
    // The counts are taken afresh from the state each time, not added to those of the generation
    // before.
    fixedA_ = 0;
    lost_ = 0;
    if (StartsAtAnEnd(parameters_)) return;
    for (int i = 1; i <= parameters_.DemeCount; ++i) {
        const auto d = static_cast<std::size_t>(i);
        if (state.Segregating[d] != 0) continue;
        // Any settled deme whose Q is not exactly 1 counts as lost.
        ++(state.Q[d] == 1.0 ? fixedA_ : lost_);
    }
}

TheoryFigures TheoryTrack::Figures() {
    TheoryFigures figures;
    figures.Parameters = parameters_;
    figures.Comparison = Comparison();
    figures.Points = points_;
    figures.Classes = classes_;
    figures.FixedA = fixedA_;
    figures.Lost = lost_;
    // Without the chain the expected classes and counts stay at their zero defaults.
    if (figures.Comparison != TheoryComparison::Chain) return figures;
    const int copies = 2 * parameters_.DemeSize;
    if (!chain_) chain_ = std::make_unique<WrightFisherChain>(copies, parameters_.InitialQ);
    // Only the generations since the last call are stepped through; with no point recorded the
    // chain stays at 0.
    chain_->AdvanceTo(points_.empty() ? 0 : points_.back().Generation);
    const double demes = parameters_.DemeCount;
    const std::array<double, kClassCount> shares = chain_->ClassProbabilities();
    // Probabilities become expected numbers of demes: a share of 0.25 among 20 demes gives 5.
    for (std::size_t j = 0; j < shares.size(); ++j) figures.ExpectedClasses[j] = demes * shares[j];
    figures.ExpectedFixedA = demes * chain_->Probability(copies);
    figures.ExpectedLost = demes * chain_->Probability(0);
    return figures;
}

}  // namespace kirvo
