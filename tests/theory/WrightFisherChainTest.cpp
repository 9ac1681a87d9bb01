// The exact Wright-Fisher chain behind kirvo --theory: against an
// independent propagation of the binomial transition matrix, against the
// closed forms of drift, against the histogram's class rule, and against
// simulated demes, with a check that the same bound rejects a wrong chain.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DriftFormulas.h"
#include "FrequencyClass.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "WrightFisherChain.h"

namespace kirvo {
namespace {

// P(j A copies of n) when each is A with probability p, by the textbook formula.
long double Binomial(int n, int j, long double p) {
    // Multiplying before dividing keeps every intermediate a whole binomial coefficient: for n =
    // 4, j = 2 it goes 1, 4, 6.
    long double choose = 1.0L;
    for (int i = 0; i < j; ++i) choose = choose * (n - i) / (i + 1);
    // At p = 0 or p = 1 this relies on pow(0, 0) being 1, so a lost or fixed deme stays where it
    // is with probability exactly 1.
    return choose * std::pow(p, j) * std::pow(1.0L - p, n - j);
}

// The distribution of A copies after t generations, by full matrix products.
std::vector<long double> Independent(int copies, double q0, int generations) {
    std::vector<long double> v(static_cast<std::size_t>(copies) + 1);
    // Generation 1 is drawn from q0 itself, not from a whole number of copies, so 0.37 with 10
    // copies needs no rounding. The loop below therefore makes only generations - 1 matrix steps.
    for (int j = 0; j <= copies; ++j) v[static_cast<std::size_t>(j)] = Binomial(copies, j, q0);
    for (int g = 1; g < generations; ++g) {
        std::vector<long double> next(v.size(), 0.0L);
        for (int i = 0; i <= copies; ++i) {
            for (int j = 0; j <= copies; ++j) {
                next[static_cast<std::size_t>(j)] +=
                    v[static_cast<std::size_t>(i)] * Binomial(copies, j, static_cast<long double>(i) / copies);
            }
        }
        // The old distribution must stay intact until every starting count i has been spread over
        // all j, hence the second vector.
        v = next;
    }
    return v;
}

// Copies is 2N, the number of gene copies in a deme, not the deme size N that the simulation's
// parameter texts take.
struct ChainCase {
    int Copies;
    double InitialQ;
};

class ChainAgainstMatrix : public testing::TestWithParam<ChainCase> {};

TEST_P(ChainAgainstMatrix, EveryCountMatchesAFullMatrixPropagation) {
    const auto [copies, q0] = GetParam();
    WrightFisherChain chain(copies, q0);
    // The times must ascend because one chain is carried forward through them, while Independent
    // starts again from generation 1 for each.
    for (int t : {1, 2, 3, 7, 15, 30}) {
        chain.AdvanceTo(t);
        const std::vector<long double> expected = Independent(copies, q0, t);
        for (int k = 0; k <= copies; ++k) {
            EXPECT_NEAR(chain.Probability(k), static_cast<double>(expected[static_cast<std::size_t>(k)]), 1e-14)
                << "2N " << copies << " t " << t << " count " << k;
        }
    }
}

// The sizes stay small because the reference evaluates (2N + 1) squared binomial terms for each
// generation.
INSTANTIATE_TEST_SUITE_P(SmallDemes, ChainAgainstMatrix,
                         testing::Values(ChainCase{2, 0.5}, ChainCase{4, 0.5}, ChainCase{4, 0.3},
                                         ChainCase{10, 0.5}, ChainCase{10, 0.05}, ChainCase{10, 0.37}));

TEST(WrightFisherChainTest, TwoCopiesLeaveHalfTheSegregatingDemesEachGeneration) {
    // With 2N = 2 a deme at one copy keeps it with probability 1/2.
    WrightFisherChain chain(2, 0.5);
    // From one copy the next draw gives 0, 1 or 2 copies with probabilities 1/4, 1/2 and 1/4, and
    // q0 = 0.5 makes the first draw the same. After 3 generations 1/8 still segregates, so 0.875
    // is fixed or lost.
    for (int t = 1; t <= 40; ++t) {
        chain.AdvanceTo(t);
        EXPECT_DOUBLE_EQ(chain.FixedOrLostProbability(), 1.0 - std::ldexp(1.0, -t)) << t;
    }
}

class ChainClosedForms : public testing::TestWithParam<ChainCase> {};

TEST_P(ChainClosedForms, KeepsTheMeanAndLosesHeterozygosityAtOneOverTwoN) {
    const auto [copies, q0] = GetParam();
    WrightFisherChain chain(copies, q0);
    for (int t : {1, 5, 20, 100, 400}) {
        chain.AdvanceTo(t);
        double total = 0.0, mean = 0.0, heterozygosity = 0.0;
        // The sums include both end counts: they add nothing to heterozygosity, but the total and
        // the mean need them. For 2N = 2 and q0 = 0.5, generation 1 gives 1/2 x 0.5 = 0.25, half
        // the starting 0.5.
        for (int k = 0; k <= copies; ++k) {
            const double p = chain.Probability(k);
            const double q = static_cast<double>(k) / copies;
            total += p;
            mean += p * q;
            heterozygosity += p * 2.0 * q * (1.0 - q);
        }
        EXPECT_NEAR(total, 1.0, 1e-12) << t;
        EXPECT_NEAR(mean, q0, 1e-12) << "the frequency is a martingale; t " << t;
        const double expected = ExpectedHeterozygosity(q0, copies, t);
        // The absolute part carries the test once the expected value is practically zero, as for
        // 2N = 2 after 400 generations; the relative part allows for rounding gathered over many
        // steps.
        EXPECT_NEAR(heterozygosity, expected, 1e-12 + 1e-10 * expected) << "2N " << copies << " t " << t;
        // The division needs q0 strictly between 0 and 1, and it magnifies rounding, about 5.6
        // times at q0 = 0.1.
        EXPECT_NEAR(1.0 - heterozygosity / (2.0 * q0 * (1.0 - q0)), ExpectedFst(copies, t), 1e-10) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChainClosedForms,
                         testing::Values(ChainCase{2, 0.5}, ChainCase{4, 0.25}, ChainCase{10, 0.3},
                                         ChainCase{40, 0.5}, ChainCase{200, 0.1}, ChainCase{2000, 0.5}));

TEST(WrightFisherChainTest, ClassesFollowTheHistogramsRuleWithItsStoredTenths) {
    // 2N = 10: the stored 0.1, 0.2, 0.4, 0.8 and 0.9 lie above their tenths
    // and count one class up; 0.3, 0.6 and 0.7 lie below.
    const int counts[] = {0, 2, 3, 3, 5, 5, 6, 7, 9, 10, 10};
    WrightFisherChain chain(10, 0.5);
    chain.AdvanceTo(1);
    std::array<double, kClassCount> expected{};
    for (int k = 0; k <= 10; ++k) {
        expected[static_cast<std::size_t>(counts[k])] += static_cast<double>(Binomial(10, k, 0.5L));
    }
    const auto classes = chain.ClassProbabilities();
    for (std::size_t j = 0; j < classes.size(); ++j) EXPECT_NEAR(classes[j], expected[j], 1e-15) << j;
    // No count out of 10 maps to classes 1, 4 or 8, so they must be exactly zero, not merely
    // small.
    EXPECT_EQ(classes[1], 0.0);
    EXPECT_EQ(classes[4], 0.0);
    EXPECT_EQ(classes[8], 0.0);
}

TEST(WrightFisherChainTest, DemesStartingAtAnEndAreNeverCountedAsFixed) {
    for (double q0 : {0.0, 1.0}) {
        WrightFisherChain chain(40, q0);
        chain.AdvanceTo(10);
        EXPECT_EQ(chain.FixedOrLostProbability(), 0.0) << q0;
        // The class shares still include these demes, in class 0 or class 10, although the fixed
        // share leaves them out.
        EXPECT_EQ(chain.ClassProbabilities()[q0 == 0.0 ? 0 : 10], 1.0) << q0;
    }
    // Outside 0..1 every deme is fixed or lost in its first generation.
    WrightFisherChain above(40, 1.5);
    above.AdvanceTo(1);
    EXPECT_EQ(above.FixedOrLostProbability(), 1.0);
    EXPECT_EQ(above.ClassProbabilities()[10], 1.0);
}

// The classes and fixed demes of every generation of one run.
class Tally : public RunViews {
public:
    explicit Tally(const Simulation& simulation) : sim_(simulation) {}
    // Entry g of both vectors belongs to generation g + 1, which holds only while each generation
    // reports its classes and its summary once.
    std::vector<FrequencyClasses> Classes;
    std::vector<int> Fixed;
    void BeginPlot() override {}
    void AdvancePlotX() override {}
    void DrawSegment(int) override {}
    void ShowClasses(const FrequencyClasses& classes) override { Classes.push_back(classes); }
    void ShowSummary(std::int16_t, std::uint8_t fixed, const PopulationSummary&) override { Fixed.push_back(fixed); }

private:
    const Simulation& sim_;
};

// |observed - expected| in standard deviations of a sum of `runs` binomial
// counts of `demes` demes with probability p.
double Deviation(double observed, int runs, int demes, double p) {
    // Demes drift independently, so the runs pool into one binomial count: 40 runs of 100 demes at
    // p = 0.5 expect 2000 with a standard deviation of about 31.6. p must lie strictly between 0
    // and 1, or the divisor is zero.
    const double n = static_cast<double>(runs) * demes;
    return std::abs(observed - n * p) / std::sqrt(n * p * (1.0 - p));
}

TEST(WrightFisherChainTest, SimulatedDemesAgreeWithTheChainAndRejectAWrongOne) {
    constexpr int kRuns = 40;
    constexpr int kDemes = 100;
    // Deme size 5 means 2N = 10, which the chain below must match.
    const ParameterTexts texts{"100", "5", "0.37", "30"};
    std::vector<double> fixed(30, 0.0);
    std::vector<std::array<double, kClassCount>> classes(30);
    // Fixed seeds make the sums repeatable, so the bounds below give the same verdict on every
    // run.
    for (int seed = 1; seed <= kRuns; ++seed) {
        Simulation sim;
        sim.FixedSeed = static_cast<std::uint64_t>(seed);
        Tally tally(sim);
        RunSimulation(sim, texts, tally);
        // A run that ends early adds nothing to later generations, so the loop follows the
        // recorded length instead of assuming 30.
        for (std::size_t g = 0; g < tally.Fixed.size(); ++g) {
            fixed[g] += tally.Fixed[g];
            for (std::size_t j = 0; j < kClassCount; ++j) classes[g][j] += tally.Classes[g].Count[j];
        }
    }
    WrightFisherChain chain(10, 0.37);
    // Two extra copies slow the drift: heterozygosity keeps 11/12 per generation instead of 9/10,
    // so fewer demes are fixed or lost at the same time.
    WrightFisherChain wrong(12, 0.37);
    for (int t : {2, 5, 10, 20}) {
        chain.AdvanceTo(t);
        wrong.AdvanceTo(t);
        const auto g = static_cast<std::size_t>(t - 1);
        EXPECT_LT(Deviation(fixed[g], kRuns, kDemes, chain.FixedOrLostProbability()), 4.5) << t;
        EXPECT_GT(Deviation(fixed[g], kRuns, kDemes, wrong.FixedOrLostProbability()), 4.5) << t;
        const auto p = chain.ClassProbabilities();
        for (std::size_t j = 0; j < kClassCount; ++j) {
            // An impossible class has no spread to divide by, and a single deme found in it
            // already contradicts the chain.
            if (p[j] == 0.0) {
                EXPECT_EQ(classes[g][j], 0.0) << "t " << t << " class " << j;
                continue;
            }
            EXPECT_LT(Deviation(classes[g][j], kRuns, kDemes, p[j]), 4.5) << "t " << t << " class " << j;
        }
    }
}

}  // namespace
}  // namespace kirvo
