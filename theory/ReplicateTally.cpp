#include "ReplicateTally.h"

#include <algorithm>
#include <cmath>

#include "DriftFormulas.h"
#include "Extended.h"

namespace kirvo {
namespace {

// The normal quantile of a two-sided 95 % interval.
constexpr double kZ95 = 1.959963984540054;

// From this many degrees of freedom on, the Cornish-Fisher series below is
// closer to the t quantile (within 3e-14) than the inverted distribution
// function, whose continued fraction converges ever more slowly.
constexpr std::uint64_t kSeriesDegrees = 500;

// The continued fraction of the regularized incomplete beta I_x(a, b)
// (modified Lentz); it converges fast for x < (a + 1) / (a + b + 2).
double BetaFraction(double a, double b, double x) {
    constexpr double kTiny = 1e-300;
    const auto guarded = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
    double c = 1.0;
    double d = 1.0 / guarded(1.0 - (a + b) * x / (a + 1.0));
    double fraction = d;
    for (int m = 1; m <= 10000; ++m) {
        const double m2 = 2.0 * m;
        const double even = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 / guarded(1.0 + even * d);
        c = guarded(1.0 + even / c);
        fraction *= d * c;
        const double odd = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 / guarded(1.0 + odd * d);
        c = guarded(1.0 + odd / c);
        const double step = d * c;
        fraction *= step;
        if (std::fabs(step - 1.0) < 1e-16) break;
    }
    return fraction;
}

// P(T > t) for Student's t with nu degrees of freedom, t >= 0:
// I_x(nu/2, 1/2) / 2 with x = nu / (nu + t^2).
double StudentTail(double t, double nu) {
    const double a = nu / 2.0, b = 0.5;
    const double x = nu / (nu + t * t);
    const double y = t * t / (nu + t * t);  // 1 - x without its cancellation
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) - a * std::log1p(t * t / nu) +
                                  b * std::log(y));
    if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaFraction(a, b, x) / a / 2.0;
    return (1.0 - front * BetaFraction(b, a, y) / b) / 2.0;
}

// The same quantile by the Cornish-Fisher series in 1/nu (Abramowitz and
// Stegun 26.7.5), for many degrees of freedom.
double StudentQuantileSeries(double nu) {
    const double z = kZ95, z2 = z * z;
    const double g1 = (z2 + 1.0) * z / 4.0;
    const double g2 = ((5.0 * z2 + 16.0) * z2 + 3.0) * z / 96.0;
    const double g3 = (((3.0 * z2 + 19.0) * z2 + 17.0) * z2 - 15.0) * z / 384.0;
    const double g4 = ((((79.0 * z2 + 776.0) * z2 + 1482.0) * z2 - 1920.0) * z2 - 945.0) * z / 92160.0;
    return z + (g1 + (g2 + (g3 + g4 / nu) / nu) / nu) / nu;
}

}  // namespace

Estimate ShareEstimate(std::uint64_t successes, std::uint64_t trials) {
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
    e.Interval = true;
    return e;
}

Estimate MeanEstimate(std::uint64_t count, std::uint64_t sum, std::uint64_t sum2) {
    Estimate e;
    e.Count = count;
    if (count == 0) return e;
    // The sums are taken in the extended type, as every model expression, so
    // that the means are the same bits on every processor.
    const Extended n = Extended(count);
    const Extended mean = Extended(sum) / n;
    e.Value = static_cast<double>(mean);
    // One value says nothing of the spread: no deviation, no interval.
    if (count < 2) return e;
    const Extended squares = Extended(sum2) - mean * Extended(sum);
    const auto variance = static_cast<double>(squares / (n - Extended(1)));
    e.Sd = std::sqrt(std::max(variance, 0.0));
    const double half = StudentQuantile975(count - 1) * e.Sd / std::sqrt(static_cast<double>(count));
    e.Low = e.Value - half;
    e.High = e.Value + half;
    e.Interval = true;
    return e;
}

double StudentQuantile975(std::uint64_t degrees) {
    const double nu = static_cast<double>(degrees);
    if (degrees >= kSeriesDegrees) return StudentQuantileSeries(nu);
    // Bisection of the tail, which falls as t grows, down to adjacent doubles.
    double low = 0.0, high = 1.0;
    while (StudentTail(high, nu) > 0.025) high *= 2.0;
    for (;;) {
        const double middle = low + (high - low) / 2.0;
        if (middle <= low || middle >= high) return middle;
        (StudentTail(middle, nu) > 0.025 ? low : high) = middle;
    }
}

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

Estimate ReplicateTally::FixedForA() const { return ShareEstimate(fixedA_, Demes()); }
Estimate ReplicateTally::Lost() const { return ShareEstimate(lost_, Demes()); }
Estimate ReplicateTally::FixationTime() const { return MeanEstimate(fixedA_, fixationSum_, fixationSum2_); }
Estimate ReplicateTally::LossTime() const { return MeanEstimate(lost_, lossSum_, lossSum2_); }

bool ReplicateTally::HasTheory() const { return parameters_.InitialQ > 0.0 && parameters_.InitialQ < 1.0; }
double ReplicateTally::TheoryFixedForA() const { return parameters_.InitialQ; }
double ReplicateTally::TheoryFixationTime() const {
    return MeanFixationTime(parameters_.DemeSize, parameters_.InitialQ);
}
double ReplicateTally::TheoryLossTime() const { return MeanLossTime(parameters_.DemeSize, parameters_.InitialQ); }

}  // namespace kirvo
