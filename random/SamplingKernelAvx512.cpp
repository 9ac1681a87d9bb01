// AVX-512 kernel: the 64 lanes are 4 groups of 16, two groups at a time held
// in registers over all blocks of a call (lanes are independent, so the order
// in which they are visited changes neither the words nor their count; with
// all four at once GCC 12 stores nine state vectors to the stack every
// block), and the bits are counted with VPOPCNTD.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "SamplingKernel.h"

// Everything below, the shared level code included, is built for this kernel's
// instructions; only the dispatch calls it, and only where the processor has them.
#pragma GCC push_options
// No AVX-512BW: nothing here needs it, and with it GCC 12 keeps scalars of
// the level loop in mask registers, whose moves to and from the general ones
// made that loop a third slower than the same code built for AVX2. BMI2
// gives the level loop its BZHI and SHRX.
#pragma GCC target("avx512f,avx512vpopcntdq,bmi,bmi2,popcnt")
// GCC 12's own AVX-512 shift and rotate intrinsics start from an "undefined"
// vector that its flow analysis then reports as uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "SamplingKernelLevels.h"

namespace kirvo::kernels {
namespace {

constexpr int kGroups = kLanes / 16;

// The xoshiro128++ state of 16 lanes.
struct Group {
    __m512i S0, S1, S2, S3;
};

inline Group Load(const LaneState& s, int g) {
    return {_mm512_load_si512(&s.Word[0][16 * g]), _mm512_load_si512(&s.Word[1][16 * g]),
            _mm512_load_si512(&s.Word[2][16 * g]), _mm512_load_si512(&s.Word[3][16 * g])};
}

inline void Store(const Group& v, LaneState& s, int g) {
    _mm512_store_si512(&s.Word[0][16 * g], v.S0);
    _mm512_store_si512(&s.Word[1][16 * g], v.S1);
    _mm512_store_si512(&s.Word[2][16 * g], v.S2);
    _mm512_store_si512(&s.Word[3][16 * g], v.S3);
}

// One step of the 16 lanes; returns their outputs.
inline __m512i Step(Group& v) {
    const __m512i result = _mm512_add_epi32(_mm512_rol_epi32(_mm512_add_epi32(v.S0, v.S3), 7), v.S0);
    const __m512i t = _mm512_slli_epi32(v.S1, 9);
    v.S2 = _mm512_xor_si512(v.S2, v.S0);
    v.S3 = _mm512_xor_si512(v.S3, v.S1);
    v.S1 = _mm512_xor_si512(v.S1, v.S2);
    v.S0 = _mm512_xor_si512(v.S0, v.S3);
    v.S2 = _mm512_xor_si512(v.S2, t);
    v.S3 = _mm512_rol_epi32(v.S3, 11);
    return result;
}

struct Avx512 {
    static std::uint32_t Popcount(std::uint64_t bits) { return static_cast<std::uint32_t>(std::popcount(bits)); }

    static void FillBlocks(LaneState& state, std::uint32_t* words) {
        for (int g = 0; g < kGroups; g += 2) {
            Group a = Load(state, g), b = Load(state, g + 1);
            for (int i = 0; i < kBufferBlocks; ++i) {
                std::uint32_t* block = words + i * kLanes + 16 * g;
                _mm512_store_si512(block, Step(a));
                _mm512_store_si512(block + 16, Step(b));
            }
            Store(a, state, g);
            Store(b, state, g + 1);
        }
    }

    static std::uint64_t CountOnesBlocks(LaneState& state, std::uint32_t blocks) {
        std::uint64_t ones = 0;
        for (int g = 0; g < kGroups; g += 2) {
            Group a = Load(state, g), b = Load(state, g + 1);
            // Per-lane counts stay below 2^32: a call reads at most 2^31 bits.
            __m512i countA = _mm512_setzero_si512(), countB = countA;
            for (std::uint32_t i = 0; i < blocks; ++i) {
                countA = _mm512_add_epi32(countA, _mm512_popcnt_epi32(Step(a)));
                countB = _mm512_add_epi32(countB, _mm512_popcnt_epi32(Step(b)));
            }
            Store(a, state, g);
            Store(b, state, g + 1);
            ones += static_cast<std::uint32_t>(_mm512_reduce_add_epi32(_mm512_add_epi32(countA, countB)));
        }
        return ones;
    }
};

}  // namespace

void CountDemesAvx512(BitStream& stream, DemeDraw* demes, std::size_t count) {
    CountDemesWith<Avx512>(stream, demes, count);
}

std::uint64_t SumBlocksAvx512(LaneState& state, std::uint32_t blocks) {
    std::uint64_t sum = 0;
    for (int g = 0; g < kGroups; g += 2) {
        Group a = Load(state, g), b = Load(state, g + 1);
        __m512i sumA = _mm512_setzero_si512(), sumB = sumA;
        for (std::uint32_t i = 0; i < blocks; ++i) {
            sumA = _mm512_add_epi32(sumA, Step(a));
            sumB = _mm512_add_epi32(sumB, Step(b));
        }
        Store(a, state, g);
        Store(b, state, g + 1);
        alignas(64) std::uint32_t lanes[32];
        _mm512_store_si512(lanes, sumA);
        _mm512_store_si512(lanes + 16, sumB);
        for (std::uint32_t lane : lanes) sum += lane;
    }
    return sum;
}

}  // namespace kirvo::kernels

#pragma GCC pop_options
