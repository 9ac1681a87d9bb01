// The reference kernel: plain C++, one lane at a time, and a bit count that
// needs no special instruction.
#include "SamplingKernel.h"
#include "SamplingKernelLevels.h"

namespace kirvo::kernels {
namespace {

inline std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// One xoshiro128++ step of lane l; returns its output.
inline std::uint32_t Step(LaneState& s, int l) {
    std::uint32_t s0 = s.Word[0][l], s1 = s.Word[1][l], s2 = s.Word[2][l], s3 = s.Word[3][l];
    const std::uint32_t result = Rotl(s0 + s3, 7) + s0;
    const std::uint32_t t = s1 << 9;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = Rotl(s3, 11);
    s.Word[0][l] = s0;
    s.Word[1][l] = s1;
    s.Word[2][l] = s2;
    s.Word[3][l] = s3;
    return result;
}

struct Portable {
    // The processor may have no population count: add the bits in a tree.
    static std::uint32_t Popcount(std::uint64_t x) {
        x -= (x >> 1) & 0x5555555555555555ULL;
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
        return static_cast<std::uint32_t>((x * 0x0101010101010101ULL) >> 56);
    }

    static void FillBlocks(LaneState& state, std::uint32_t* words) {
        for (int b = 0; b < kBufferBlocks; ++b) {
            for (int l = 0; l < kLanes; ++l) words[b * kLanes + l] = Step(state, l);
        }
    }

    static std::uint64_t CountOnesBlocks(LaneState& state, std::uint32_t blocks) {
        std::uint64_t ones = 0;
        for (std::uint32_t b = 0; b < blocks; ++b) {
            // A block at a time through a small buffer: the steps of the lanes
            // and the count each vectorise on their own, whatever the code
            // around them is inlined into.
            std::uint32_t words[kLanes];
            for (int l = 0; l < kLanes; ++l) words[l] = Step(state, l);
            // Two lanes per count halves the tree additions.
            for (std::uint32_t p = 0; p < kLanes / 2; ++p) ones += Popcount(WordPair(words, p));
        }
        return ones;
    }
};

}  // namespace

void CountDemesPortable(BitStream& stream, DemeDraw* demes, std::size_t count) {
    CountDemesWith<Portable>(stream, demes, count);
}

std::uint64_t SumBlocksPortable(LaneState& state, std::uint32_t blocks) {
    std::uint32_t lanes[kLanes] = {};
    for (std::uint32_t b = 0; b < blocks; ++b) {
        for (int l = 0; l < kLanes; ++l) lanes[l] += Step(state, l);
    }
    std::uint64_t sum = 0;
    for (std::uint32_t lane : lanes) sum += lane;
    return sum;
}

}  // namespace kirvo::kernels
