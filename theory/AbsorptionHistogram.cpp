#include "AbsorptionHistogram.h"

#include <algorithm>

#include "WrightFisherChain.h"

namespace kirvo {
namespace {

// Below this probability of still segregating, every later generation's
// share of fixation or loss vanishes beside the sums in double: half a unit
// in the last place of 1.
constexpr double kSegregatingLeft = 0x1p-53;

// The probability that a deme of the chain still segregates.
double Segregating(const WrightFisherChain& chain, int copies) {
    double sum = 0.0;
    for (int k = 1; k < copies; ++k) sum += chain.Probability(k);
    return sum;
}

// a / b rounded up; a >= 0, b >= 1.
int CeilDivide(int a, int b) { return (a + b - 1) / b; }

}  // namespace

AbsorptionHistogram::AbsorptionHistogram(const RunParameters& parameters) : parameters_(parameters) {
    const int shown = std::clamp(kShownGenerationsPerCopy * 2 * parameters.DemeSize, 1,
                                 std::max<int>(parameters.Generations, 1));
    binWidth_ = CeilDivide(shown, kMaxBins);
    // No bin starts past the shown generations: 60 are 30 bins of 2, not 50.
    bins_ = CeilDivide(shown, binWidth_);
    fixed_.assign(static_cast<std::size_t>(bins_), 0);
    lost_.assign(static_cast<std::size_t>(bins_), 0);
}

std::size_t AbsorptionHistogram::BinOf(int generation) const {
    return static_cast<std::size_t>(std::min((generation - 1) / binWidth_, bins_ - 1));
}

void AbsorptionHistogram::Add(const ReplicateResult& result) {
    ++replicates_;
    const auto bin = [&](std::int16_t generation) { return BinOf(generation); };
    for (int i = 0; i < result.FixedA; ++i) ++fixed_[bin(result.FixedAt[static_cast<std::size_t>(i)])];
    for (int i = 0; i < result.Lost; ++i) ++lost_[bin(result.LostAt[static_cast<std::size_t>(i)])];
}

int AbsorptionHistogram::Bins() const { return bins_; }
int AbsorptionHistogram::BinWidth() const { return binWidth_; }
int AbsorptionHistogram::BinStart(int b) const { return 1 + b * binWidth_; }
bool AbsorptionHistogram::LastBinOpen() const { return bins_ * binWidth_ < parameters_.Generations; }
std::uint64_t AbsorptionHistogram::Replicates() const { return replicates_; }
const std::vector<std::uint64_t>& AbsorptionHistogram::FixedCounts() const { return fixed_; }
const std::vector<std::uint64_t>& AbsorptionHistogram::LostCounts() const { return lost_; }

double AbsorptionHistogram::ChainWork(const RunParameters& parameters) {
    const double copies = 2.0 * parameters.DemeSize;
    // (1 - 1/2N)^(38 x 2N) < e^-38, times at most 1.5 (at q0 = 0.5): below kSegregatingLeft.
    const double generations = std::min<double>(parameters.Generations, kGenerationsPerCopy * copies);
    return (copies + 1.0) * (copies + 1.0) * generations;
}

bool AbsorptionHistogram::HasExpected() const {
    const double q0 = parameters_.InitialQ;
    return q0 > 0.0 && q0 < 1.0 && 2 * parameters_.DemeSize <= WrightFisherChain::kMaxCopies &&
           ChainWork(parameters_) <= kMaxChainWork;
}

std::vector<double> AbsorptionHistogram::ExpectedFixed() { return Expected(chainFixed_); }
std::vector<double> AbsorptionHistogram::ExpectedLost() { return Expected(chainLost_); }

std::vector<double> AbsorptionHistogram::Expected(const std::vector<double>& perDeme) {
    if (!HasExpected()) return {};
    WorkOutChain();
    std::vector<double> expected(perDeme.size());
    const double demes = static_cast<double>(replicates_) * parameters_.DemeCount;
    for (std::size_t b = 0; b < expected.size(); ++b) expected[b] = demes * perDeme[b];
    return expected;
}

void AbsorptionHistogram::WorkOutChain() {
    if (chainDone_) return;
    const int copies = 2 * parameters_.DemeSize;
    chainFixed_.assign(static_cast<std::size_t>(bins_), 0.0);
    chainLost_.assign(static_cast<std::size_t>(bins_), 0.0);
    WrightFisherChain chain(copies, parameters_.InitialQ);
    double fixed = 0.0, lost = 0.0;  // P(fixed for A, lost) by the generation before
    for (int t = 1; t <= parameters_.Generations; ++t) {
        chain.AdvanceTo(t);
        const std::size_t b = BinOf(t);
        chainFixed_[b] += chain.Probability(copies) - fixed;
        chainLost_[b] += chain.Probability(0) - lost;
        fixed = chain.Probability(copies);
        lost = chain.Probability(0);
        if (Segregating(chain, copies) < kSegregatingLeft) break;
    }
    chainDone_ = true;
}

}  // namespace kirvo
