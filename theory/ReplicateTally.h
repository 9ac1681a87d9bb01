// The summary of a replicate experiment, set against drift theory: how many
// demes were fixed for A and lost, and when, with 95 % confidence intervals.
#pragma once

#include <cstdint>

#include <optional>

#include "ReplicateExperiment.h"
#include "WrightFisherChain.h"

namespace kirvo {

// An estimate with its 95 % confidence interval.
struct Estimate {
    double Value = 0.0;   // the estimate (a fraction, or a mean in generations)
    double Low = 0.0;     // lower end of its 95 % confidence interval
    double High = 0.0;    // upper end
    double Sd = 0.0;      // standard deviation of the sample (means of 2 or more demes only)
    std::uint64_t Count = 0;  // demes it rests on
    bool Interval = false;    // whether Low..High is an interval (none for a mean of under 2 demes)

    // Whether there is an interval and value lies inside [Low, High].
    bool Holds(double value) const { return Interval && Low <= value && value <= High; }
};

// The share successes/trials with Wilson's score interval; no interval for 0 trials.
Estimate ShareEstimate(std::uint64_t successes, std::uint64_t trials);

// The mean of count values from their sum and sum of squares, with the
// sample's standard deviation and Student's t interval (count - 1 degrees of
// freedom); no interval for fewer than 2 values.
Estimate MeanEstimate(std::uint64_t count, std::uint64_t sum, std::uint64_t sum2);

// The 97.5 % quantile of Student's t with degrees >= 1 degrees of freedom,
// the factor of a two-sided 95 % interval (12.7062 at 1, toward 1.95996);
// within 1e-13 of the exact value.
double StudentQuantile975(std::uint64_t degrees);

class ReplicateTally {
public:
    explicit ReplicateTally(const RunParameters& parameters);

    // Adds one replicate's result.
    void Add(const ReplicateResult& result);

    std::uint64_t Replicates() const { return replicates_; }
    // Demes in all replicates: replicates x DemeCount.
    std::uint64_t Demes() const { return replicates_ * parameters_.DemeCount; }
    // Demes that were still segregating when their run ended.
    std::uint64_t StillSegregating() const;

    // Share of all demes fixed for A, lost (Wilson score intervals).
    Estimate FixedForA() const;
    Estimate Lost() const;
    // Mean generation of fixation of the demes fixed for A, of loss of the lost ones.
    Estimate FixationTime() const;
    Estimate LossTime() const;

    // Theory for a deme starting at q0 in (0, 1): P(fixation) = q0, and Kimura
    // and Ohta's conditional mean times; false when q0 is outside (0, 1).
    bool HasTheory() const;
    double TheoryFixedForA() const;
    double TheoryFixationTime() const;
    double TheoryLossTime() const;

    // Whether the exact chain's mean times are known (2N up to
    // WrightFisherChain::kMaxTimedCopies, q0 in (0, 1)).
    bool HasExactTimes() const { return exact_.has_value(); }
    // The exact chain's mean generation of fixation (loss) among the demes
    // fixed (lost) by the generation limit: what the experiment estimates.
    double ExactFixationTime() const { return exact_ ? exact_->Fixation : 0.0; }
    double ExactLossTime() const { return exact_ ? exact_->Loss : 0.0; }
    // The exact chain's share of demes fixed for A (lost) by the generation limit.
    double ExactFixedForA() const { return exact_ ? exact_->FixedBy : 0.0; }
    double ExactLost() const { return exact_ ? exact_->LostBy : 0.0; }

private:
    RunParameters parameters_;
    std::optional<WrightFisherChain::MeanTimes> exact_;  // the exact chain's times, when affordable
    std::uint64_t replicates_ = 0;
    std::uint64_t fixedA_ = 0, lost_ = 0;               // demes fixed for A, lost
    std::uint64_t fixationSum_ = 0, fixationSum2_ = 0;  // their generations, and squares
    std::uint64_t lossSum_ = 0, lossSum2_ = 0;
};

}  // namespace kirvo
