// The random source: thresholds, the stream's independence from how the
// demes are split into calls, and the counts at the frequency edges.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "RandomSource.h"
#include "StreamReference.h"

namespace kirvo {
namespace {

constexpr std::uint64_t kTwo32 = std::uint64_t{1} << 32;

TEST(RandomSourceTest, CountBelowReadsTheStreamDefinition) {
    for (SamplingKernel kernel : SupportedKernels()) {
        RandomSource source;
        source.UseKernel(kernel);
        source.Seed(2024);
        testing::StreamReference reference(2024);
        for (double q : {0.37, 0.5, 0.9, 1e-9, 0.999999}) {
            for (std::uint32_t copies : {3u, 40u, 5000u}) {
                EXPECT_EQ(source.CountBelow(q, copies), reference.CountBelowThreshold(ThresholdFor(q), copies))
                    << KernelName(kernel) << " q " << q << " copies " << copies;
            }
        }
    }
}

TEST(RandomSourceTest, CountsDoNotDependOnHowTheDemesAreSplit) {
    std::mt19937 pick(5);  // 32-bit draws
    std::vector<DemeDraw> demes;
    for (int i = 0; i < 400; ++i) {
        // Every other deme small enough to be read from registers, which a call carries from deme to deme.
        const std::uint32_t largest = i % 2 == 0 ? 70 : 3000;
        demes.push_back({ThresholdFor(std::ldexp(static_cast<double>(pick()), -32)), static_cast<std::uint32_t>(1 + pick() % largest), 0});
    }
    for (SamplingKernel kernel : SupportedKernels()) {
        RandomSource whole, single, pieces;
        for (RandomSource* s : {&whole, &single, &pieces}) {
            s->UseKernel(kernel);
            s->Seed(99);
        }
        std::vector<DemeDraw> all = demes;
        whole.CountDemes(all);
        for (std::size_t d = 0; d < demes.size(); ++d) {
            ASSERT_EQ(single.CountBelow(std::ldexp(static_cast<double>(demes[d].Threshold), -32), demes[d].Copies),
                      all[d].Count)
                << KernelName(kernel) << " deme " << d;
        }
        std::vector<DemeDraw> split = demes;
        for (std::size_t first = 0; first < split.size();) {
            const std::size_t size = std::min<std::size_t>(split.size() - first, pick() % 40);
            pieces.CountDemes({split.data() + first, size});
            first += size;
        }
        for (std::size_t d = 0; d < demes.size(); ++d) ASSERT_EQ(split[d].Count, all[d].Count) << d;
        EXPECT_TRUE(single.Stream() == whole.Stream()) << KernelName(kernel);
        EXPECT_TRUE(pieces.Stream() == whole.Stream()) << KernelName(kernel);
    }
}

TEST(RandomSourceTest, EdgeFrequenciesSettleWithoutABit) {
    RandomSource source;
    source.Seed(3);
    const BitStream before = source.Stream();
    EXPECT_EQ(source.CountBelow(0.0, 1000), 0u);
    EXPECT_EQ(source.CountBelow(-3.0, 1000), 0u);
    EXPECT_EQ(source.CountBelow(1.0, 1000), 1000u);
    EXPECT_EQ(source.CountBelow(7.0, 1000), 1000u);
    EXPECT_EQ(source.CountBelow(std::nan(""), 1000), 0u);
    EXPECT_TRUE(source.Stream() == before);
    EXPECT_EQ(source.CountBelow(0.5, 0), 0u);
    EXPECT_TRUE(source.Stream() == before);
}

// The rule as it was written with library calls: the lowest k with k 2^-32 >= q.
std::uint64_t LibraryThreshold(double q) {
    if (!(q > 0.0)) return 0;
    if (!(q < 1.0)) return kTwo32;
    return static_cast<std::uint64_t>(std::ceil(std::ldexp(q, 32)));
}

TEST(ThresholdTest, MatchesTheExactComparison) {
    const double qs[] = {0.5, 0.1, 0.3, 1.0 / 3.0, std::ldexp(1.0, -32), std::ldexp(3.0, -33), 1e-300,
                         4.9e-324, std::nextafter(1.0, 0.0), std::nextafter(0.5, 1.0), std::nextafter(0.5, 0.0)};
    for (double q : qs) {
        const std::uint64_t t = ThresholdFor(q);
        EXPECT_EQ(t, LibraryThreshold(q)) << q;
        // k = t - 1 is below q, k = t is not.
        if (t > 0) {
            EXPECT_LT(std::ldexp(static_cast<double>(t - 1), -32), q) << q;
        }
        if (t < kTwo32) {
            EXPECT_GE(std::ldexp(static_cast<double>(t), -32), q) << q;
        }
    }
    EXPECT_EQ(ThresholdFor(0.5), kTwo32 / 2);
    EXPECT_EQ(ThresholdFor(1.0), kTwo32);
    EXPECT_EQ(ThresholdFor(0.0), 0u);
    EXPECT_EQ(ThresholdFor(std::ldexp(1.0, -32)), 1u);
    EXPECT_EQ(ThresholdFor(1e-300), 1u);
}

TEST(ThresholdTest, RandomFrequenciesMatchTheLibraryRule) {
    std::mt19937_64 pick(12);
    for (int i = 0; i < 1000000; ++i) {
        const double q = std::ldexp(static_cast<double>(pick() >> 11), -53 - static_cast<int>(pick() % 40));
        ASSERT_EQ(ThresholdFor(q), LibraryThreshold(q)) << q;
    }
}

// A frequency stored as count / 2N (the extended quotient rounded to double)
// has the threshold ceil(count 2^32 / 2N) of the exact fraction: the stored
// double lies within 2^-53 of it relatively, and the fraction times 2^32 is
// either a whole number, stored exactly, or at least 1/2N from one.
TEST(ThresholdTest, StoredCountOverTwoNHasTheIntegerThreshold) {
    for (std::uint32_t copies : {2u, 10u, 40u, 200u, 2000u, 3000u, 16384u, 32765u, 32766u}) {
        for (std::uint32_t count = 0; count <= copies; ++count) {
            const double q = static_cast<double>(static_cast<long double>(count) / static_cast<long double>(copies));
            const std::uint64_t exact = ((std::uint64_t{count} << 32) + copies - 1) / copies;
            ASSERT_EQ(ThresholdFor(q), exact) << count << "/" << copies;
            ASSERT_EQ(LibraryThreshold(q), exact) << count << "/" << copies;
        }
    }
}

TEST(RandomSourceTest, ClockSeedsDiffer) {
    EXPECT_NE(RandomSource::ClockSeed(), RandomSource::ClockSeed());
}

}  // namespace
}  // namespace kirvo
