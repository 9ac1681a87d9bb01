// WebAssembly SIMD128 kernel: the 64 lanes are 16 groups of 4, several groups
// at a time in registers over all blocks of a call (lanes are independent, so
// the order in which they are visited changes neither the words nor their
// count); the bits are counted per byte with i8x16.popcnt, and the byte
// counts are added up as bytes over many steps before they are widened.
#include <wasm_simd128.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "SamplingKernel.h"
#include "SamplingKernelLevels.h"

namespace kirvo::kernels {
namespace {

constexpr int kGroups = kLanes / 4;
constexpr int kGroupsAtOnce = 4;
// Groups counted at a time: their state, the byte sums and the temporaries
// then fit the 16 vector registers of x86-64, where engines spill the rest.
constexpr int kCountedAtOnce = 2;
// Steps of each counted group whose byte counts (up to 8 each) one byte sums
// without wrapping.
constexpr std::uint32_t kStepsPerByteSum = 255 / (8 * kCountedAtOnce);

// The xoshiro128++ state of 4 lanes.
struct Group {
    v128_t S0, S1, S2, S3;
};

inline Group Load(const LaneState& s, int g) {
    return {wasm_v128_load(&s.Word[0][4 * g]), wasm_v128_load(&s.Word[1][4 * g]),
            wasm_v128_load(&s.Word[2][4 * g]), wasm_v128_load(&s.Word[3][4 * g])};
}

inline void Store(const Group& v, LaneState& s, int g) {
    wasm_v128_store(&s.Word[0][4 * g], v.S0);
    wasm_v128_store(&s.Word[1][4 * g], v.S1);
    wasm_v128_store(&s.Word[2][4 * g], v.S2);
    wasm_v128_store(&s.Word[3][4 * g], v.S3);
}

template <int K>
inline v128_t Rotl(v128_t x) {
    return wasm_v128_or(wasm_i32x4_shl(x, K), wasm_u32x4_shr(x, 32 - K));
}

// One step of the 4 lanes; returns their outputs.
inline v128_t Step(Group& v) {
    const v128_t result = wasm_i32x4_add(Rotl<7>(wasm_i32x4_add(v.S0, v.S3)), v.S0);
    const v128_t t = wasm_i32x4_shl(v.S1, 9);
    v.S2 = wasm_v128_xor(v.S2, v.S0);
    v.S3 = wasm_v128_xor(v.S3, v.S1);
    v.S1 = wasm_v128_xor(v.S1, v.S2);
    v.S0 = wasm_v128_xor(v.S0, v.S3);
    v.S2 = wasm_v128_xor(v.S2, t);
    v.S3 = Rotl<11>(v.S3);
    return result;
}

// The 16 byte sums of x added up per 32-bit lane, each below 2^12.
inline v128_t WidenBytes(v128_t x) {
    return wasm_u32x4_extadd_pairwise_u16x8(wasm_u16x8_extadd_pairwise_u8x16(x));
}

// The four lanes' values added up, each below 2^32, without wrapping.
inline std::uint64_t AddLanes(v128_t x) {
    return std::uint64_t{wasm_u32x4_extract_lane(x, 0)} + wasm_u32x4_extract_lane(x, 1) +
           wasm_u32x4_extract_lane(x, 2) + wasm_u32x4_extract_lane(x, 3);
}

struct Simd128 {
    static std::uint32_t Popcount(std::uint64_t bits) { return static_cast<std::uint32_t>(std::popcount(bits)); }

    static void FillBlocks(LaneState& state, std::uint32_t* words) {
        for (int g = 0; g < kGroups; g += kGroupsAtOnce) {
            Group a = Load(state, g), b = Load(state, g + 1), c = Load(state, g + 2), d = Load(state, g + 3);
            for (int i = 0; i < kBufferBlocks; ++i) {
                std::uint32_t* block = words + i * kLanes + 4 * g;
                wasm_v128_store(block, Step(a));
                wasm_v128_store(block + 4, Step(b));
                wasm_v128_store(block + 8, Step(c));
                wasm_v128_store(block + 12, Step(d));
            }
            Store(a, state, g);
            Store(b, state, g + 1);
            Store(c, state, g + 2);
            Store(d, state, g + 3);
        }
    }

    static std::uint64_t CountOnesBlocks(LaneState& state, std::uint32_t blocks) {
        std::uint64_t ones = 0;
        for (int g = 0; g < kGroups; g += kCountedAtOnce) {
            Group a = Load(state, g), b = Load(state, g + 1);
            // Per-lane counts stay below 2^32: a call reads at most 2^31 bits.
            v128_t count = wasm_i32x4_splat(0);
            for (std::uint32_t done = 0; done < blocks;) {
                const std::uint32_t steps = std::min(blocks - done, kStepsPerByteSum);
                // Byte adds are one instruction; the pairwise widening is
                // several, so it is left until the byte sums could wrap.
                v128_t bytes = wasm_i8x16_splat(0);
                for (std::uint32_t i = 0; i < steps; ++i) {
                    bytes = wasm_i8x16_add(bytes, wasm_i8x16_popcnt(Step(a)));
                    bytes = wasm_i8x16_add(bytes, wasm_i8x16_popcnt(Step(b)));
                }
                count = wasm_i32x4_add(count, WidenBytes(bytes));
                done += steps;
            }
            Store(a, state, g);
            Store(b, state, g + 1);
            ones += AddLanes(count);
        }
        return ones;
    }
};

}  // namespace

void CountDemesSimd128(BitStream& stream, DemeDraw* demes, std::size_t count) {
    CountDemesWith<Simd128>(stream, demes, count);
}

std::uint64_t SumBlocksSimd128(LaneState& state, std::uint32_t blocks) {
    std::uint64_t sum = 0;
    for (int g = 0; g < kGroups; g += kGroupsAtOnce) {
        Group a = Load(state, g), b = Load(state, g + 1), c = Load(state, g + 2), d = Load(state, g + 3);
        v128_t sumA = wasm_i32x4_splat(0), sumB = sumA, sumC = sumA, sumD = sumA;
        for (std::uint32_t i = 0; i < blocks; ++i) {
            sumA = wasm_i32x4_add(sumA, Step(a));
            sumB = wasm_i32x4_add(sumB, Step(b));
            sumC = wasm_i32x4_add(sumC, Step(c));
            sumD = wasm_i32x4_add(sumD, Step(d));
        }
        Store(a, state, g);
        Store(b, state, g + 1);
        Store(c, state, g + 2);
        Store(d, state, g + 3);
        // Each lane's sum is taken modulo 2^32 before the lanes are added.
        sum += AddLanes(sumA) + AddLanes(sumB) + AddLanes(sumC) + AddLanes(sumD);
    }
    return sum;
}

}  // namespace kirvo::kernels
