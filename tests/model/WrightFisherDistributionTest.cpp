// The generation step against the exact Wright–Fisher distribution: many
// demes, run for t generations from fixed seeds, are tallied by their final
// number of A copies, and a chi-square goodness-of-fit test compares the
// tally with the distribution obtained by propagating the binomial transition
// matrix. The totals of the runs must vary as much as independent demes
// make them, which catches draws shared between demes. Both statistics must
// also reject slightly wrong models, to show they have the power to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SamplingKernel.h"
#include "Simulation.h"

namespace kirvo {
namespace {

constexpr int kDemes = 100;  // demes per run; every run is one seed

// What is simulated: deme size, starting frequency, generations, runs.
struct DriftCase {
    std::uint16_t DemeSize;  // N; a deme holds 2N copies
    double InitialQ;
    int Generations;
    int Runs;  // seeds 1..Runs, kDemes demes each
};

// Binomial(copies, p) probabilities of 0..copies A copies, in long double.
std::vector<long double> BinomialRow(int copies, long double p) {
    std::vector<long double> row(static_cast<std::size_t>(copies) + 1);
    long double choose = 1.0L;  // C(copies, j), built up step by step
    for (int j = 0; j <= copies; ++j) {
        row[static_cast<std::size_t>(j)] = choose * std::pow(p, j) * std::pow(1.0L - p, copies - j);
        choose = choose * (copies - j) / (j + 1);
    }
    return row;
}

// One generation of drift: the distribution of A copies after it, given the
// distribution before, P(i -> j) being Binomial(2N, i / 2N) at j.
std::vector<long double> Propagate(const std::vector<long double>& before) {
    const int copies = static_cast<int>(before.size()) - 1;
    std::vector<long double> after(before.size(), 0.0L);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const std::vector<long double> row = BinomialRow(copies, static_cast<long double>(i) / copies);
        for (std::size_t j = 0; j < after.size(); ++j) after[j] += before[i] * row[j];
    }
    return after;
}

// Exact probabilities of 0..2N A copies after `generations` generations.
std::vector<long double> ExactDistribution(std::uint16_t demeSize, double initialQ, int generations) {
    // The first generation draws with the initial frequency itself, which
    // need not be a whole number of copies over 2N.
    std::vector<long double> current = BinomialRow(2 * demeSize, initialQ);
    for (int g = 1; g < generations; ++g) current = Propagate(current);
    return current;
}

// The demes of all runs by their final number of A copies, and each run's
// total of A copies over its demes.
struct Tally {
    std::vector<long> Demes;      // index: A copies, 0..2N
    std::vector<long> RunTotals;  // one per seed
};

// One run from the seed, generation by generation as the run driver steps it.
void RunSeed(Simulation& simulation, int seed) {
    simulation.FixedSeed = static_cast<std::uint64_t>(seed);
    simulation.ResetPopulation();
    for (int g = 1; g <= simulation.Parameters.Generations; ++g) {
        simulation.State.Generation = static_cast<std::int16_t>(g);
        simulation.ResetSums();
        for (int deme = 1; deme <= kDemes; ++deme) simulation.GenerationStep(deme);
    }
}

// Runs every seed of the case and tallies the demes; checks each Q is a
// whole count over 2N and FixedDemes counts the demes at an end.
Tally SimulateTally(const DriftCase& c, SamplingKernel kernel) {
    const int copies = 2 * c.DemeSize;
    Tally tally{std::vector<long>(static_cast<std::size_t>(copies) + 1, 0), {}};
    Simulation simulation;
    simulation.Parameters = {static_cast<std::uint8_t>(kDemes), c.DemeSize, c.InitialQ,
                             static_cast<std::int16_t>(c.Generations)};
    simulation.Random.UseKernel(kernel);
    for (int seed = 1; seed <= c.Runs; ++seed) {
        RunSeed(simulation, seed);
        long total = 0;
        int atEnds = 0;
        for (int deme = 1; deme <= kDemes; ++deme) {
            const double scaled = simulation.State.Q[static_cast<std::size_t>(deme)] * copies;
            const long count = std::lround(scaled);
            EXPECT_NEAR(scaled, static_cast<double>(count), 1e-9) << "seed " << seed << " deme " << deme;
            ++tally.Demes[static_cast<std::size_t>(count)];
            total += count;
            if (count == 0 || count == copies) ++atEnds;
        }
        tally.RunTotals.push_back(total);
        // Every deme started segregating, so each one at an end was counted once.
        EXPECT_EQ(int{simulation.State.FixedDemes}, atEnds) << "seed " << seed;
    }
    return tally;
}

// Pearson's statistic and its degrees of freedom.
struct ChiSquare {
    double Statistic;
    int DegreesOfFreedom;
};

// Chi-square of the tally against the probabilities; neighbouring counts
// are pooled until each bin expects at least 5 demes.
ChiSquare GoodnessOfFit(const std::vector<long>& tally, const std::vector<long double>& probability) {
    long double total = 0.0L;
    for (long n : tally) total += static_cast<long double>(n);
    std::vector<long double> expected, observed;
    long double binExpected = 0.0L, binObserved = 0.0L;
    for (std::size_t k = 0; k < tally.size(); ++k) {
        binExpected += probability[k] * total;
        binObserved += static_cast<long double>(tally[k]);
        if (binExpected >= 5.0L) {
            expected.push_back(binExpected);
            observed.push_back(binObserved);
            binExpected = binObserved = 0.0L;
        }
    }
    // A short remainder at the top joins the last full bin.
    if (!expected.empty()) {
        expected.back() += binExpected;
        observed.back() += binObserved;
    }
    long double statistic = 0.0L;
    for (std::size_t b = 0; b < expected.size(); ++b) {
        const long double d = observed[b] - expected[b];
        statistic += d * d / expected[b];
    }
    return {static_cast<double>(statistic), static_cast<int>(expected.size()) - 1};
}

// The point of chi-square with the given degrees of freedom that the
// standard normal point z maps to, by the Wilson–Hilferty approximation;
// for small degrees of freedom it errs slightly high (conservative above).
double ChiSquarePoint(int degreesOfFreedom, double z) {
    const double k = degreesOfFreedom;
    const double a = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

constexpr double kZ = 3.090232306;  // upper 0.1 % point of the standard normal

// Upper 0.1 % point of chi-square.
double CriticalValue(int degreesOfFreedom) { return ChiSquarePoint(degreesOfFreedom, kZ); }

// Sum over the runs of (total - mean)^2 / variance, the mean and variance of
// a run's total being those of kDemes independent demes times varianceFactor.
// Independent demes make it chi-square with one degree of freedom per run;
// draws shared or correlated between demes move it away.
double RunTotalsStatistic(const std::vector<long>& runTotals, const std::vector<long double>& probability,
                          long double varianceFactor) {
    long double mean = 0.0L, square = 0.0L;
    for (std::size_t k = 0; k < probability.size(); ++k) {
        mean += probability[k] * static_cast<long double>(k);
        square += probability[k] * static_cast<long double>(k * k);
    }
    const long double variance = (square - mean * mean) * kDemes * varianceFactor;
    long double statistic = 0.0L;
    for (long total : runTotals) {
        const long double d = static_cast<long double>(total) - mean * kDemes;
        statistic += d * d / variance;
    }
    return static_cast<double>(statistic);
}

// Asserts the demes fit the exact distribution of the case and the run
// totals vary as much as independent demes make them, no more, no less.
void ExpectMatchesModel(const Tally& tally, const DriftCase& c) {
    const std::vector<long double> exact = ExactDistribution(c.DemeSize, c.InitialQ, c.Generations);
    const ChiSquare fit = GoodnessOfFit(tally.Demes, exact);
    ASSERT_GE(fit.DegreesOfFreedom, 2);
    EXPECT_LT(fit.Statistic, CriticalValue(fit.DegreesOfFreedom))
        << "chi-square " << fit.Statistic << " on " << fit.DegreesOfFreedom << " degrees of freedom";
    const int runs = static_cast<int>(tally.RunTotals.size());
    const double spread = RunTotalsStatistic(tally.RunTotals, exact, 1.0L);
    EXPECT_GT(spread, ChiSquarePoint(runs, -kZ)) << "run totals vary too little";
    EXPECT_LT(spread, ChiSquarePoint(runs, kZ)) << "run totals vary too much";
}

constexpr DriftCase kTwentyCopies = {10, 0.5, 4, 1000};

TEST(WrightFisherDistribution, TwentyCopiesAfterFourGenerationsFitExactly) {
    ExpectMatchesModel(SimulateTally(kTwentyCopies, BestKernel()), kTwentyCopies);
}

TEST(WrightFisherDistribution, SixCopiesAbsorbAtBothEndsAsExpected) {
    // q0 = 0.2 is no whole number of copies out of 6, and by generation 6
    // about half the demes are lost or fixed.
    const DriftCase c = {3, 0.2, 6, 1000};
    const Tally tally = SimulateTally(c, BestKernel());
    EXPECT_GT(tally.Demes.front(), 0);
    EXPECT_GT(tally.Demes.back(), 0);
    ExpectMatchesModel(tally, c);
}

TEST(WrightFisherDistribution, DemesLongerThanABlockFitWithEveryKernel) {
    // 2N = 200: a deme's first levels span several words of the stream and
    // its reads start and end mid-word.
    const DriftCase c = {100, 0.3, 3, 200};
    const Tally reference = SimulateTally(c, SamplingKernel::Portable);
    ExpectMatchesModel(reference, c);
    for (SamplingKernel kernel : SupportedKernels()) {
        // Every kernel yields the same stream, hence the very same demes.
        const Tally tally = SimulateTally(c, kernel);
        EXPECT_EQ(tally.Demes, reference.Demes) << KernelName(kernel);
        EXPECT_EQ(tally.RunTotals, reference.RunTotals) << KernelName(kernel);
    }
}

TEST(WrightFisherDistribution, TwoAndTenCopiesFitWithEveryKernel) {
    // The smallest demes read only a few bits each, so many of them share
    // every word of the stream; each kernel must still give independent demes.
    const DriftCase cases[] = {{1, 0.5, 3, 2000}, {1, 0.3, 1, 2000}, {5, 0.5, 5, 1000}, {5, 0.13, 2, 1000}};
    for (const DriftCase& c : cases) {
        for (SamplingKernel kernel : SupportedKernels()) {
            SCOPED_TRACE(KernelName(kernel) + " N " + std::to_string(c.DemeSize));
            ExpectMatchesModel(SimulateTally(c, kernel), c);
        }
    }
}

TEST(WrightFisherDistribution, SlightlyWrongModelsAreRejected) {
    // The power of both statistics: the tally that fits must clearly fail
    // against a start 0.05 higher, against one generation more of drift,
    // and against run totals 1.5 times more or less variable than independent
    // demes give (as demes sharing some draws would make them).
    const DriftCase c = kTwentyCopies;
    const Tally tally = SimulateTally(c, BestKernel());
    const ChiSquare shifted =
        GoodnessOfFit(tally.Demes, ExactDistribution(c.DemeSize, c.InitialQ + 0.05, c.Generations));
    const ChiSquare longer =
        GoodnessOfFit(tally.Demes, ExactDistribution(c.DemeSize, c.InitialQ, c.Generations + 1));
    EXPECT_GT(shifted.Statistic, 10.0 * CriticalValue(shifted.DegreesOfFreedom));
    EXPECT_GT(longer.Statistic, 10.0 * CriticalValue(longer.DegreesOfFreedom));

    const std::vector<long double> exact = ExactDistribution(c.DemeSize, c.InitialQ, c.Generations);
    const int runs = static_cast<int>(tally.RunTotals.size());
    EXPECT_LT(RunTotalsStatistic(tally.RunTotals, exact, 1.5L), ChiSquarePoint(runs, -kZ));
    EXPECT_GT(RunTotalsStatistic(tally.RunTotals, exact, 1.0L / 1.5L), ChiSquarePoint(runs, kZ));
}

}  // namespace
}  // namespace kirvo
