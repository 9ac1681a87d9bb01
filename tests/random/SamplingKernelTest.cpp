// Every sampling kernel against the straightforward reading of the stream's
// definition, on random demes and on the edges of blocks and thresholds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RandomSource.h"
#include "SamplingKernel.h"
#include "StreamReference.h"

namespace kirvo {
namespace {

constexpr std::uint64_t kTwo32 = std::uint64_t{1} << 32;

// Counts of the demes as the reference reads them from the seed.
std::vector<std::uint32_t> ReferenceCounts(std::uint64_t seed, const std::vector<DemeDraw>& demes) {
    testing::StreamReference reference(seed);
    std::vector<std::uint32_t> counts;
    for (const DemeDraw& d : demes) counts.push_back(reference.CountBelowThreshold(d.Threshold, d.Copies));
    return counts;
}

// Counts of the demes drawn by the kernel in one call.
std::vector<std::uint32_t> KernelCounts(SamplingKernel kernel, std::uint64_t seed, std::vector<DemeDraw> demes) {
    RandomSource source;
    source.UseKernel(kernel);
    source.Seed(seed);
    source.CountDemes(demes);
    std::vector<std::uint32_t> counts;
    for (const DemeDraw& d : demes) counts.push_back(d.Count);
    return counts;
}

// Demes at the block edges (a block is 2048 bits) and the threshold edges.
std::vector<DemeDraw> EdgeDemes() {
    const std::uint32_t sizes[] = {2, 64, 511, 512, 513, 2047, 2048, 2049, 32766};
    const std::uint64_t thresholds[] = {0, 1, 2, kTwo32 - 1, kTwo32, kTwo32 / 2, kTwo32 / 2 + 1, kTwo32 / 3,
                                        0x80000001u, 0x00010000u};
    std::vector<DemeDraw> demes;
    for (std::uint64_t t : thresholds) {
        for (std::uint32_t n : sizes) demes.push_back({t, n, 0});
    }
    return demes;
}

// Random demes: sizes from 1 to 40000 copies, thresholds of every magnitude.
std::vector<DemeDraw> RandomDemes(std::uint32_t seed, int count) {
    std::mt19937_64 pick(seed);
    std::vector<DemeDraw> demes;
    for (int i = 0; i < count; ++i) {
        const auto copies = static_cast<std::uint32_t>(1 + pick() % (i % 3 == 0 ? 40000 : 300));
        const int magnitude = static_cast<int>(pick() % 33);
        const std::uint64_t threshold = (pick() & (kTwo32 - 1)) >> (32 - magnitude);
        demes.push_back({threshold, copies, 0});
    }
    return demes;
}

// Demes of 1 to 70 copies, the sizes whose reads the level code serves from
// 64-bit windows and just past them, each size `rounds` times with thresholds
// at the edges, with a single 1, and random. Two bits a copy on average, so
// the reads cross word pairs all the time and the end of the drawn buffer
// (4096 bits) about once every 60 demes.
std::vector<DemeDraw> SmallDemes(std::uint32_t seed, int rounds) {
    const std::uint64_t edges[] = {0,          1,           2,           kTwo32 - 1, kTwo32,     kTwo32 / 2,
                                   kTwo32 / 2 + 1, kTwo32 / 4, 3 * kTwo32 / 4, 1u << 7,    1u << 16,   1u << 30,
                                   0x80000001u, 0x7fffffffu};
    std::mt19937_64 pick(seed);
    std::vector<DemeDraw> demes;
    for (int round = 0; round < rounds; ++round) {
        for (std::uint32_t copies = 1; copies <= 70; ++copies) {
            const bool random = pick() % 3 == 0;
            const std::uint64_t threshold = random ? pick() & (kTwo32 - 1) : edges[pick() % std::size(edges)];
            demes.push_back({threshold, copies, 0});
        }
    }
    return demes;
}

TEST(SamplingKernelTest, EveryKernelReadsTheDefinedStreamOnManySmallDemes) {
    for (std::uint32_t seed : {4u, 5u}) {
        const std::vector<DemeDraw> demes = SmallDemes(seed, 40);
        // A second call after the small demes reads on from where the first
        // left the stream, so a wrong position shows in its counts.
        const std::vector<DemeDraw> after = {{kTwo32 / 3, 7, 0}, {kTwo32 / 5, 5000, 0}, {kTwo32 - 5, 12, 0}};
        std::vector<DemeDraw> all = demes;
        all.insert(all.end(), after.begin(), after.end());
        const std::vector<std::uint32_t> expected = ReferenceCounts(seed, all);
        std::vector<BitStream> streams;
        for (SamplingKernel kernel : SupportedKernels()) {
            RandomSource source;
            source.UseKernel(kernel);
            source.Seed(seed);
            std::vector<DemeDraw> drawn = demes, drawnAfter = after;
            source.CountDemes(drawn);
            source.CountDemes(drawnAfter);
            drawn.insert(drawn.end(), drawnAfter.begin(), drawnAfter.end());
            std::vector<std::uint32_t> counts;
            for (const DemeDraw& d : drawn) counts.push_back(d.Count);
            EXPECT_EQ(counts, expected) << KernelName(kernel) << " seed " << seed;
            streams.push_back(source.Stream());
            EXPECT_TRUE(streams.back() == streams.front()) << KernelName(kernel) << " seed " << seed;
        }
    }
}

TEST(SamplingKernelTest, EveryKernelReadsTheDefinedStreamOnEdgeDemes) {
    const std::vector<DemeDraw> demes = EdgeDemes();
    const std::vector<std::uint32_t> expected = ReferenceCounts(77, demes);
    for (SamplingKernel kernel : SupportedKernels()) {
        EXPECT_EQ(KernelCounts(kernel, 77, demes), expected) << KernelName(kernel);
    }
}

// Demes far larger than a run's, whose first level reads hundreds of blocks
// in one call: the vector counts add up many steps before they widen, and
// their partial sums must not wrap.
TEST(SamplingKernelTest, EveryKernelReadsTheDefinedStreamOnLongReads) {
    const std::vector<DemeDraw> demes = {{kTwo32 / 2, 1u << 20, 0}, {kTwo32 / 3, 3000001, 0}, {1, 700000, 0},
                                         {kTwo32 - 1, 500000, 0}};
    const std::vector<std::uint32_t> expected = ReferenceCounts(12, demes);
    for (SamplingKernel kernel : SupportedKernels()) {
        EXPECT_EQ(KernelCounts(kernel, 12, demes), expected) << KernelName(kernel);
    }
}

TEST(SamplingKernelTest, EveryKernelReadsTheDefinedStreamOnRandomDemes) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const std::vector<DemeDraw> demes = RandomDemes(seed, 300);
        const std::vector<std::uint32_t> expected = ReferenceCounts(seed, demes);
        for (SamplingKernel kernel : SupportedKernels()) {
            EXPECT_EQ(KernelCounts(kernel, seed, demes), expected) << KernelName(kernel) << " seed " << seed;
        }
    }
}

