// AVX2 kernel: the 64 lanes are 8 groups of 8, two groups at a time in
// registers over all blocks of a call (lanes are independent, so the order in
// which they are visited changes neither the words nor their count); the bits
// are counted by nibble lookup.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "SamplingKernel.h"

// Everything below, the shared level code included, is built for this kernel's
// instructions; only the dispatch calls it, and only where the processor has them.
#pragma GCC push_options
// BMI2 gives the level loop its BZHI and SHRX.
#pragma GCC target("avx2,bmi,bmi2,popcnt")

#include "SamplingKernelLevels.h"

namespace kirvo::kernels {
namespace {

constexpr int kGroups = kLanes / 8;

// The xoshiro128++ state of 8 lanes.
struct Group {
    __m256i S0, S1, S2, S3;
};

inline __m256i* At(LaneState& s, int word, int group) { return reinterpret_cast<__m256i*>(&s.Word[word][8 * group]); }

inline Group Load(LaneState& s, int g) {
    return {_mm256_load_si256(At(s, 0, g)), _mm256_load_si256(At(s, 1, g)), _mm256_load_si256(At(s, 2, g)),
            _mm256_load_si256(At(s, 3, g))};
}

inline void Store(const Group& v, LaneState& s, int g) {
    _mm256_store_si256(At(s, 0, g), v.S0);
    _mm256_store_si256(At(s, 1, g), v.S1);
    _mm256_store_si256(At(s, 2, g), v.S2);
    _mm256_store_si256(At(s, 3, g), v.S3);
}

inline __m256i Rotl(__m256i x, int k) { return _mm256_or_si256(_mm256_slli_epi32(x, k), _mm256_srli_epi32(x, 32 - k)); }

// One step of the 8 lanes; returns their outputs.
inline __m256i Step(Group& v) {
    const __m256i result = _mm256_add_epi32(Rotl(_mm256_add_epi32(v.S0, v.S3), 7), v.S0);
    const __m256i t = _mm256_slli_epi32(v.S1, 9);
    v.S2 = _mm256_xor_si256(v.S2, v.S0);
    v.S3 = _mm256_xor_si256(v.S3, v.S1);
    v.S1 = _mm256_xor_si256(v.S1, v.S2);
    v.S0 = _mm256_xor_si256(v.S0, v.S3);
    v.S2 = _mm256_xor_si256(v.S2, t);
    v.S3 = Rotl(v.S3, 11);
    return result;
}

// Ones per 64-bit quarter of x.
inline __m256i CountOnes(__m256i x) {
    const __m256i nibbles = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3,
                                             1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i low = _mm256_set1_epi8(0x0f);
    const __m256i bytes = _mm256_add_epi8(_mm256_shuffle_epi8(nibbles, _mm256_and_si256(x, low)),
                                          _mm256_shuffle_epi8(nibbles, _mm256_and_si256(_mm256_srli_epi16(x, 4), low)));
    return _mm256_sad_epu8(bytes, _mm256_setzero_si256());
}

std::uint64_t SumQuarters(__m256i x) {
    alignas(32) std::uint64_t quarters[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(quarters), x);
    return quarters[0] + quarters[1] + quarters[2] + quarters[3];
}

struct Avx2 {
    static std::uint32_t Popcount(std::uint64_t bits) { return static_cast<std::uint32_t>(std::popcount(bits)); }

    static void FillBlocks(LaneState& state, std::uint32_t* words) {
        for (int g = 0; g < kGroups; g += 2) {
            Group a = Load(state, g), b = Load(state, g + 1);
            for (int i = 0; i < kBufferBlocks; ++i) {
                std::uint32_t* block = words + i * kLanes + 8 * g;
                _mm256_store_si256(reinterpret_cast<__m256i*>(block), Step(a));
                _mm256_store_si256(reinterpret_cast<__m256i*>(block + 8), Step(b));
            }
            Store(a, state, g);
            Store(b, state, g + 1);
        }
    }

    static std::uint64_t CountOnesBlocks(LaneState& state, std::uint32_t blocks) {
        std::uint64_t ones = 0;
        for (int g = 0; g < kGroups; g += 2) {
            Group a = Load(state, g), b = Load(state, g + 1);
            __m256i countA = _mm256_setzero_si256(), countB = countA;
            for (std::uint32_t i = 0; i < blocks; ++i) {
                countA = _mm256_add_epi64(countA, CountOnes(Step(a)));
                countB = _mm256_add_epi64(countB, CountOnes(Step(b)));
            }
            Store(a, state, g);
            Store(b, state, g + 1);
            ones += SumQuarters(_mm256_add_epi64(countA, countB));
        }
        return ones;
    }
};

std::uint64_t SumLanes(__m256i acc) {
    alignas(32) std::uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), acc);
    std::uint64_t sum = 0;
    for (std::uint32_t lane : lanes) sum += lane;
    return sum;
}

}  // namespace

void CountDemesAvx2(BitStream& stream, DemeDraw* demes, std::size_t count) {
    CountDemesWith<Avx2>(stream, demes, count);
}

std::uint64_t SumBlocksAvx2(LaneState& state, std::uint32_t blocks) {
    std::uint64_t sum = 0;
    for (int g = 0; g < kGroups; g += 2) {
        Group a = Load(state, g), b = Load(state, g + 1);
        __m256i sumA = _mm256_setzero_si256(), sumB = sumA;
        for (std::uint32_t i = 0; i < blocks; ++i) {
            sumA = _mm256_add_epi32(sumA, Step(a));
            sumB = _mm256_add_epi32(sumB, Step(b));
        }
        Store(a, state, g);
        Store(b, state, g + 1);
        sum += SumLanes(sumA) + SumLanes(sumB);
    }
    return sum;
}

}  // namespace kirvo::kernels

#pragma GCC pop_options
