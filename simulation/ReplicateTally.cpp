#include "ReplicateTally.h"

#include <cmath>

#include "DriftFormulas.h"

namespace kirvo {
namespace {

// The normal quantile of a two-sided 95 % interval.
constexpr double kZ95 = 1.959963984540054;

// Wilson's score interval of successes out of trials.
Estimate ShareOf(std::uint64_t successes, std::uint64_t trials) {
    Estimate e;
    e.Count = trials;
    if (trials == 0) return e;
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = kZ95 * kZ95;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    e.Value = p;
    e.Low = centre - half;
    e.High = centre + half;
    return e;
}

// Mean, standard deviation and normal 95 % interval from a sum and a sum of squares.
Estimate MeanOf(std::uint64_t count, std::uint64_t sum, std::uint64_t sum2) {
    Estimate e;
    e.Count = count;
    if (count == 0) return e;
    const long double n = static_cast<long double>(count);
    const long double mean = static_cast<long double>(sum) / n;
    const long double squares = static_cast<long double>(sum2) - mean * static_cast<long double>(sum);
    const long double variance = count > 1 ? squares / (n - 1) : 0.0L;
    e.Value = static_cast<double>(mean);
    e.Sd = static_cast<double>(std::sqrt(std::max(variance, 0.0L)));
    const double half = kZ95 * e.Sd / std::sqrt(static_cast<double>(count));
    e.Low = e.Value - half;
    e.High = e.Value + half;
    return e;
}

}  // namespace

ReplicateTally::ReplicateTally(const RunParameters& parameters) : parameters_(parameters) {
    const int copies = 2 * parameters.DemeSize;
    if (HasTheory() && copies <= WrightFisherChain::kMaxTimedCopies) {
        exact_ = WrightFisherChain::MeanAbsorptionTimes(copies, parameters.InitialQ, parameters.Generations);
    }
}

void ReplicateTally::Add(const ReplicateResult& r) {
    ++replicates_;
    fixedA_ += r.FixedA;
    lost_ += r.Lost;
    fixationSum_ += r.FixationSum;
    fixationSum2_ += r.FixationSum2;
    lossSum_ += r.LossSum;
    lossSum2_ += r.LossSum2;
}

std::uint64_t ReplicateTally::StillSegregating() const {
    if (!HasTheory()) return 0;
    return Demes() - fixedA_ - lost_;
}

Estimate ReplicateTally::FixedForA() const { return ShareOf(fixedA_, Demes()); }
Estimate ReplicateTally::Lost() const { return ShareOf(lost_, Demes()); }
Estimate ReplicateTally::FixationTime() const { return MeanOf(fixedA_, fixationSum_, fixationSum2_); }
Estimate ReplicateTally::LossTime() const { return MeanOf(lost_, lossSum_, lossSum2_); }

bool ReplicateTally::HasTheory() const { return parameters_.InitialQ > 0.0 && parameters_.InitialQ < 1.0; }
double ReplicateTally::TheoryFixedForA() const { return parameters_.InitialQ; }
double ReplicateTally::TheoryFixationTime() const {
    return MeanFixationTime(parameters_.DemeSize, parameters_.InitialQ);
}
double ReplicateTally::TheoryLossTime() const { return MeanLossTime(parameters_.DemeSize, parameters_.InitialQ); }

}  // namespace kirvo