TEST(SamplingKernelTest, EveryKernelLeavesTheStreamAtTheSamePlace) {
    const std::vector<DemeDraw> demes = RandomDemes(9, 200);
    RandomSource portable;
    portable.UseKernel(SamplingKernel::Portable);
    portable.Seed(9);
    std::vector<DemeDraw> drawn = demes;
    portable.CountDemes(drawn);
    for (SamplingKernel kernel : SupportedKernels()) {
        RandomSource source;
        source.UseKernel(kernel);
        source.Seed(9);
        std::vector<DemeDraw> again = demes;
        source.CountDemes(again);
        EXPECT_TRUE(source.Stream() == portable.Stream()) << KernelName(kernel);
    }
}

TEST(SamplingKernelTest, GeneratorAloneIsTheSameOnEveryKernel) {
    RandomSource portable;
    portable.UseKernel(SamplingKernel::Portable);
    portable.Seed(8);
    const std::uint64_t expected = portable.SumBlocks(1000);
    for (SamplingKernel kernel : SupportedKernels()) {
        RandomSource source;
        source.UseKernel(kernel);
        source.Seed(8);
        EXPECT_EQ(source.SumBlocks(1000), expected) << KernelName(kernel);
        EXPECT_TRUE(source.Stream() == portable.Stream()) << KernelName(kernel);
    }
}

}  // namespace
}  // namespace kirvo
