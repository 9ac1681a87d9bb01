// The histogram of the generations in which demes were fixed for A and
// lost: its bins, its counts, and the exact chain's expected counts, which
// add up to the chain's share fixed by the limit and fit simulated
// replicates by a chi-square test that rejects a slightly wrong model.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "AbsorptionHistogram.h"
#include "ReplicateExperiment.h"
#include "WrightFisherChain.h"

namespace kirvo {
namespace {

RunParameters Parameters(int demes, int size, double q0, int generations) {
    RunParameters p;
    p.DemeCount = static_cast<std::uint8_t>(demes);
    p.DemeSize = static_cast<std::uint16_t>(size);
    p.InitialQ = q0;
    p.Generations = static_cast<std::int16_t>(generations);
    return p;
}

struct BinCase {
    int DemeSize;
    int Generations;
    int Bins;
    int Width;
    bool Open;  // whether the last bin holds generations after the bins' end
};

class HistogramBins : public testing::TestWithParam<BinCase> {};

TEST_P(HistogramBins, CoverTheGenerationsDemesEndInWithEqualBins) {
    const auto [size, generations, bins, width, open] = GetParam();
    const AbsorptionHistogram histogram(Parameters(3, size, 0.5, generations));
    EXPECT_EQ(histogram.Bins(), bins);
    EXPECT_EQ(histogram.BinWidth(), width);
    EXPECT_EQ(histogram.LastBinOpen(), open);
    EXPECT_EQ(histogram.BinStart(0), 1);
    EXPECT_LE(histogram.BinStart(histogram.Bins() - 1), generations);
    if (!open) {
        EXPECT_GE(histogram.BinStart(histogram.Bins() - 1) + width - 1, generations);
    }
    EXPECT_EQ(histogram.FixedCounts().size(), static_cast<std::size_t>(bins));
    EXPECT_EQ(histogram.LostCounts().size(), static_cast<std::size_t>(bins));
}

// 2N = 20: the bins cover at most 160 generations; 2N = 2000 16000;
// 2N = 32766 more than any limit.
INSTANTIATE_TEST_SUITE_P(Limits, HistogramBins,
                         testing::Values(BinCase{10, 1, 1, 1, false}, BinCase{10, 7, 7, 1, false},
                                         BinCase{10, 50, 50, 1, false}, BinCase{10, 51, 26, 2, false},
                                         BinCase{10, 60, 30, 2, false}, BinCase{10, 100, 50, 2, false},
                                         BinCase{10, 101, 34, 3, false}, BinCase{10, 160, 40, 4, false},
                                         BinCase{10, 161, 40, 4, true}, BinCase{10, 32767, 40, 4, true},
                                         BinCase{1000, 32767, 50, 320, true}, BinCase{16383, 32767, 50, 656, false},
                                         BinCase{1, 1000, 16, 1, true}));

TEST(AbsorptionHistogramTest, CountsEachFixationAndLossInTheBinOfItsGeneration) {
    AbsorptionHistogram histogram(Parameters(5, 10, 0.5, 100));  // 50 bins of 2 generations
    ReplicateResult r;
    r.FixedA = 3;
    r.FixedAt = {1, 2, 100};
    r.Lost = 2;
    r.LostAt = {3, 3};
    // Entries past FixedA and Lost are not generations of this replicate.
    r.FixedAt[3] = 50;
    histogram.Add(r);
    histogram.Add(r);
    EXPECT_EQ(histogram.Replicates(), 2u);
    std::vector<std::uint64_t> fixed(50, 0), lost(50, 0);
    fixed[0] = 4;
    fixed[49] = 2;
    lost[1] = 4;
    EXPECT_EQ(histogram.FixedCounts(), fixed);
    EXPECT_EQ(histogram.LostCounts(), lost);
}

TEST(AbsorptionHistogramTest, TheLastBinHoldsTheGenerationsPastTheBins) {
    AbsorptionHistogram histogram(Parameters(5, 2, 0.5, 1000));  // 2N = 4: 32 bins of 1, then up to 1000
    ASSERT_EQ(histogram.Bins(), 32);
    ReplicateResult r;
    r.FixedA = 3;
    r.FixedAt = {32, 33, 1000};
    r.Lost = 1;
    r.LostAt = {31};
    histogram.Add(r);
    EXPECT_EQ(histogram.FixedCounts()[31], 3u);
    EXPECT_EQ(histogram.LostCounts()[30], 1u);
    // The chain's share of the last bin runs to the limit too: the bins add up to fixation by then.
    const std::vector<double> expected = histogram.ExpectedFixed();
    const double sum = std::accumulate(expected.begin(), expected.end(), 0.0);
    EXPECT_NEAR(sum, 5.0 * WrightFisherChain::MeanAbsorptionTimes(4, 0.5, 1000).FixedBy, 1e-12);
    const double before = WrightFisherChain::MeanAbsorptionTimes(4, 0.5, 31).FixedBy;
    EXPECT_NEAR(expected.back(), 5.0 * (WrightFisherChain::MeanAbsorptionTimes(4, 0.5, 1000).FixedBy - before), 1e-12);
}

struct ChainCase {
    int Demes, DemeSize;
    double InitialQ;
    int Generations;
};

class ExpectedBins : public testing::TestWithParam<ChainCase> {};

TEST_P(ExpectedBins, AddUpToTheChainsSharesByTheLimit) {
    const auto [demes, size, q0, generations] = GetParam();
    AbsorptionHistogram histogram(Parameters(demes, size, q0, generations));
    ASSERT_TRUE(histogram.HasExpected());
    for (int i = 0; i < 7; ++i) histogram.Add(ReplicateResult{});
    const std::vector<double> fixed = histogram.ExpectedFixed();
    const std::vector<double> lost = histogram.ExpectedLost();
    ASSERT_EQ(fixed.size(), static_cast<std::size_t>(histogram.Bins()));
    ASSERT_EQ(lost.size(), fixed.size());
    const WrightFisherChain::MeanTimes exact = WrightFisherChain::MeanAbsorptionTimes(2 * size, q0, generations);
    const double all = 7.0 * demes;
    EXPECT_NEAR(std::accumulate(fixed.begin(), fixed.end(), 0.0), all * exact.FixedBy, 1e-12 * all);
    EXPECT_NEAR(std::accumulate(lost.begin(), lost.end(), 0.0), all * exact.LostBy, 1e-12 * all);
    for (std::size_t b = 0; b < fixed.size(); ++b) {
        EXPECT_GE(fixed[b], 0.0) << b;
        EXPECT_GE(lost[b], 0.0) << b;
    }
}

// Limits that cut the runs short, and ones that let every deme end.
INSTANTIATE_TEST_SUITE_P(Small, ExpectedBins,
                         testing::Values(ChainCase{10, 10, 0.5, 32767}, ChainCase{3, 5, 0.2, 40},
                                         ChainCase{20, 50, 0.7, 150}, ChainCase{1, 1, 0.5, 60},
                                         ChainCase{4, 30, 0.05, 7}));

struct KnownCase {
    int DemeSize;
    double InitialQ;
    int Generations;
    bool Known;  // whether the chain's expectation is worked out
};

class ExpectationKnown : public testing::TestWithParam<KnownCase> {};

TEST_P(ExpectationKnown, WhereSomeDemeCanDriftAndTheChainIsAffordable) {
    const auto [size, q0, generations, known] = GetParam();
    AbsorptionHistogram histogram(Parameters(5, size, q0, generations));
    histogram.Add(ReplicateResult{});
    EXPECT_EQ(histogram.HasExpected(), known);
    if (!known) {
        EXPECT_TRUE(histogram.ExpectedFixed().empty());
        EXPECT_TRUE(histogram.ExpectedLost().empty());
    }
}

// 2N = 500 runs to the end within the budget, 2N = 2000 some 1250
// generations; 2N above 2000 never.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpectationKnown,
    testing::Values(KnownCase{10, 0.5, 100, true}, KnownCase{1001, 0.5, 1, false}, KnownCase{10, 0.0, 100, false},
                    KnownCase{10, 1.0, 100, false}, KnownCase{10, 1.5, 100, false}, KnownCase{10, -0.5, 100, false},
                    KnownCase{250, 0.5, 32767, true}, KnownCase{500, 0.5, 32767, false},
                    KnownCase{1000, 0.5, 1248, true}, KnownCase{1000, 0.5, 1250, false}));

// Pearson's statistic of observed against expected counts, neighbouring
// cells pooled until each expects at least 5; and its degrees of freedom.
struct ChiSquare {
    double Statistic = 0.0;
    int DegreesOfFreedom = 0;
};

ChiSquare GoodnessOfFit(const std::vector<double>& observed, const std::vector<double>& expected) {
    std::vector<double> pooledObserved, pooledExpected;
    double o = 0.0, e = 0.0;
    for (std::size_t k = 0; k < observed.size(); ++k) {
        o += observed[k];
        e += expected[k];
        if (e >= 5.0) {
            pooledObserved.push_back(o);
            pooledExpected.push_back(e);
            o = e = 0.0;
        }
    }
    // A short remainder joins the last full cell.
    pooledObserved.back() += o;
    pooledExpected.back() += e;
    ChiSquare chi;
    for (std::size_t k = 0; k < pooledObserved.size(); ++k) {
        const double d = pooledObserved[k] - pooledExpected[k];
        chi.Statistic += d * d / pooledExpected[k];
    }
    chi.DegreesOfFreedom = static_cast<int>(pooledObserved.size()) - 1;
    return chi;
}

// Upper 0.1 % point of chi-square (Wilson-Hilferty; slightly high for few
// degrees of freedom, so conservative).
double CriticalValue(int degreesOfFreedom) {
    constexpr double kZ = 3.090232306;  // upper 0.1 % point of the standard normal
    const double k = degreesOfFreedom;
    const double a = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - a + kZ * std::sqrt(a), 3.0);
}

