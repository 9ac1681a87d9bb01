// NEON kernel (aarch64): the 64 lanes are 16 groups of 4, four groups at a
// time in registers over all blocks of a call (lanes are independent, so the
// order in which they are visited changes neither the words nor their
// count); the bits are counted per byte with CNT and added up pairwise.
#include <arm_neon.h>

#include <bit>
#include <cstdint>

#include "SamplingKernel.h"
#include "SamplingKernelLevels.h"

namespace kirvo::kernels {
namespace {

constexpr int kGroups = kLanes / 4;
constexpr int kGroupsAtOnce = 4;

// The xoshiro128++ state of 4 lanes.
struct Group {
    uint32x4_t S0, S1, S2, S3;
};

inline Group Load(const LaneState& s, int g) {
    return {vld1q_u32(&s.Word[0][4 * g]), vld1q_u32(&s.Word[1][4 * g]), vld1q_u32(&s.Word[2][4 * g]),
            vld1q_u32(&s.Word[3][4 * g])};
}

inline void Store(const Group& v, LaneState& s, int g) {
    vst1q_u32(&s.Word[0][4 * g], v.S0);
    vst1q_u32(&s.Word[1][4 * g], v.S1);
    vst1q_u32(&s.Word[2][4 * g], v.S2);
    vst1q_u32(&s.Word[3][4 * g], v.S3);
}

template <int K>
inline uint32x4_t Rotl(uint32x4_t x) {
    return vsriq_n_u32(vshlq_n_u32(x, K), x, 32 - K);
}

// One step of the 4 lanes; returns their outputs.
inline uint32x4_t Step(Group& v) {
    const uint32x4_t result = vaddq_u32(Rotl<7>(vaddq_u32(v.S0, v.S3)), v.S0);
    const uint32x4_t t = vshlq_n_u32(v.S1, 9);
    v.S2 = veorq_u32(v.S2, v.S0);
    v.S3 = veorq_u32(v.S3, v.S1);
    v.S1 = veorq_u32(v.S1, v.S2);
    v.S0 = veorq_u32(v.S0, v.S3);
    v.S2 = veorq_u32(v.S2, t);
    v.S3 = Rotl<11>(v.S3);
    return result;
}

// Adds the ones of each lane of x to that lane of count.
inline uint32x4_t AddOnes(uint32x4_t count, uint32x4_t x) {
    return vpadalq_u16(count, vpaddlq_u8(vcntq_u8(vreinterpretq_u8_u32(x))));
}

struct Neon {
    static std::uint32_t Popcount(std::uint64_t bits) { return static_cast<std::uint32_t>(std::popcount(bits)); }

    static void FillBlocks(LaneState& state, std::uint32_t* words) {
        for (int g = 0; g < kGroups; g += kGroupsAtOnce) {
            Group a = Load(state, g), b = Load(state, g + 1), c = Load(state, g + 2), d = Load(state, g + 3);
            for (int i = 0; i < kBufferBlocks; ++i) {
                std::uint32_t* block = words + i * kLanes + 4 * g;
                vst1q_u32(block, Step(a));
                vst1q_u32(block + 4, Step(b));
                vst1q_u32(block + 8, Step(c));
                vst1q_u32(block + 12, Step(d));
            }
            Store(a, state, g);
            Store(b, state, g + 1);
            Store(c, state, g + 2);
            Store(d, state, g + 3);
        }
    }

    static std::uint64_t CountOnesBlocks(LaneState& state, std::uint32_t blocks) {
        std::uint64_t ones = 0;
        for (int g = 0; g < kGroups; g += kGroupsAtOnce) {
            Group a = Load(state, g), b = Load(state, g + 1), c = Load(state, g + 2), d = Load(state, g + 3);
            // Per-lane counts stay below 2^32: a call reads at most 2^31 bits.
            uint32x4_t countA = vdupq_n_u32(0), countB = countA, countC = countA, countD = countA;
            for (std::uint32_t i = 0; i < blocks; ++i) {
                countA = AddOnes(countA, Step(a));
                countB = AddOnes(countB, Step(b));
                countC = AddOnes(countC, Step(c));
                countD = AddOnes(countD, Step(d));
            }
            Store(a, state, g);
            Store(b, state, g + 1);
            Store(c, state, g + 2);
            Store(d, state, g + 3);
            ones += vaddlvq_u32(vaddq_u32(vaddq_u32(countA, countB), vaddq_u32(countC, countD)));
        }
        return ones;
    }
};

}  // namespace

void CountDemesNeon(BitStream& stream, DemeDraw* demes, std::size_t count) {
    CountDemesWith<Neon>(stream, demes, count);
}

std::uint64_t SumBlocksNeon(LaneState& state, std::uint32_t blocks) {
    std::uint64_t sum = 0;
    for (int g = 0; g < kGroups; g += kGroupsAtOnce) {
        Group a = Load(state, g), b = Load(state, g + 1), c = Load(state, g + 2), d = Load(state, g + 3);
        uint32x4_t sumA = vdupq_n_u32(0), sumB = sumA, sumC = sumA, sumD = sumA;
        for (std::uint32_t i = 0; i < blocks; ++i) {
            sumA = vaddq_u32(sumA, Step(a));
            sumB = vaddq_u32(sumB, Step(b));
            sumC = vaddq_u32(sumC, Step(c));
            sumD = vaddq_u32(sumD, Step(d));
        }
        Store(a, state, g);
        Store(b, state, g + 1);
        Store(c, state, g + 2);
        Store(d, state, g + 3);
        // Each lane's sum is taken modulo 2^32 before the lanes are added.
        sum += vaddlvq_u32(sumA) + vaddlvq_u32(sumB) + vaddlvq_u32(sumC) + vaddlvq_u32(sumD);
    }
    return sum;
}

}  // namespace kirvo::kernels
