// The replicate summary's statistics: 95 % intervals of the mean times that
// keep their coverage for a handful of demes, and none below two.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "ReplicateExperiment.h"
#include "ReplicateTally.h"
#include "WrightFisherChain.h"

namespace kirvo {
namespace {

// One replicate of 6 demes of 2N = 20 run to absorption is one sample of
// 0..6 fixation times and 0..6 loss times; each mean's interval is set
// against the exact chain's mean. The times are skewed, so even Student's
// t covers only about 90 % at these sizes; the normal interval (mean +-
// 1.96 sd/sqrt(n)) covers about 75 %.
TEST(ReplicateTallyTest, MeanTimeIntervalsKeepTheirCoverageForFewDemes) {
    const ReplicateExperiment experiment({"6", "10", "0.5", "32767"}, ".", 20261215, 1000, 2);
    const auto exact = WrightFisherChain::MeanAbsorptionTimes(20, 0.5, 32767);
    int intervals = 0, covering = 0;
    experiment.Run([&](const ReplicateResult& r) {
        const Estimate fixation = MeanEstimate(r.FixedA, r.FixationSum, r.FixationSum2);
        const Estimate loss = MeanEstimate(r.Lost, r.LossSum, r.LossSum2);
        for (const auto& [estimate, mean] : {std::pair{fixation, exact.Fixation}, std::pair{loss, exact.Loss}}) {
            if (estimate.Count < 2) continue;
            ++intervals;
            covering += estimate.Holds(mean) ? 1 : 0;
        }
    });
    ASSERT_GT(intervals, 1500);
    // The binomial spread of the share is about 0.7 % at 90 % coverage and
    // 1 % at 75 %: the bound lies far from both.
    const double coverage = static_cast<double>(covering) / intervals;
    EXPECT_GT(coverage, 0.84) << covering << " of " << intervals;
}

// Table values of t(0.975, nu) (Fisher and Yates; the last digits from the
// inverted distribution function in 40-digit arithmetic, mpmath).
TEST(ReplicateTallyTest, StudentQuantilesMatchTheTable) {
    const struct {
        std::uint64_t Degrees;
        double Quantile;
    } table[] = {{1, 12.706204736174705}, {2, 4.302652729749464}, {3, 3.182446305283710},
                 {5, 2.570581835636316},  {10, 2.228138851986275}, {30, 2.042272456301238},
                 {100, 1.983971518523552}, {499, 1.964729390987689}, {500, 1.964719837467368},
                 {1000, 1.962339080826408}, {10000, 1.960201239890626}, {100000000, 1.959964008262767}};
    // The C libraries' lgamma, log1p and exp differ in their last bits (the
    // quantile at 499 degrees is 1.1e-13 off on aarch64): 1e-12 of the value
    // still fails any wrong formula, and the summary prints four decimals.
    for (const auto& row : table) {
        EXPECT_NEAR(StudentQuantile975(row.Degrees), row.Quantile, 1e-12 * row.Quantile) << row.Degrees;
    }
    EXPECT_NEAR(StudentQuantile975(std::uint64_t{1} << 62), 1.959963984540054, 1e-15);
}

TEST(ReplicateTallyTest, AMeanOfOneDemeHasNoIntervalAndTwoHaveStudentsInterval) {
    const Estimate one = MeanEstimate(1, 44, 44 * 44);
    EXPECT_EQ(one.Value, 44.0);
    EXPECT_FALSE(one.Interval);
    EXPECT_FALSE(one.Holds(44.0)) << "no interval holds anything";
    // Times 10 and 30: mean 20, sd sqrt(200), half-width t(0.975, 1) x 10.
    const Estimate two = MeanEstimate(2, 40, 100 + 900);
    ASSERT_TRUE(two.Interval);
    EXPECT_DOUBLE_EQ(two.Sd, std::sqrt(200.0));
    EXPECT_NEAR(two.Low, 20.0 - 127.06204736174705, 1e-9);
    EXPECT_NEAR(two.High, 20.0 + 127.06204736174705, 1e-9);
    EXPECT_FALSE(MeanEstimate(0, 0, 0).Interval);
}

}  // namespace
}  // namespace kirvo