// The cells of an experiment: fixed per bin, lost per bin, and the demes
// still segregating at the limit; observed, and expected by histogram's chain.
ChiSquare FitOfReplicates(const AbsorptionHistogram& observed, AbsorptionHistogram& model, std::uint64_t demes) {
    std::vector<double> o, e;
    double absorbed = 0.0, expectedAbsorbed = 0.0;
    for (const auto* counts : {&observed.FixedCounts(), &observed.LostCounts()}) {
        for (std::uint64_t n : *counts) {
            o.push_back(static_cast<double>(n));
            absorbed += static_cast<double>(n);
        }
    }
    for (const std::vector<double>& expected : {model.ExpectedFixed(), model.ExpectedLost()}) {
        for (double n : expected) {
            e.push_back(n);
            expectedAbsorbed += n;
        }
    }
    o.push_back(static_cast<double>(demes) - absorbed);
    e.push_back(static_cast<double>(demes) - expectedAbsorbed);
    return GoodnessOfFit(o, e);
}

TEST(AbsorptionHistogramTest, ReplicatesFitTheExpectedBinsAndRejectAWrongDemeSize) {
    // 2N = 10 from q0 = 0.3 over 40 generations: some 1.5 % still segregate at the end.
    const ParameterTexts texts{"5", "5", "0.3", "40"};
    const ReplicateExperiment experiment(texts, ".", 17, 2000, 2);
    const RunParameters parameters = experiment.CheckedParameters();
    AbsorptionHistogram histogram(parameters);
    RunParameters wrong = parameters;
    wrong.DemeSize = static_cast<std::uint16_t>(parameters.DemeSize + 1);  // 2N + 2 copies
    AbsorptionHistogram wrongModel(wrong);
    experiment.Run([&](const ReplicateResult& r) {
        histogram.Add(r);
        wrongModel.Add(r);
    });
    const std::uint64_t demes = histogram.Replicates() * parameters.DemeCount;
    const ChiSquare right = FitOfReplicates(histogram, histogram, demes);
    ASSERT_GE(right.DegreesOfFreedom, 20);
    EXPECT_LT(right.Statistic, CriticalValue(right.DegreesOfFreedom))
        << "chi-square " << right.Statistic << " on " << right.DegreesOfFreedom << " degrees of freedom";
    const ChiSquare rejected = FitOfReplicates(histogram, wrongModel, demes);
    EXPECT_GT(rejected.Statistic, CriticalValue(rejected.DegreesOfFreedom))
        << "chi-square " << rejected.Statistic << " on " << rejected.DegreesOfFreedom << " degrees of freedom";
}

}  // namespace
}  // namespace kirvo
